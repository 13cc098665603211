#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "lookup/DelegadoMarca.h"
#include "lookup/DialogosPesquisa.h"

#include "PesquisaFixture.h"
#include "module/ModuleApplication.h"
#include "module/ModuleLifecycle.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <functional>

namespace desossa {
namespace {

const QString kDestinos =
    QStringLiteral("select d.sigla, d.descricao from zenta_pec.destino_abate d order by d.sigla");

// Real key presses through the dialog's shortcuts.
class PesquisaTecladoTest : public ::testing::Test, public test::PesquisaFixture {
protected:
    void ativa() {
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    void prepara(const QString& texto) {
        dlg.Word_Search->setText(texto);
        dlg.ComboBox1->setCurrentText(QStringLiteral("sigla"));
        dlg.ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
    }

    TF_PesquisaGlobal7 dlg;
};

TEST_F(PesquisaTecladoTest, EnterInTheSearchBoxSearchesOnceAndNeverAccepts) {
    test::duranteModal(&dlg, [&] {
        ativa();
        prepara(QStringLiteral("b"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 2);
        // In the grid Enter accepts the current row.
        dlg.DBGrid1->setFocus();
        dlg.DBGrid1->setCurrentIndex(dlg.DBGrid1->model()->index(1, 0));
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).toString(), "BUB");
}

TEST_F(PesquisaTecladoTest, F3SearchesAndEscCancelsWhereverTheFocusIs) {
    test::duranteModal(&dlg, [&] {
        ativa();
        prepara(QStringLiteral("s"));
        dlg.DBGrid1->setFocus();
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);
    });
    EXPECT_EQ(dlg.Open(kDestinos, 2, 1, 1, pgWordSearch, QString()).toString(), "Suíno");

    test::duranteModal(&dlg, [&] {
        ativa();
        QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_TRUE(dlg.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()).isNull());
}

// Enter and Esc in the open search-column list of a dialog: the list chooses or closes, the
// dialog stays open.
void teclasNaListaAberta(QDialog* dlg, QComboBox* lista) {
    const int antes = lista->currentIndex();
    const struct {
        const char* nome;
        Qt::Key tecla;
        int indice;
    } casos[] = {{"Down then Enter picks the next column", Qt::Key_Return, antes + 1},
                 {"keypad Enter as well", Qt::Key_Enter, antes + 2},
                 {"Esc closes the list only", Qt::Key_Escape, antes + 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        lista->setFocus();
        lista->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->view()->isVisible(); }));
        // The open list has the keyboard (a grab that the offscreen platform cannot make).
        QWidget* alvo = lista->view();
        if (c.tecla != Qt::Key_Escape) QTest::keyClick(alvo, Qt::Key_Down);
        QTest::keyClick(alvo, c.tecla);
        QTest::qWait(10);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(lista->view()->isVisible());
        EXPECT_EQ(lista->currentIndex(), c.indice);
    }
}

TEST_F(PesquisaTecladoTest, EnterAndEscInAnOpenListActOnTheListOnly) {
    bool feito = false;
    test::duranteModal(&dlg, [&] {
        ativa();
        // Every column name is whole in the column box.
        const QFontMetrics fm(dlg.ComboBox1->font());
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            EXPECT_GE(dlg.ComboBox1->width(), fm.horizontalAdvance(dlg.ComboBox1->itemText(i)) + 16)
                << dlg.ComboBox1->itemText(i).toStdString();
        dlg.ComboBox1->setCurrentIndex(0);
        teclasNaListaAberta(&dlg, dlg.ComboBox1);
        feito = true;
    });
    dlg.Open(QStringLiteral("select d.id_destino_abate \"Ordem de Produção do destino\", "
                            "d.sigla, d.descricao, d.ativo from zenta_pec.destino_abate d"),
             1, 1, 1, pgWordSearch, QString());
    EXPECT_TRUE(feito);

    TF_PesquisaGlobal7Report multi;
    feito = false;
    test::duranteModal(&multi, [&] {
        multi.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&multi));
        multi.ComboBox2->setCurrentIndex(0);
        teclasNaListaAberta(&multi, multi.ComboBox2);
        feito = true;
    });
    multi.parametrosPesquisa.Sql = kDestinos;
    multi.Open();
    EXPECT_TRUE(feito);
}

// Whether the tick box of a cell shows a dark tick.
bool tickVisivel(QTableView* grade, const QModelIndex& indice) {
    QStyleOptionViewItem opcao;
    opcao.rect = grade->visualRect(indice);
    opcao.widget = grade;
    const QRect caixa = DelegadoMarca::caixa(opcao).adjusted(2, 2, -2, -2);
    const QImage imagem = grade->viewport()->grab().toImage();
    for (int y = caixa.top(); y <= caixa.bottom(); ++y)
        for (int x = caixa.left(); x <= caixa.right(); ++x)
            if (qGray(imagem.pixel(x, y)) < 100) return true;
    return false;
}

TEST_F(PesquisaTecladoTest, TicksShowOnTheCurrentRowFollowClicksAndSpaceAnywhereInTheRow) {
    TF_PesquisaGlobal7Report multi;
    test::duranteModal(&multi, [&] {
        multi.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&multi));
        QTableView* grade = multi.cxGrid1;
        QAbstractItemModel* m = grade->model();
        ASSERT_EQ(m->rowCount(), 4);
        const auto marcada = [&](int linha) {
            return m->index(linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        };

        // A click on the tick box of the third row: ticked and made current.
        grade->setFocus();
        const QPoint caixa = grade->visualRect(m->index(2, 0)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, caixa);
        EXPECT_TRUE(marcada(2));
        EXPECT_EQ(grade->currentIndex().row(), 2);
        // The current row is white on navy; its tick still shows, and an untick clears it.
        EXPECT_TRUE(tickVisivel(grade, m->index(2, 0)));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, caixa);
        EXPECT_FALSE(marcada(2));
        EXPECT_FALSE(tickVisivel(grade, m->index(2, 0)));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, caixa);

        // Space with the current cell in a data column ticks that row, twice unticks it.
        grade->setCurrentIndex(m->index(0, 2));
        QTest::keyClick(grade, Qt::Key_Space);
        EXPECT_TRUE(marcada(0));
        EXPECT_TRUE(tickVisivel(grade, m->index(0, 0)));
        grade->setCurrentIndex(m->index(1, 1));
        QTest::keyClick(grade, Qt::Key_Space);
        QTest::keyClick(grade, Qt::Key_Space);
        EXPECT_FALSE(marcada(1));
        multi.B_OKClick();
    });
    multi.parametrosPesquisa.Sql = QStringLiteral(
        "select 0 sel, d.sigla, d.descricao from zenta_pec.destino_abate d order by d.sigla");
    multi.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const auto lista = multi.Open();
    ASSERT_TRUE(lista.has_value());
    // Rows in the statement's order: BOV, BUB, OVI, SUI; the first and third ticked.
    EXPECT_EQ(*lista, (QStringList{QStringLiteral("BOV"), QStringLiteral("OVI")}));
}

// The dialogs belong to a hidden window (the module's application window) and open centred over
// the window that opens them, or on the screen when no window of the module is active.
TEST_F(PesquisaTecladoTest, DialogsOpenCentredOverTheWindowThatOpensThem) {
    QWidget dono;
    TF_PesquisaGlobal7 simples(&dono);
    TF_PesquisaGlobal7Report multipla(&dono);
    QWidget janela;
    janela.setGeometry(200, 120, 560, 420);  // the offscreen screen is 800 x 600
    janela.show();
    const auto abreSimples = [&] { simples.Open(kDestinos, 1, 1, 1, pgWordSearch, QString()); };
    const auto abreMultipla = [&] {
        multipla.parametrosPesquisa.Sql = QStringLiteral("select 0 sel, ") + kDestinos.mid(7);
        multipla.parametrosPesquisa.utilizaMultiplasSelecao = true;
        multipla.Open();
    };
    struct Caso {
        const char* nome;
        TelaPesquisa* dialogo;
        std::function<void()> abre;
        bool sobreJanela;
    };
    const Caso casos[] = {
        {"single", &simples, abreSimples, true},
        {"multi", &multipla, abreMultipla, true},
        {"multi, no window active", &multipla, abreMultipla, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.sobreJanela) {
            janela.show();
            janela.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        } else {
            janela.hide();
        }
        QString titulo;
        QPoint centro;
        test::duranteModal(c.dialogo, [&] {
            titulo = c.dialogo->windowTitle();
            centro = c.dialogo->frameGeometry().center();
            c.dialogo->B_CancelaClick();
        });
        c.abre();
        EXPECT_EQ(titulo, QStringLiteral("Pesquisa"));
        const QPoint alvo = c.sobreJanela
                                ? janela.frameGeometry().center()
                                : QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((centro - alvo).manhattanLength(), 4) << centro.x() << "," << centro.y();
    }
}

TEST(PesquisaDialogosModulo, LoadCreatesBothHiddenAndLibExitReleasesThem) {
    moduleLoad();
    ASSERT_NE(F_PesquisaGlobal7, nullptr);
    ASSERT_NE(F_PesquisaGlobal7Report, nullptr);
    EXPECT_FALSE(F_PesquisaGlobal7->isVisible());
    EXPECT_FALSE(F_PesquisaGlobal7Report->isVisible());
    EXPECT_EQ(F_PesquisaGlobal7->parentWidget(), moduleApplicationWindow());
    // A second creation keeps the same instances.
    TF_PesquisaGlobal7* antes = F_PesquisaGlobal7;
    criaDialogosPesquisa(moduleApplicationWindow());
    EXPECT_EQ(F_PesquisaGlobal7, antes);
    moduleExit();
    EXPECT_EQ(F_PesquisaGlobal7, nullptr);
    EXPECT_EQ(F_PesquisaGlobal7Report, nullptr);

    // Destroyed with their owner window: the globals do not dangle.
    auto* dono = new QWidget;
    criaDialogosPesquisa(dono);
    delete dono;
    EXPECT_EQ(F_PesquisaGlobal7, nullptr);
    EXPECT_EQ(F_PesquisaGlobal7Report, nullptr);
}

}  // namespace
}  // namespace desossa

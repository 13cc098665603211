// The report's filter window on a scratch database: defaults when shown, the date switches and
// memo captions, the two lookups, and a run to the preview window and to the printer dialog.
#include "ConnectedModule.h"
#include "ReportScenario.h"
#include "data/U_Routines.h"
#include "engine/core/ModuleError.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"
#include "engine/report/ReportGenerator.h"
#include "engine/sql/DbQuery.h"
#include "engine/table/ExportReaders.h"
#include "engine/ui/ExportDialog.h"
#include "engine/ui/ReportViewer.h"
#include "forms/U_Preview7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "lookup/DialogosPesquisa.h"
#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include "JanelaRelatorio.h"
#include "controls/EditorData.h"
#include "support/Named.h"
#include "support/Waits.h"

namespace desossa::test {
namespace {

// Runs `acao` once a modal window accepted by `alvo` is up, inside the modal loop that the
// click under test starts; whatever is still modal afterwards is rejected, so a failing test
// never hangs. The returned flag tells whether the window was seen.
std::shared_ptr<bool> quandoModal(std::function<bool(QWidget*)> alvo,
                                  std::function<void(QWidget*)> acao) {
    auto visto = std::make_shared<bool>(false);
    test::whenReady(
        [alvo] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && alvo(modal);
        },
        [visto, acao] {
            QWidget* modal = QApplication::activeModalWidget();
            *visto = true;
            acao(modal);
            if (modal->isVisible()) QMetaObject::invokeMethod(modal, "reject");
        },
        [] {
            // Something else is modal (an error box?): say what, and close it.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className()
                              << (box ? " " + box->text().toStdString() : std::string());
                QMetaObject::invokeMethod(modal, "reject");
            }
        });
    return visto;
}

bool ePesquisa(QWidget* w) {
    return w == F_PesquisaGlobal7Report;
}

QStringList linhas(const QPlainTextEdit* memo) {
    return memo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

class RelatorioFormTest : public ::testing::Test {
protected:
    RelatorioFormTest()
        : banco(QStringLiteral("relatorio_form")), cenario(banco), modulo(banco.connectionText()) {
        criaDialogosPesquisa(nullptr);
        form = std::make_unique<TF_RRastreabilidadeSinteseDesossa>();
        ctrl = std::make_unique<ControlesRelatorio>(form.get());
    }
    ~RelatorioFormTest() override {
        ctrl.reset();
        form.reset();
        liberaDialogosPesquisa();
    }

    void mostra() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The filters of the scenario's day: the form's dates set to it by hand.
    void diaDoCenario() {
        for (EditorData* d : {ctrl->dtDataInicio, ctrl->dtDataFim})
            d->setDate(ReportScenario::kDia);
    }
    // Rows under `chave` as the module's session sees them.
    QStringList chave(int c) {
        DbQuery q(modulo.connection());
        q.setSql(QStringLiteral("select coalesce(caracter, cast(numero as varchar)) from "
                                "zenta.clausula_in where chave = %1 order by 1")
                     .arg(c));
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // What a click on Visualiza that is to be refused showed: a message box (accepted) and its
    // text, and whether a preview window opened all the same.
    struct Recusa {
        bool caixa = false;
        QString texto;
        bool preview = false;
    };
    Recusa visualizaRecusado() {
        auto r = std::make_shared<Recusa>();
        auto visto =
            quandoModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                        [r](QWidget* w) {
                            r->texto = static_cast<QMessageBox*>(w)->text();
                            static_cast<QMessageBox*>(w)->accept();
                        });
        auto preview =
            quandoModal([r](QWidget* w) { return r->preview = w == CF_Preview7; }, [](QWidget*) {});
        ctrl->B_Visualiza->click();
        QApplication::processEvents();
        r->caixa = *visto;
        return *r;
    }
    int ordemComLote(int linha) {
        const int produto = cenario.produto({});
        const int ordem = cenario.ordem(linha);
        const int item = cenario.item({.ordem = ordem, .produto = produto});
        cenario.lote({.item = item});
        return ordem;
    }

    ScratchDatabase banco;
    ReportScenario cenario;
    ConnectedModule modulo;
    std::unique_ptr<TF_RRastreabilidadeSinteseDesossa> form;
    std::unique_ptr<ControlesRelatorio> ctrl;
};

TEST_F(RelatorioFormTest, ShowingSetsTheDefaultsAndClearsKey1) {
    const int linha = cenario.linha({.descricao = QStringLiteral("Desossa")});
    cenario.linha({.ativa = 0, .descricao = QStringLiteral("Parada")});
    modulo.exec(QStringLiteral("insert into zenta.clausula_in (chave, numero) values (1, 99)"));

    mostra();

    QStringList itens;
    for (int i = 0; i < ctrl->dblLinhaProducao->count(); ++i)
        itens << ctrl->dblLinhaProducao->itemText(i);
    EXPECT_EQ(itens,
              (QStringList{QStringLiteral("<Todas>"), QStringLiteral("%1 - Desossa").arg(linha)}));
    EXPECT_EQ(ctrl->dblLinhaProducao->currentData().toInt(), 0);

    const QDate hoje = DataHoraServidor().date();
    EXPECT_EQ(ctrl->dtDataInicio->date(), hoje);
    EXPECT_EQ(ctrl->dtDataFim->date(), hoje);
    EXPECT_EQ(ctrl->dtDataAbateInicio->date(), hoje.addDays(-1));
    EXPECT_EQ(ctrl->dtDataAbateFim->date(), hoje.addDays(-1));
    EXPECT_TRUE(ctrl->dtDataInicio->isEnabled());
    EXPECT_FALSE(ctrl->dtDataAbateFim->isEnabled());
    EXPECT_TRUE(form->filtro().filtrarDataProducao);
    EXPECT_FALSE(form->filtro().filtrarDataAbate);
    EXPECT_EQ(ctrl->lblOrdemProducao->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(ctrl->lblDestinos->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(chave(1).isEmpty());
}

TEST_F(RelatorioFormTest, EveryCaptionIsWholeWithThePlatformsFonts) {
    mostra();
    // Labels and check boxes as wide as their text; the piece-type boxes do not overlap.
    for (QWidget* w : form->clientArea()->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w)) continue;
        if (w->sizeHint().width() <= 0) continue;
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        EXPECT_LE(w->geometry().right(), form->clientArea()->width())
            << w->objectName().toStdString();
    }
    const QCheckBox* pecas[] = {ctrl->cbTraseiro, ctrl->cbPontaAgulha, ctrl->cbDianteiro};
    for (int i = 0; i + 1 < 3; ++i)
        EXPECT_GT(pecas[i + 1]->x(), pecas[i]->x() + pecas[i]->sizeHint().width())
            << pecas[i]->objectName().toStdString();
    // Tool-bar captions: the bold caption and its underline under the 12-pixel image, inside
    // the button and the tool bar.
    for (QToolButton* b : {ctrl->B_Visualiza, ctrl->B_Imprime, ctrl->B_Sair}) {
        const QFontMetrics fm(b->font());
        const QString texto = b->text().remove(u'&');
        EXPECT_GE(b->width(), fm.horizontalAdvance(texto) + 4) << texto.toStdString();
        EXPECT_GE(b->height(), 12 + 4 + fm.height() + 2) << texto.toStdString();
        EXPECT_LE(b->geometry().bottom(), form->ToolBar1->height()) << texto.toStdString();
    }
    // The rule under the tool bar does not cover the buttons' bottom line.
    EXPECT_LE(form->ToolBar1->geometry().bottom(), form->Bevel_Panel->geometry().top());
    // The strip above the tool bar is white, as the rest of the strip.
    const QImage faixa = form->Panel_TopToolBar->grab().toImage();
    EXPECT_EQ(QColor(faixa.pixel(faixa.width() / 2, 2)), QColor(Qt::white));
    // The last control still fits in the window.
    EXPECT_LE(ctrl->edtDestinos->mapTo(form.get(), QPoint(0, ctrl->edtDestinos->height())).y(),
              form->height());
}

TEST_F(RelatorioFormTest, DateSwitchesAndMemoCaptionsFollowTheControls) {
    mostra();
    ctrl->cbFiltrarDataAbate->click();
    EXPECT_TRUE(ctrl->dtDataAbateInicio->isEnabled());
    EXPECT_TRUE(form->filtro().filtrarDataAbate);
    ctrl->cbFiltrarDataProducao->click();
    EXPECT_FALSE(ctrl->dtDataFim->isEnabled());
    EXPECT_FALSE(form->filtro().filtrarDataProducao);

    const struct {
        const char* texto;
        const char* legenda;
    } casos[] = {{"", "< Todos >"}, {" \n \t", "< Todos >"}, {"123", ""}, {"\n7\n", ""}};
    for (QPlainTextEdit* memo : {ctrl->edtOrdemProducao, ctrl->edtDestinos}) {
        QLabel* legenda =
            memo == ctrl->edtOrdemProducao ? ctrl->lblOrdemProducao : ctrl->lblDestinos;
        for (const auto& c : casos) {
            memo->setPlainText(QString::fromUtf8(c.texto));
            memo->setFocus();
            QApplication::processEvents();
            ctrl->dblLinhaProducao->setFocus();  // leaving the memo runs its exit handler
            QApplication::processEvents();
            EXPECT_EQ(legenda->text(), QString::fromUtf8(c.legenda))
                << memo->objectName().toStdString() << " '" << c.texto << "'";
        }
    }
}

// A date field that takes no typing looks like every other disabled control: no white
// background, grey text; whether its switch or a run disabled it.
TEST_F(RelatorioFormTest, DateFieldsLookDisabledWhenTheyAre) {
    mostra();
    struct Aparencia {
        bool fundoBranco;
        int maisEscuro;  // the darkest grey of the text
    };
    const auto aparencia = [](EditorData* d) {
        const QImage img = d->grab().toImage();
        Aparencia a{QColor(img.pixel(4, 3)) == QColor(Qt::white), 255};
        // The text, left of the calendar button and inside the frame.
        for (int y = 3; y < img.height() - 3; ++y)
            for (int x = 3; x < img.width() - 28; ++x)
                a.maisEscuro = std::min(a.maisEscuro, qGray(img.pixel(x, y)));
        return a;
    };
    const auto confere = [&](const char* quando, bool producao, bool abate) {
        SCOPED_TRACE(quando);
        const std::pair<EditorData*, bool> campos[] = {{ctrl->dtDataInicio, producao},
                                                       {ctrl->dtDataFim, producao},
                                                       {ctrl->dtDataAbateInicio, abate},
                                                       {ctrl->dtDataAbateFim, abate}};
        for (const auto& [d, habilitado] : campos) {
            SCOPED_TRACE(d->objectName().toStdString());
            const Aparencia a = aparencia(d);
            EXPECT_EQ(d->isEnabled(), habilitado);
            EXPECT_EQ(a.fundoBranco, habilitado);
            if (habilitado)
                EXPECT_LT(a.maisEscuro, 100);
            else
                EXPECT_GE(a.maisEscuro, 120);
        }
    };
    confere("shown", true, false);
    ctrl->cbFiltrarDataAbate->click();
    confere("slaughter switched on", true, true);
    ctrl->cbFiltrarDataAbate->click();
    confere("slaughter switched off again", true, false);
    // A run disables the whole window while it reads.
    form->clientArea()->setEnabled(false);
    confere("during a run", false, false);
    form->clientArea()->setEnabled(true);
    confere("after the run", true, false);
}

TEST_F(RelatorioFormTest, MemoKeysMoveTheFocusOrBreakTheLineAndValuesAreTrimmed) {
    mostra();
    // Keys typed into a memo: what it holds afterwards and where the focus went.
    const struct {
        const char* nome;
        QPlainTextEdit* memo;
        std::function<void(QWidget*)> teclas;
        const char* texto;
        QWidget* foco;
    } casos[] = {
        {"Tab leaves the orders", ctrl->edtOrdemProducao,
         [](QWidget* m) {
             QTest::keyClicks(m, QStringLiteral("100018"));
             QTest::keyClick(m, Qt::Key_Tab);
         },
         "100018", ctrl->edtDestinos},
        {"Shift+Tab leaves the destinations backwards", ctrl->edtDestinos,
         [](QWidget* m) {
             QTest::keyClicks(m, QStringLiteral("AR"));
             QTest::keyClick(m, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "AR", ctrl->edtOrdemProducao},
        {"Ctrl+Enter breaks the line", ctrl->edtOrdemProducao,
         [](QWidget* m) {
             QTest::keyClicks(m, QStringLiteral("100018"));
             QTest::keyClick(m, Qt::Key_Return, Qt::ControlModifier);
             QTest::keyClicks(m, QStringLiteral("100033"));
         },
         "100018\n100033", ctrl->edtOrdemProducao},
        {"Enter moves on", ctrl->edtOrdemProducao,
         [](QWidget* m) {
             QTest::keyClicks(m, QStringLiteral("100018"));
             QTest::keyClick(m, Qt::Key_Return);
         },
         "100018", ctrl->edtDestinos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.memo->clear();
        c.memo->setFocus();
        QApplication::processEvents();
        c.teclas(c.memo);
        QApplication::processEvents();
        EXPECT_EQ(c.memo->toPlainText(), QString::fromUtf8(c.texto));
        EXPECT_EQ(QApplication::focusWidget(), c.foco)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("none"));
    }

    // Values pasted with blanks of every kind reach the IN-list trimmed.
    const int ordem = ordemComLote(cenario.linha());
    diaDoCenario();
    ctrl->edtOrdemProducao->setPlainText(QStringLiteral(" %1\t\n\t%1 \n\u00a0\n").arg(ordem));
    ctrl->edtDestinos->setPlainText(QStringLiteral("AR\t\n  MI\u00a0"));
    auto visto = quandoModal([](QWidget* w) { return w == CF_Preview7; }, [](QWidget*) {});
    ctrl->B_Visualiza->click();
    EXPECT_TRUE(*visto);
    EXPECT_EQ(chave(1), QStringList{QString::number(ordem)});
    EXPECT_EQ(chave(3), (QStringList{QStringLiteral("AR"), QStringLiteral("MI")}));
}

TEST_F(RelatorioFormTest, ATypedDateThatIsNoDateStopsTheRunWithAMessage) {
    mostra();
    ctrl->dtDataFim->setFocus();
    ctrl->dtDataFim->selectAll();
    QTest::keyClicks(ctrl->dtDataFim, QStringLiteral("31022026"));
    // Leaving the field (the run takes the focus away) shows the one refusal; nothing runs.
    const Recusa r = visualizaRecusado();
    EXPECT_TRUE(r.caixa);
    EXPECT_TRUE(r.texto.contains(QStringLiteral("31/02/2026"))) << r.texto.toStdString();
    EXPECT_FALSE(r.preview);
    EXPECT_EQ(ctrl->dtDataFim->displayText(), QStringLiteral("31/02/2026"));
    EXPECT_FALSE(form->botaoClicado());
}

// A range that ends before it starts could only find nothing: refused as the batch refuses it,
// before any statement runs (key 2, which every run writes first, stays empty).
TEST_F(RelatorioFormTest, AnInvertedRangeStopsTheRunWithTheBatchsMessage) {
    struct Caso {
        const char* nome;
        bool abate;
        QString mensagem;
    };
    const Caso casos[] = {
        {"production", false,
         QStringLiteral("O período de produção termina (09/12/2026) antes de começar "
                        "(15/12/2026).")},
        {"slaughter", true,
         QStringLiteral("O período de abate termina (09/12/2026) antes de começar (15/12/2026).")},
    };
    mostra();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        diaDoCenario();
        if (ctrl->cbFiltrarDataAbate->isChecked() != c.abate) ctrl->cbFiltrarDataAbate->click();
        EditorData* inicio = c.abate ? ctrl->dtDataAbateInicio : ctrl->dtDataInicio;
        EditorData* fim = c.abate ? ctrl->dtDataAbateFim : ctrl->dtDataFim;
        inicio->setDate(QDate(2026, 12, 15));
        fim->setDate(QDate(2026, 12, 9));
        const Recusa r = visualizaRecusado();
        EXPECT_TRUE(r.caixa);
        EXPECT_EQ(r.texto, c.mensagem);
        EXPECT_FALSE(r.preview);
        EXPECT_TRUE(chave(2).isEmpty());
        // The window manager gives the window back its activation after a message box.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fim->hasFocus(); }));
    }
}

// Tab goes from top to bottom and, in a row, from left to right.
TEST_F(RelatorioFormTest, TabOrderFollowsTheScreen) {
    mostra();
    // The slaughter dates take the focus only while their switch is on.
    ctrl->cbFiltrarDataAbate->click();
    ASSERT_TRUE(ctrl->cbFiltrarDataAbate->isChecked());
    ctrl->dblLinhaProducao->setFocus();
    QStringList nomes;
    std::vector<QPoint> lugares;
    for (int i = 0; i < 12; ++i) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        nomes << foco->objectName();
        lugares.push_back(foco->mapTo(form.get(), QPoint(0, 0)));
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    EXPECT_EQ(nomes, (QStringList{"dblLinhaProducao", "dtDataInicio", "dtDataFim",
                                  "cbFiltrarDataProducao", "dtDataAbateInicio", "dtDataAbateFim",
                                  "cbFiltrarDataAbate", "cbTraseiro", "cbPontaAgulha",
                                  "cbDianteiro", "edtOrdemProducao", "edtDestinos"}));
    // Each control sits right of the one before in its row, or lower (a few pixels make a row).
    for (size_t i = 1; i < lugares.size(); ++i) {
        const QPoint a = lugares[i - 1];
        const QPoint b = lugares[i];
        EXPECT_TRUE(b.y() > a.y() + 4 || (std::abs(b.y() - a.y()) <= 4 && b.x() > a.x()))
            << nomes[qsizetype(i)].toStdString();
    }
}

// The window grows and the memos take the room; it does not shrink below its design.
TEST_F(RelatorioFormTest, AResizedWindowGivesTheMemosTheRoom) {
    mostra();
    const QSize projetado = form->size();
    const QRect ordens = ctrl->edtOrdemProducao->geometry();
    const QRect destinos = ctrl->edtDestinos->geometry();
    form->resize(projetado + QSize(300, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->clientArea()->width() > 700; }));
    const QRect ordensDepois = ctrl->edtOrdemProducao->geometry();
    const QRect destinosDepois = ctrl->edtDestinos->geometry();
    EXPECT_EQ(ordensDepois.width(), ordens.width() + 300);
    EXPECT_EQ(ordensDepois.height(), ordens.height() + 100);
    EXPECT_EQ(destinosDepois.height(), destinos.height() + 100);
    EXPECT_EQ(destinosDepois.top(), destinos.top() + 100);
    // Nothing overlaps, and the search buttons and captions keep to the memos' right.
    EXPECT_LT(ordensDepois.bottom(), ctrl->lblDestino->geometry().top() + 4);
    EXPECT_GT(ctrl->btnOrdemProducao->geometry().left(), ordensDepois.right());
    EXPECT_GT(ctrl->b_pesquisaDestino->geometry().left(), destinosDepois.right());
    EXPECT_LE(destinosDepois.bottom(), form->clientArea()->height());
    EXPECT_LE(ctrl->lblDestinos->geometry().right(), form->clientArea()->width());
    // Back to the design, and no smaller.
    form->resize(100, 100);
    EXPECT_EQ(form->size(), projetado);
    EXPECT_EQ(ctrl->edtOrdemProducao->geometry(), ordens);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A run that finds nothing previews its one page: the header with the filters and the words
// that nothing matched.
TEST_F(RelatorioFormTest, ARunWithoutRowsShowsTheHeaderAndSaysSo) {
    mostra();
    for (EditorData* d : {ctrl->dtDataInicio, ctrl->dtDataFim})
        d->setDate(ReportScenario::kDia.addDays(40));
    QStringList textos;
    int linhasDoRelatorio = -1;
    auto visto = quandoModal([](QWidget* w) { return w == CF_Preview7; },
                             [&](QWidget*) {
                                 linhasDoRelatorio = producaoDoPreview().rowCount();
                                 report::ReportGenerator paginas(relatorioDoPreview());
                                 paginas.generateAll();
                                 ASSERT_EQ(paginas.pageCount(), 1);
                                 const auto pagina = paginas.page(0);
                                 ASSERT_TRUE(pagina);
                                 for (const report::PageItem* item : pagina->textItems())
                                     textos << pagina->text(*item).toString();
                             });
    ctrl->B_Visualiza->click();
    EXPECT_TRUE(*visto);
    EXPECT_EQ(linhasDoRelatorio, 0);
    const QString data = ReportScenario::kDia.addDays(40).toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString& texto : {QStringLiteral("Linha de Produção: <Todas>"),
                                 QStringLiteral("Data Produção: %1 A %1").arg(data),
                                 QStringLiteral("Nenhuma produção atende aos filtros informados.")})
        EXPECT_TRUE(textos.contains(texto))
            << texto.toStdString() << " in " << textos.join(u'|').toStdString();
}

TEST_F(RelatorioFormTest, PreviewRunsTheDataStepAndReleasesTheWindow) {
    const int ordem = ordemComLote(cenario.linha());
    mostra();
    diaDoCenario();

    bool gerado = false;
    int linhasDoRelatorio = -1;
    auto visto = quandoModal(
        [](QWidget* w) { return w == CF_Preview7; },
        [&](QWidget*) {
            linhasDoRelatorio = producaoDoPreview().rowCount();
            gerado = CF_Preview7 &&
                     test::named<ui::ReportViewer>(CF_Preview7, "ppViewer1")->isGenerated();
        });
    ctrl->B_Visualiza->click();

    EXPECT_TRUE(*visto);
    EXPECT_TRUE(gerado);
    EXPECT_EQ(CF_Preview7, nullptr);
    EXPECT_EQ(linhasDoRelatorio, 1);
    EXPECT_EQ(chave(1), QStringList{QString::number(ordem)});
    EXPECT_EQ(chave(2),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(form->botaoClicado());
}

TEST_F(RelatorioFormTest, PagesMadeLaterStillShowTheFiltersTheRunStartedWith) {
    const int linha = cenario.linha({.descricao = QStringLiteral("Desossa")});
    const int ordem = ordemComLote(linha);
    mostra();
    diaDoCenario();
    ctrl->edtOrdemProducao->setPlainText(QString::number(ordem));

    QStringList cabecalho;
    const QTemporaryDir pasta;
    const QString planilha = pasta.filePath(QStringLiteral("r.xlsx"));
    auto visto = quandoModal(
        [](QWidget* w) { return w == CF_Preview7; },
        [&](QWidget*) {
            // The controls change while the run's report is out: pages made now show the run.
            ctrl->edtOrdemProducao->setPlainText(QStringLiteral("999"));
            ctrl->cbTraseiro->setChecked(false);
            ctrl->dblLinhaProducao->setCurrentIndex(ctrl->dblLinhaProducao->findData(linha));
            report::ReportGenerator paginas(relatorioDoPreview());
            paginas.generateAll();
            for (const char16_t* nome : {u"ppLabel20", u"ppLabel16", u"pplblTipoPeca"}) {
                const QString legenda = relatorioDoPreview().object<report::Label>(nome).caption;
                if (paginas.page(0)->findText(legenda)) cabecalho << legenda;
            }
            // So does the workbook's summary sheet, exported from the preview.
            quandoModal(
                [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                [&](QWidget* w) {
                    w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(planilha);
                    static_cast<QDialog*>(w)->accept();
                });
            test::named<QToolButton>(CF_Preview7, "B_Exporta")->click();
        });
    ctrl->B_Visualiza->click();

    EXPECT_TRUE(*visto);
    const QStringList esperado{
        QStringLiteral("Linha de Produção: <Todas>"),
        QStringLiteral("Ordem Produção: %1").arg(ordem),
        QStringLiteral("Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro")};
    EXPECT_EQ(cabecalho.join(u'|').toStdString(), esperado.join(u'|').toStdString());
    const QJsonArray livro = readWorkbook(planilha);
    ASSERT_EQ(livro.size(), 3);
    EXPECT_EQ(livro[0].toObject()["name"].toString(), QStringLiteral("Resumo"));
    QStringList linhas;
    for (const QJsonValue& celulas : livro[0].toObject()["rows"].toArray())
        linhas << celulas.toArray()[0].toArray()[0].toString();
    for (const QString& legenda : esperado)
        EXPECT_TRUE(linhas.contains(legenda)) << legenda.toStdString();
}

TEST_F(RelatorioFormTest, PrintAsksThePrinterDialogAndOpensNoPreview) {
    ordemComLote(cenario.linha());
    mostra();
    diaDoCenario();

    bool previewAberto = false;
    auto visto = quandoModal(
        [&](QWidget* w) {
            previewAberto = previewAberto || CF_Preview7 != nullptr;
            return qobject_cast<QPrintDialog*>(w) != nullptr;
        },
        [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    ctrl->B_Imprime->click();

    EXPECT_TRUE(*visto);
    EXPECT_FALSE(previewAberto);
    // The run read its data before asking: its filters are in the keys (every run writes key 2).
    EXPECT_EQ(chave(2),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(RelatorioFormTest, OrderLookupOffersOnlyOrdersNotTypedAndAppendsThePicked) {
    const int linha = cenario.linha();
    const int digitada = cenario.ordem(linha);
    const int outra = cenario.ordem(linha);
    mostra();
    diaDoCenario();
    ctrl->edtOrdemProducao->setPlainText(QString::number(digitada));

    int oferecidas = -1;
    auto visto = quandoModal(ePesquisa, [&](QWidget*) {
        oferecidas = F_PesquisaGlobal7Report->dados().rowCount();
        F_PesquisaGlobal7Report->b_SelecionarTodosClick();
        F_PesquisaGlobal7Report->B_OKClick();
    });
    ctrl->btnOrdemProducao->click();

    EXPECT_TRUE(*visto);
    EXPECT_EQ(oferecidas, 1);
    EXPECT_EQ(linhas(ctrl->edtOrdemProducao),
              (QStringList{QString::number(digitada), QString::number(outra)}));
    EXPECT_EQ(ctrl->lblOrdemProducao->text(), QString());

    // Cancelled: the memo stays as it was.
    auto cancelado =
        quandoModal(ePesquisa, [](QWidget*) { F_PesquisaGlobal7Report->B_CancelaClick(); });
    QTest::keyClick(ctrl->edtOrdemProducao, Qt::Key_F3);  // F3 in the memo opens its lookup
    EXPECT_TRUE(*cancelado);
    EXPECT_EQ(linhas(ctrl->edtOrdemProducao),
              (QStringList{QString::number(digitada), QString::number(outra)}));
}

TEST_F(RelatorioFormTest, AnOrderLineThatIsNoIntegerStopsTheLookup) {
    mostra();
    ctrl->edtOrdemProducao->setPlainText(QStringLiteral("12\nabc"));
    bool aberto = false;
    auto visto = quandoModal(ePesquisa, [&](QWidget*) { aberto = true; });
    QString mensagem;
    auto caixa = quandoModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                             [&](QWidget* w) {
                                 mensagem = static_cast<QMessageBox*>(w)->text();
                                 static_cast<QMessageBox*>(w)->accept();
                             });
    ctrl->btnOrdemProducao->click();
    EXPECT_TRUE(*caixa);
    EXPECT_EQ(mensagem, QStringLiteral("'abc' is not a valid integer value"));
    QApplication::processEvents();
    EXPECT_FALSE(aberto);
    // Found when the filter is read: key 1 was not rewritten, not even with the line before.
    EXPECT_TRUE(chave(1).isEmpty());
}

// A run meets the bad line the same way, before any statement: the standard error box with the
// conversion's words, keys 1 and 2 untouched (every run writes key 2), no preview.
TEST_F(RelatorioFormTest, AnOrderLineThatIsNoIntegerStopsTheRunBeforeAnyStatement) {
    ordemComLote(cenario.linha());
    mostra();
    diaDoCenario();
    ctrl->edtOrdemProducao->setPlainText(QStringLiteral("12\n 1 3 \n14"));
    const Recusa r = visualizaRecusado();
    EXPECT_TRUE(r.caixa);
    EXPECT_EQ(r.texto, QStringLiteral("'1 3' is not a valid integer value"));
    EXPECT_FALSE(r.preview);
    EXPECT_TRUE(chave(1).isEmpty());
    EXPECT_TRUE(chave(2).isEmpty());
    // Nothing read either: no run is left going.
    EXPECT_FALSE(form->executando());
    EXPECT_FALSE(form->botaoClicado());
    EXPECT_TRUE(form->clientArea()->isEnabled());
}

TEST_F(RelatorioFormTest, PickedDestinationsGoToTheMemoAndAreNotOfferedAgain) {
    cenario.destino(QStringLiteral("BOV"), QStringLiteral("Bovino"));
    cenario.destino(QStringLiteral("MI"), QStringLiteral("Mercado interno"));
    mostra();

    auto visto = quandoModal(ePesquisa, [](QWidget*) {
        F_PesquisaGlobal7Report->b_SelecionarTodosClick();
        F_PesquisaGlobal7Report->B_OKClick();
    });
    QTest::keyClick(ctrl->edtDestinos, Qt::Key_F3);
    EXPECT_TRUE(*visto);
    EXPECT_EQ(linhas(ctrl->edtDestinos),
              (QStringList{QStringLiteral("BOV"), QStringLiteral("MI")}));
    EXPECT_EQ(chave(3), (QStringList{QStringLiteral("BOV"), QStringLiteral("MI")}));

    int oferecidas = -1;
    auto denovo = quandoModal(
        ePesquisa, [&](QWidget*) { oferecidas = F_PesquisaGlobal7Report->dados().rowCount(); });
    ctrl->b_pesquisaDestino->click();
    EXPECT_TRUE(*denovo);
    EXPECT_EQ(oferecidas, 0);
    EXPECT_EQ(linhas(ctrl->edtDestinos),
              (QStringList{QStringLiteral("BOV"), QStringLiteral("MI")}));
}

}  // namespace
}  // namespace desossa::test

namespace desossa::test {
namespace {

// The viewport point of the first printed line of page 1 that comes from `fonte`.
std::optional<QPoint> linhaImpressaDe(const ui::ReportViewer& viewer, const DataSource& fonte) {
    const report::Page& pagina = *viewer.page();
    const double escala = viewer.pixelsPerMm();
    for (const report::RowSpot& spot : pagina.rows) {
        if (spot.source != &fonte) continue;
        const QPointF meio = spot.frame.center();
        return viewer.pageRect(1).topLeft() +
               QPointF(meio.x() * escala, meio.y() * escala).toPoint();
    }
    return std::nullopt;
}

QStringList textosDaPagina(const report::Page& pagina) {
    QStringList textos;
    for (const report::PageItem* item : pagina.textItems()) textos << pagina.text(*item).toString();
    return textos;
}

}  // namespace

TEST_F(RelatorioFormTest, ADoubleClickedProductionRowOpensItsOriginInAPreviewOfItsOwn) {
    const int ordem = ordemComLote(cenario.linha());
    mostra();
    diaDoCenario();

    TCF_Preview7* doRelatorio = nullptr;
    QStringList textosDoRastreio;
    QStringList menu;
    // The trace's preview, opened over the report's, which stays open under it.
    auto rastreio = quandoModal(
        [&](QWidget* w) { return doRelatorio && w == CF_Preview7 && w != doRelatorio; },
        [&](QWidget* w) {
            auto* viewer = w->findChild<ui::ReportViewer*>(QStringLiteral("ppViewer1"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->page() != nullptr; }, kStateBoundMs));
            textosDoRastreio = textosDaPagina(*viewer->page());
            EXPECT_TRUE(doRelatorio->isVisible());
        });
    auto relatorio = quandoModal(
        [&](QWidget* w) { return !doRelatorio && w == CF_Preview7; },
        [&](QWidget* w) {
            doRelatorio = CF_Preview7;
            auto* viewer = w->findChild<ui::ReportViewer*>(QStringLiteral("ppViewer1"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->page() != nullptr; }, kStateBoundMs));
            const auto ponto = linhaImpressaDe(*viewer, producaoDoPreview());
            ASSERT_TRUE(ponto);
            // The context menu offers the trace first.
            QContextMenuEvent pedido(QContextMenuEvent::Mouse, *ponto,
                                     viewer->viewport()->mapToGlobal(*ponto));
            QApplication::sendEvent(viewer->viewport(), &pedido);
            auto* popup = w->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kStateBoundMs));
            menu << popup->actions().front()->text();
            popup->hide();
            QTest::mouseDClick(viewer->viewport(), Qt::LeftButton, {}, *ponto);
            ASSERT_TRUE(QTest::qWaitFor([&] { return *rastreio; }, kStateBoundMs));
            EXPECT_EQ(CF_Preview7, doRelatorio);
        });
    ctrl->B_Visualiza->click();

    EXPECT_TRUE(*relatorio);
    EXPECT_TRUE(*rastreio);
    EXPECT_EQ(menu, QStringList{QStringLiteral("Rastrear origem")});
    // The trace's header names the order clicked.
    EXPECT_EQ(textosDoRastreio.filter(QStringLiteral("Origem da O.P. %1 ").arg(ordem)).size(), 1)
        << textosDoRastreio.join(u'|').toStdString();
    EXPECT_EQ(CF_Preview7, nullptr);
}

}  // namespace desossa::test

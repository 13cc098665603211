#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "lookup/DialogosPesquisa.h"

#include "PesquisaFixture.h"
#include "module/ModuleApplication.h"
#include "module/ModuleLifecycle.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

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

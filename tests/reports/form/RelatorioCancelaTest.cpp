// A run of the filter window that reads its data without blocking: the window keeps turning its
// event loop and shows the phase, a cancel during each phase (keys, production, entries) stops
// the statement on the server, opens no preview, says "Relatório cancelado." and leaves the
// session ready for the next run.
#include "ConnectedModule.h"
#include "JanelaRelatorio.h"
#include "ReportScenario.h"
#include "forms/U_Preview7.h"
#include "lookup/DialogosPesquisa.h"
#include "reports/form/PainelAndamento.h"
#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include "controls/EditorData.h"

namespace desossa::test {
namespace {

enum class Como { Botao, Esc, Fechar };

struct Caso {
    const char* tabela;  // held locked, so the phase's statement waits on the server
    const char* fase;    // what the window says meanwhile
    Como como;
    // The lock's mode; "share update exclusive" stops only the key table's statistics refresh
    // after a statement of 100 rows or more.
    const char* modo = "access exclusive";
    int ordensDigitadas = 0;  // typed orders: the scenario's one and as many more
};

class RelatorioCancelaTest : public ::testing::TestWithParam<Caso> {
protected:
    RelatorioCancelaTest()
        : banco(QStringLiteral("relatorio_cancela")),
          cenario(banco),
          modulo(banco.connectionText()) {
        criaDialogosPesquisa(nullptr);
        form = std::make_unique<TF_RRastreabilidadeSinteseDesossa>();
        ctrl = std::make_unique<ControlesRelatorio>(form.get());
        const int produto = cenario.produto({});
        ordem = cenario.ordem(cenario.linha());
        cenario.lote({.item = cenario.item({.ordem = ordem, .produto = produto})});
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (EditorData* d : {ctrl->dtDataInicio, ctrl->dtDataFim})
            d->setDate(ReportScenario::kDia);
    }
    ~RelatorioCancelaTest() override {
        ctrl.reset();
        form.reset();
        liberaDialogosPesquisa();
    }

    bool moduloEsperaTrava() {
        QSqlQuery q(banco.admin());
        // Inside the lock's transaction the statistics would stay as first read.
        expectOk(q.exec(QStringLiteral("select pg_stat_clear_snapshot()")), q);
        expectOk(q.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                       "current_database() and wait_event_type = 'Lock'")),
                 q);
        return q.next() && q.value(0).toInt() > 0;
    }

    ScratchDatabase banco;
    ReportScenario cenario;
    ConnectedModule modulo;
    std::unique_ptr<TF_RRastreabilidadeSinteseDesossa> form;
    std::unique_ptr<ControlesRelatorio> ctrl;
    int ordem = 0;
};

TEST_P(RelatorioCancelaTest, CancelStopsTheRunWithoutPreviewAndTheNextRunWorks) {
    const Caso caso = GetParam();
    QSqlDatabase admin = banco.admin();
    ASSERT_TRUE(admin.transaction());
    QSqlQuery trava(admin);
    expectOk(trava.exec(QStringLiteral("lock table %1 in %2 mode")
                            .arg(QString::fromLatin1(caso.tabela), QString::fromLatin1(caso.modo))),
             trava);
    if (caso.ordensDigitadas > 0) {
        QStringList ordens{QString::number(ordem)};
        for (int i = 1; i <= caso.ordensDigitadas; ++i) ordens << QString::number(900000 + i);
        ctrl->edtOrdemProducao->setPlainText(ordens.join(u'\n'));
    }

    // Turns of the window's loop seen while the statement waits on the lock: the run is
    // cancelled only after a few, and the lock is held until then.
    int batidas = 0;
    bool cancelou = false, painelVisivel = false, segundaRecusada = false, previewVisto = false;
    QString fase, mensagem;
    int linhas = -1, camposDasEntradas = -1;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (CF_Preview7) {
            previewVisto = true;
            linhas = producaoDoPreview().rowCount();
            camposDasEntradas = entradasDoPreview().fieldCount();
            CF_Preview7->close();
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            mensagem = box->text();
            box->accept();
            return;
        }
        if (cancelou || !form->executando() || !moduloEsperaTrava()) return;
        if (++batidas < 3) return;
        painelVisivel = ctrl->pnlAndamento->isVisible();
        fase = named<QLabel>(ctrl->pnlAndamento, "lblFase")->text();
        cursor = form->cursor().shape();
        // The tool bar's guard refuses a second run while this one waits.
        ctrl->B_Visualiza->click();
        segundaRecusada = form->executando() && !QApplication::activeModalWidget();
        cancelou = true;
        switch (caso.como) {
            case Como::Botao:
                named<QPushButton>(ctrl->pnlAndamento, "btnCancelar")->click();
                break;
            case Como::Esc:
                QTest::keyClick(form.get(), Qt::Key_Escape);
                break;
            case Como::Fechar:
                form->close();
                break;
        }
    });
    vigia.start();
    ctrl->B_Visualiza->click();
    ASSERT_TRUE(admin.rollback());

    EXPECT_TRUE(cancelou);
    EXPECT_TRUE(painelVisivel);
    EXPECT_EQ(fase, QString::fromUtf8(caso.fase));
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_TRUE(segundaRecusada);
    EXPECT_EQ(mensagem, QStringLiteral("Relatório cancelado."));
    EXPECT_FALSE(previewVisto);
    // The loop kept turning while the statement waited on the server.
    EXPECT_EQ(batidas, 3);
    EXPECT_FALSE(form->executando());
    EXPECT_FALSE(ctrl->pnlAndamento->isVisible());
    EXPECT_FALSE(form->botaoClicado());
    EXPECT_TRUE(form->isVisible());  // closing during a run only cancels it

    // The same session runs the next report.
    mensagem.clear();
    ctrl->B_Visualiza->click();
    vigia.stop();
    EXPECT_TRUE(previewVisto);
    EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
    EXPECT_EQ(linhas, 1);
    EXPECT_GE(camposDasEntradas, 1);
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& caso) {
    static const char* const como[] = {"Botao", "Esc", "Fechar"};
    return como[int(caso.param.como)] + std::to_string(caso.index);
}

INSTANTIATE_TEST_SUITE_P(
    Fases, RelatorioCancelaTest,
    ::testing::Values(Caso{"zenta_pcp.lote_entrada", "Gravando os filtros…", Como::Botao},
                      // The previous run's orders deleted from the key table (a month's tens
                      // of thousands, with the table's statistics refreshed after them).
                      Caso{"zenta.clausula_in", "Gravando os filtros…", Como::Esc},
                      // Typed orders, written in one statement that waits on the server.
                      Caso{"zenta.clausula_in_sessao", "Gravando os filtros…", Como::Botao,
                           "share update exclusive", 200},
                      Caso{"zenta_ven.tipo_conservacao", "Pesquisando a produção…", Como::Esc},
                      Caso{"zenta_pec.pesagem_desossa", "Pesquisando as entradas…", Como::Botao},
                      Caso{"zenta_pec.pesagem_desossa", "Pesquisando as entradas…", Como::Fechar}),
    nomeDoCaso);

}  // namespace
}  // namespace desossa::test

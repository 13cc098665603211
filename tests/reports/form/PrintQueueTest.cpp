// Printing through a real print queue: "Imprime" of the filter window and the preview's print go
// through Qt's print dialog to a private CUPS server whose cups-pdf printer writes each job as a
// PDF. The file holds exactly the pages, copies and order asked for (the copies made once, by
// the module or by the queue, never by both), and the job carries the report's name.
#include "ConnectedModule.h"
#include "JanelaRelatorio.h"
#include "ReportScenario.h"
#include "data/U_Routines.h"
#include "engine/report/ReportGenerator.h"
#include "forms/U_Preview7.h"
#include "lookup/DialogosPesquisa.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioDados.h"
#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"
#include "support/CupsQueue.h"
#include "support/Named.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <numeric>
#include <vector>
#include "controls/EditorData.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace desossa {
namespace {

using test::CupsQueue;

enum class Caminho { Imprime, Preview };

struct Caso {
    const char* nome;
    Caminho caminho;
    int de, ate;  // the page range asked for; 0, 0: every page
    int copias;
    bool agrupadas;           // collated
    bool invertida;           // last page first
    std::vector<int> folhas;  // the report's page on each sheet; empty: every page once
};

[[maybe_unused]] void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The report's own page number on each page of a PDF ("Pag.: 3" in the page footer).
std::vector<int> numerosDasPaginas(const QString& pdf) {
    static const QRegularExpression numero(QStringLiteral("Pag\\.: (\\d+)"));
    std::vector<int> out;
    for (const QString& texto : test::pdfPageTexts(pdf)) {
        const QRegularExpressionMatch m = numero.match(texto);
        out.push_back(m.hasMatch() ? m.captured(1).toInt() : -1);
    }
    return out;
}

template <class T>
T* filho(QWidget& janela, const char* nome) {
    T* w = janela.findChild<T*>(QLatin1String(nome));
    if (!w) ADD_FAILURE() << "the print dialog has no " << nome;
    return w;
}

// Fills the print dialog as a user would: the queue's printer, the range, the copies.
void preencheDialogo(QPrintDialog& dialogo, const QString& impressora, const Caso& c) {
    auto* impressoras = filho<QComboBox>(dialogo, "printers");
    auto* intervalo = filho<QRadioButton>(dialogo, "printRange");
    auto* todas = filho<QRadioButton>(dialogo, "printAll");
    auto* de = filho<QSpinBox>(dialogo, "from");
    auto* ate = filho<QSpinBox>(dialogo, "to");
    auto* copias = filho<QSpinBox>(dialogo, "copies");
    auto* agrupar = filho<QCheckBox>(dialogo, "collate");
    auto* inverter = filho<QCheckBox>(dialogo, "reverse");
    if (!impressoras || !intervalo || !todas || !de || !ate || !copias || !agrupar || !inverter) {
        dialogo.reject();
        return;
    }
    const int indice = impressoras->findText(impressora);
    if (indice < 0) ADD_FAILURE() << "the print dialog does not offer " << impressora.toStdString();
    impressoras->setCurrentIndex(indice);
    if (c.de > 0) {
        intervalo->setChecked(true);
        de->setValue(c.de);
        ate->setValue(c.ate);
    } else {
        todas->setChecked(true);
    }
    copias->setValue(c.copias);
    agrupar->setChecked(c.agrupadas);
    inverter->setChecked(c.invertida);
    dialogo.accept();
}

class PrintQueue : public ::testing::TestWithParam<Caso> {
protected:
    ~PrintQueue() override {
        if (!form) return;
        ctrl.reset();
        form.reset();
        liberaDialogosPesquisa();
    }

    void SetUp() override {
        if (!fila.ready()) GTEST_SKIP() << "no print queue here: " << fila.whyNot().toStdString();
        // Before any printer is looked up in this process.
        fila.use();
        banco = std::make_unique<test::ScratchDatabase>(QStringLiteral("fila_impressao"));
        cenario = std::make_unique<test::ReportScenario>(*banco);
        modulo = std::make_unique<test::ConnectedModule>(banco->connectionText());
        // One line per product: a report of four pages.
        const int ordem = cenario->ordem(cenario->linha());
        for (int i = 0; i < 220; ++i) {
            const int produto = cenario->produto({.descricao = QStringLiteral("Corte %1").arg(i)});
            cenario->lote({.item = cenario->item({.ordem = ordem, .produto = produto})});
        }
        criaDialogosPesquisa(nullptr);
        form = std::make_unique<TF_RRastreabilidadeSinteseDesossa>();
        ctrl = std::make_unique<test::ControlesRelatorio>(form.get());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (EditorData* d : {ctrl->dtDataInicio, ctrl->dtDataFim})
            d->setDate(test::ReportScenario::kDia);
    }

    // Fills the print dialog once it is up, inside the modal loop that shows it.
    void quandoODialogoAbrir(const Caso& c) {
        test::whenReady(
            [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); },
            [this, c] {
                dialogoVisto = true;
                preencheDialogo(*qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()),
                                fila.printer(), c);
            });
    }

    CupsQueue fila;
    std::unique_ptr<test::ScratchDatabase> banco;
    std::unique_ptr<test::ReportScenario> cenario;
    std::unique_ptr<test::ConnectedModule> modulo;
    std::unique_ptr<TF_RRastreabilidadeSinteseDesossa> form;
    std::unique_ptr<test::ControlesRelatorio> ctrl;
    bool dialogoVisto = false;
};

TEST_P(PrintQueue, PdfHasThePagesCopiesOrderAndName) {
    const Caso c = GetParam();
    const QList<CupsQueue::Job> antes = fila.finishedJobs();
    const int ultimo = antes.isEmpty() ? 0 : antes.back().id;

    if (c.caminho == Caminho::Imprime) {
        quandoODialogoAbrir(c);
        ctrl->B_Imprime->click();
    } else {
        // In the preview the run opened: its print button, then the window closed.
        bool previewVisto = false;
        test::whenReady(
            [] { return CF_Preview7 && QApplication::activeModalWidget() == CF_Preview7; },
            [&] {
                previewVisto = true;
                quandoODialogoAbrir(c);
                test::named<QToolButton>(CF_Preview7, "B_Imprime")->click();
                CF_Preview7->close();
            });
        ctrl->B_Visualiza->click();
        EXPECT_TRUE(previewVisto);
    }
    ASSERT_TRUE(dialogoVisto);

    std::vector<int> esperadas = c.folhas;
    if (esperadas.empty()) {
        // Every page of the report: the window's filter run again into a report of its own.
        RelatorioDados dados;
        dados.executa(form->filtro());
        const auto relatorio = criaRelatorio(dados, [] { return LogotipoEmpresa(); });
        report::ReportGenerator paginas(*relatorio);
        paginas.generateAll();
        esperadas.resize(size_t(paginas.pageCount()));
        std::iota(esperadas.begin(), esperadas.end(), 1);
        ASSERT_GE(esperadas.size(), 4u);  // the scenario's four pages
    }

    const std::optional<CupsQueue::Job> job = fila.nextJob(ultimo);
    ASSERT_TRUE(job) << "the queue finished no job";
    EXPECT_EQ(job->name, QStringLiteral("Rastreabilidade Sintese da Desossa"));
    ASSERT_FALSE(job->pdf.isEmpty()) << "cups-pdf wrote no file for job " << job->id;
    EXPECT_TRUE(QFileInfo(job->pdf).fileName().startsWith(
        QStringLiteral("Rastreabilidade_Sintese_da_Desossa-job_")))
        << job->pdf.toStdString();
    EXPECT_EQ(test::pdfInfo(job->pdf, QStringLiteral("Pages")).toInt(), int(esperadas.size()));
    EXPECT_EQ(numerosDasPaginas(job->pdf), esperadas);
    // No other job: the copies are not sent twice.
    EXPECT_EQ(fila.finishedJobs().size(), antes.size() + 1);
}

// The printer chosen in one print dialog serves the next print, from the window or from the
// preview; the pages are asked anew for every report.
TEST_F(PrintQueue, ThePrinterChosenServesTheNextPrint) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    const auto dialogoAberto = [] {
        return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    };
    // "Imprime" to a PDF file, pages 2 to 3.
    test::whenReady(dialogoAberto, [&] {
        auto& dialogo = *dialogoAberto();
        auto* impressoras = filho<QComboBox>(dialogo, "printers");
        auto* nome = filho<QLineEdit>(dialogo, "filename");
        auto* intervalo = filho<QRadioButton>(dialogo, "printRange");
        auto* de = filho<QSpinBox>(dialogo, "from");
        auto* ate = filho<QSpinBox>(dialogo, "to");
        if (!impressoras || !nome || !intervalo || !de || !ate) return dialogo.reject();
        // The file printer comes last.
        impressoras->setCurrentIndex(impressoras->count() - 1);
        nome->setText(arquivo);
        intervalo->setChecked(true);
        de->setValue(2);
        ate->setValue(3);
        dialogo.accept();
    });
    ctrl->B_Imprime->click();
    ASSERT_EQ(test::pdfInfo(arquivo, QStringLiteral("Pages")).toInt(), 2);

    struct Visto {
        bool dialogo = false;
        QString arquivo;
        bool todas = false;
    };
    const auto olha = [&](Visto& visto) {
        auto& dialogo = *dialogoAberto();
        visto.dialogo = true;
        if (auto* nome = filho<QLineEdit>(dialogo, "filename")) visto.arquivo = nome->text();
        if (auto* todas = filho<QRadioButton>(dialogo, "printAll"))
            visto.todas = todas->isChecked();
        dialogo.reject();
    };
    Visto janela, preview;
    test::whenReady(dialogoAberto, [&] { olha(janela); });
    ctrl->B_Imprime->click();
    test::whenReady([] { return CF_Preview7 && QApplication::activeModalWidget() == CF_Preview7; },
                    [&] {
                        test::whenReady(dialogoAberto, [&] { olha(preview); });
                        test::named<QToolButton>(CF_Preview7, "B_Imprime")->click();
                        CF_Preview7->close();
                    });
    ctrl->B_Visualiza->click();

    for (const Visto* visto : {&janela, &preview}) {
        EXPECT_TRUE(visto->dialogo);
        EXPECT_EQ(visto->arquivo, arquivo);
        EXPECT_TRUE(visto->todas);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PrintQueue,
    ::testing::Values(
        Caso{"ImprimeEveryPage", Caminho::Imprime, 0, 0, 1, true, false, {}},
        Caso{"ImprimeRangeTwoCopiesCollated", Caminho::Imprime, 2, 3, 2, true, false, {2, 3, 2, 3}},
        Caso{"ImprimeRangeTwoCopiesLastPageFirst",
             Caminho::Imprime,
             2,
             3,
             2,
             false,
             true,
             {3, 3, 2, 2}},
        Caso{"PreviewRangeTwoCopiesNotCollated",
             Caminho::Preview,
             2,
             3,
             2,
             false,
             false,
             {2, 2, 3, 3}},
        Caso{"PreviewRangeTwoCopiesCollatedLastPageFirst",
             Caminho::Preview,
             1,
             3,
             2,
             true,
             true,
             {3, 2, 1, 3, 2, 1}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace desossa

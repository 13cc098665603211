// desossa-batch: the deboning traceability summary as a PDF, XLSX or CSV file, without the
// report window.
// It connects as the module does (connection parameter text, session set-up), runs the
// report's data step for the filters given and writes every page with the PDF writer, or, with
// --preview, shows the report in the module's preview window.

#include "BatchOptions.h"
#include "DesossaVersion.h"
#include "TerminalProgress.h"

#include "data/U_Global_Library.h"
#include "data/U_Routines.h"
#include "engine/core/ModuleError.h"
#include "engine/core/Progress.h"
#include "engine/core/Windows1252.h"
#include "engine/io/OutputFile.h"
#include "engine/io/SmallFile.h"
#include "engine/report/ReportGenerator.h"
#include "engine/sql/ConnectionText.h"
#include "engine/table/ReportExport.h"
#include "forms/U_Preview7.h"
#include "module/QtTranslations.h"
#include "reports/Rastreio.h"
#include "reports/RastreioRelatorio.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioLayout.h"
#include "reports/RelatorioPlanilhas.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

using namespace desossa;

namespace {

QString leTextoConexao(const QString& path) {
    // Bounded: the file may be a pipe (--connection <(...)) or a device that never ends.
    const SmallFile file = readSmallFile(path);
    if (!file.problem.isEmpty())
        throw ModuleError(QStringLiteral("não foi possível ler o arquivo de conexão \"%1\": %2.")
                              .arg(path, file.problem));
    // In the workstation's ANSI code page, as the module reads the text a host hands over.
    return fromWindows1252(file.bytes);
}

// The text the window's line selector would show for `id`.
QString textoDaLinha(RelatorioDados& dados, int id) {
    dados.abreLinhaProducao();
    MemDataSet& linhas = dados.cds_LinhaProducao;
    const int campoId = linhas.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    const int campoTexto = linhas.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int row = 0; row < linhas.rowCount(); ++row) {
        if (linhas.value(row, campoId).toInt() == id) {
            return linhas.value(row, campoTexto).toString();
        }
    }
    throw ModuleError(
        QStringLiteral("a linha de produção %1 não é uma linha ativa das empresas permitidas")
            .arg(id));
}

// The logo never stops the report, but a logo lost with the connection is worth a word: the
// report still goes out, without it.
QImage logotipoComAviso() {
    QImage logo = LogotipoEmpresa();
    if (logo.isNull()) {
        try {
            DataHoraServidor();
        } catch (const std::exception& e) {
            QTextStream(stderr) << QStringLiteral(
                                       "desossa-batch: aviso: relatório sem o logotipo "
                                       "da empresa, a conexão falhou: %1\n")
                                       .arg(QString::fromUtf8(e.what()));
        }
    }
    return logo;
}

// The PDF's pages on the progress line as they are written; the count is known at the end.
class PaginasGravadas : public Progress {
public:
    explicit PaginasGravadas(TerminalProgress& terminal) : terminal_(terminal) {}
    bool advance(qint64 feitas, qint64) override {
        if (feitas % 32 == 0)
            terminal_.show(QStringLiteral("Gravando o arquivo… %L1 páginas").arg(feitas));
        return !interruptRequested();
    }

private:
    TerminalProgress& terminal_;
};

int executa(const BatchOptions& options) {
    auto dataModule = std::make_unique<TGlobal_Library>();
    Global_Library = dataModule.get();
    struct Libera {
        ~Libera() { Global_Library = nullptr; }
    } libera;

    // A folder or a socket at the output path is told before the run, not after it.
    if (!options.preview) {
        const QString problema = OutputFile::pathProblem(options.output);
        if (!problema.isEmpty()) OutputFile::throwWriteError(options.output, problema);
    }

    DbConnection& connection = Global_Library->DBXConnection;
    applyConnectionText(connection, leTextoConexao(options.connectionFile));
    connection.open();
    if (options.company) Global_Library->SetEmpresa(*options.company);

    AndamentoRelatorio andamento;
    andamento.interrompe = interruptRequested;
    auto terminal = std::make_unique<TerminalProgress>(andamento, options.quiet);
    // The report's run, or a trace, which runs the report's statements for its orders.
    RelatorioDados dados;
    Rastreio rastreio;
    std::unique_ptr<report::Report> relatorio;
    table::TableSheets planilhas;
    int linhas = 0;
    if (options.traceOrder || options.recall) {
        const int linha = options.line.value_or(0);
        if (options.traceOrder) {
            rastreio.origem(*options.traceOrder, linha, &andamento);
        } else {
            rastreio.recolhimento(
                {*options.slaughterFrom, *options.slaughterTo, options.sif, QString(), linha},
                &andamento);
        }
        relatorio = criaRelatorioDoRastreio(rastreio, logotipoComAviso);
        planilhas = planilhasDoRastreio(rastreio);
        linhas = rastreio.dados.cds_Relatorio.rowCount();
    } else {
        FiltroRastreabilidade filtro = options.filter(DataHoraServidor().date());
        if (options.line) filtro.linhaProducaoTexto = textoDaLinha(dados, *options.line);
        dados.executa(filtro, &andamento);
        if (dados.cds_Relatorio.rowCount() == 0) {
            // The file is still written: its one page keeps the header, which says what was
            // asked.
            terminal.reset();
            terminal = std::make_unique<TerminalProgress>(andamento, options.quiet);
            QTextStream(stderr) << QStringLiteral("desossa-batch: %1\n").arg(mensagemSemProducao());
        }
        relatorio = criaRelatorio(dados, logotipoComAviso);
        planilhas = planilhasDoRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas,
                                         dados.filtroDaExecucao());
        linhas = dados.cds_Relatorio.rowCount();
    }
    if (options.preview) {
        terminal.reset();
        mostraPreview(*relatorio, planilhas);
        // No event loop runs after this one: release the window now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        connection.close();
        return 0;
    }

    report::ReportGenerator generator(*relatorio);
    const bool pdf = options.format == table::ExportFormat::Pdf;
    terminal->show(QStringLiteral("Gravando o arquivo…"));
    // Stopped now, no file at all; once writing starts it runs to the end, except the PDF,
    // whose pages are made while it is written: stopped there, it leaves no file either.
    if (interruptRequested()) throw RelatorioCancelado();
    PaginasGravadas paginas(*terminal);
    try {
        table::exportReport(options.format, generator, planilhas, options.output,
                            pdf ? &paginas : nullptr);
    } catch (const Cancelled&) {
        throw RelatorioCancelado();
    }
    terminal.reset();
    const QString destino = QFileInfo(options.output).absoluteFilePath();
    const int quantos = pdf ? generator.pageCount() : linhas;
    const QString oQue =
        pdf ? (quantos == 1 ? QStringLiteral("página gravada") : QStringLiteral("páginas gravadas"))
            : (quantos == 1 ? QStringLiteral("linha de produção gravada")
                            : QStringLiteral("linhas de produção gravadas"));
    // Written to standard output itself (-o /dev/stdout), the report must not get this line.
    struct stat saida {};
    struct stat padrao {};
    const bool naSaidaPadrao = ::stat(QFile::encodeName(options.output).constData(), &saida) == 0 &&
                               ::fstat(STDOUT_FILENO, &padrao) == 0 &&
                               saida.st_dev == padrao.st_dev && saida.st_ino == padrao.st_ino;
    QTextStream(naSaidaPadrao ? stderr : stdout)
        << QStringLiteral("%1 %2 em %3\n").arg(QLocale().toString(quantos), oQue, destino);
    connection.close();
    return 0;
}

}  // namespace

namespace {

// Qt's own diagnostics (such as the one about XDG_RUNTIME_DIR when run as root) are for
// developers and in English: they reach standard error only when DESOSSA_QT_MESSAGES is set.
// Critical and fatal ones always do.
void mensagensDoQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    static const bool todas = !qEnvironmentVariableIsEmpty("DESOSSA_QT_MESSAGES");
    if (!todas && tipo != QtCriticalMsg && tipo != QtFatalMsg) return;
    QTextStream(stderr) << qFormatLogMessage(tipo, contexto, texto) << '\n';
}

// Whether the command line asks for the window; read before the application object exists,
// since that choice decides the platform.
bool pedePreview(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--") break;
        if (arg == "--preview") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(mensagensDoQt);
    const bool preview = pedePreview(argc, argv);
    if (preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        QTextStream(stderr) << QStringLiteral(
            "desossa-batch: --preview precisa de uma tela (DISPLAY ou WAYLAND_DISPLAY); sem "
            "ela, grave o arquivo.\n");
        return 2;
    }
    // Fonts are measured through Qt's font machinery; without --preview no window is shown.
    if (!preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("desossa-batch"));
    // Counts are written as the report writes its numbers ("7.352 páginas"), whatever the
    // system's locale.
    QLocale::setDefault(report::Report::defaultLocale());
    // The option parser's own texts (usage, unknown option) in Portuguese.
    installQtTranslations();

    const ParsedBatchOptions parsed = parseBatchOptions(QGuiApplication::arguments());
    if (parsed.help) {
        QTextStream(stdout) << parsed.helpText;
        return 0;
    }
    if (parsed.version) {
        QTextStream(stdout) << QStringLiteral("desossa-batch " DESOSSA_VERSION
                                              " (revisão " DESOSSA_REVISION ")\n");
        return 0;
    }
    if (!parsed.options) {
        QTextStream(stderr) << "desossa-batch: " << parsed.error
                            << QStringLiteral("\nUse 'desossa-batch --help' para ver as opções.\n");
        return 2;
    }
    installInterruptHandler();
    try {
        return executa(*parsed.options);
    } catch (const RelatorioCancelado& e) {
        QTextStream(stderr) << "\ndesossa-batch: " << e.message() << '\n';
        return 130;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "desossa-batch: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}

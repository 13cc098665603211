/*
 * Reads the batch command's arguments into a BatchOptions, checks them against each other and
 * later turns them into the report's filter. parseBatchOptions declares the options, deals with
 * help, version and stray arguments, then lets small helpers read dates, lists, orders, pieces and
 * trace requests. A helper that meets a bad value throws an OptionError, which ends up as the
 * error text of the result. Ranges are completed before the trace rules run, because those rules
 * look at the completed slaughter range. The server's date is not needed until filter() is called.
 */
#include "BatchOptions.h"

#include "engine/core/ModuleError.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace desossa {

namespace {

// Carries a message for the user from the helpers to the catch in parseBatchOptions, which stores
// it in parsed.error.
struct OptionError {
    QString message;
};

// An absent option gives nullopt, while a present but unreadable one throws, so a typing error
// never turns into a default date. Impossible dates fail as well: 31/02/2024 is refused.
std::optional<QDate> readDate(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) return std::nullopt;
    const QString text = parser.value(option).trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) {
        throw OptionError{
            QStringLiteral("--%1: \"%2\" não é uma data no formato dd/mm/aaaa").arg(option, text)};
    }
    return date;
}

// A run of separators counts as one and empty parts are dropped: "101, 102;;103" gives 101, 102
// and 103. A value made of separators alone gives an empty list.
QStringList splitList(const QString& value) {
    static const QRegularExpression separator(QStringLiteral("[,;\\s]+"));
    return value.split(separator, Qt::SkipEmptyParts);
}

// Values separated by commas, blanks or line breaks; repeated options add up.
QStringList readList(const QCommandLineParser& parser, const QString& option) {
    // Values keep the order of the command line and duplicates stay: "--destinations 1,2
    // --destinations 2" gives 1, 2, 2.
    QStringList values;
    for (const QString& value : parser.values(option)) values << splitList(value);
    return values;
}

// Orders are numbers, read by the report window's own rules; checked here, before any
// connection. The token is shown with the value it came from when the value held more.
QList<OrdemDigitada> readOrders(const QCommandLineParser& parser) {
    // Goes through the raw values instead of calling readList, because the error message needs the
    // whole value a token was cut from.
    QList<OrdemDigitada> orders;
    for (const QString& value : parser.values(QStringLiteral("orders"))) {
        for (const QString& order : splitList(value)) {
            try {
                orders << leOrdemProducao(order);
            } catch (const ModuleError&) {
                // For a refused token "x3" out of "12 x3" the message names x3 and adds the whole
                // value in brackets; when both are equal the addition is left out. The ModuleError
                // is replaced by an OptionError, the type that parseBatchOptions catches.
                const QString whole = value.trimmed();
                throw OptionError{
                    QStringLiteral("--orders: a ordem de produção \"%1\"%2 não é um número")
                        .arg(order, whole == order ? QString()
                                                   : QStringLiteral(" (em \"%1\")").arg(whole))};
            }
        }
    }
    return orders;
}

// A missing end of a range takes the other end: "--from 05/03/2024" alone is one day.
void completeRange(std::optional<QDate>& start, std::optional<QDate>& end, const QString& name) {
    // After these two lines either both ends are set or neither is, which is why testing start
    // alone is enough before both are dereferenced. A range filled from one end cannot be
    // reversed, so the check matters when both were given.
    if (start && !end) end = start;
    if (end && !start) start = end;
    if (!start) return;
    if (const std::optional<QString> invertido = periodoInvertido(name, *start, *end))
        throw OptionError{*invertido};
}

// A trace takes no report filter but the line (and, for a recall, the slaughter range and SIF).
void readTrace(const QCommandLineParser& parser, BatchOptions& o) {
    // Must run after completeRange has handled the slaughter dates: o.slaughterFrom stands for the
    // whole range here, and is set even when just --slaughter-to was given.
    const bool trace = parser.isSet(QStringLiteral("trace-order"));
    o.recall = parser.isSet(QStringLiteral("recall"));
    if (trace && o.recall)
        throw OptionError{
            QStringLiteral("--trace-order e --recall são pedidos diferentes: "
                           "use um só")};
    // Checked before the early return below, so that a --sif without --recall is reported even
    // when no trace was asked for.
    if (parser.isSet(QStringLiteral("sif"))) {
        if (!o.recall) throw OptionError{QStringLiteral("--sif só vale com --recall")};
        o.sif = parser.value(QStringLiteral("sif")).trimmed();
        // One to nine digits, without sign or blanks inside. The value stays text, so leading
        // zeros survive: "007" is kept as "007".
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
        if (!digitos.match(o.sif).hasMatch())
            throw OptionError{QStringLiteral("--sif: \"%1\" não é um número de SIF")
                                  .arg(parser.value(QStringLiteral("sif")))};
    }
    if (!trace && !o.recall) return;
    for (const char* filtro :
         {"from", "to", "all-production-dates", "orders", "destinations", "pieces"}) {
        // Asks the parser and not o, since o cannot tell a given option from a default: the three
        // piece flags are true either way.
        if (parser.isSet(QLatin1String(filtro)))
            throw OptionError{
                QStringLiteral("--%1 não vale num rastreio").arg(QLatin1String(filtro))};
    }
    // An order is traced without a slaughter range, so either end of one is refused. --line is not
    // in the list of refused filters and passes for both kinds of trace.
    if (trace) {
        if (o.slaughterFrom)
            throw OptionError{
                QStringLiteral("--slaughter-from e --slaughter-to valem com "
                               "--recall, não com --trace-order")};
        bool ok = false;
        const QString texto = parser.value(QStringLiteral("trace-order")).trimmed();
        // Base 10 is fixed, so "0x10" is refused, as are zero, negative numbers and values beyond
        // int.
        const int ordem = texto.toInt(&ok, 10);
        if (!ok || ordem <= 0)
            throw OptionError{
                QStringLiteral("--trace-order: \"%1\" não é um número de ordem de produção")
                    .arg(texto)};
        o.traceOrder = ordem;
        return;
    }
    // One end is enough, because completeRange has already copied it to the other: --slaughter-to
    // 05/03/2024 alone recalls that single day.
    if (!o.slaughterFrom)
        throw OptionError{
            QStringLiteral("--recall precisa do período de abate (--slaughter-from)")};
}

// Replaces the default selection of all three types with the ones named, accepting names in either
// case.
void readPieces(const QStringList& pieces, BatchOptions& o) {
    // Cleared first, so that "--pieces ponta" leaves one flag set instead of adding to three that
    // are already true.
    o.traseiro = o.pontaAgulha = o.dianteiro = false;
    for (const QString& piece : pieces) {
        const QString p = piece.toLower();
        // "none" adds nothing and cancels nothing: alone it leaves the three flags false, while
        // "none,ponta" still selects ponta. An empty list has the same result as "none" alone.
        if (p == u"none") continue;
        if (p == u"1" || p == u"traseiro") {
            o.traseiro = true;
        } else if (p == u"2" || p == u"ponta" || p == u"ponta-de-agulha") {
            o.pontaAgulha = true;
        } else if (p == u"3" || p == u"dianteiro") {
            o.dianteiro = true;
        } else {
            throw OptionError{
                QStringLiteral("--pieces: tipo de peça desconhecido \"%1\" (use traseiro, ponta, "
                               "dianteiro, 1, 2, 3 ou none)")
                    .arg(piece)};
        }
    }
}

}  // namespace

// Expects options that have been through parseBatchOptions, where each range has both ends or
// neither. Missing dates are resolved here and not while parsing, since today comes from the
// server and parsing needs no connection.
FiltroRastreabilidade BatchOptions::filter(const QDate& today) const {
    FiltroRastreabilidade f;
    f.idLinhaProducao = line.value_or(0);
    f.dataInicio = from.value_or(today);
    f.dataFim = to.value_or(today);
    // The production dates are filled in even when this flag is false; the flag, not the dates,
    // says whether they restrict anything.
    f.filtrarDataProducao = !allProductionDates;
    // The slaughter range is off unless one was given. Its dates then hold the day before today:
    // with today at 01/03/2024 both are 29/02/2024.
    f.filtrarDataAbate = slaughterFrom.has_value();
    f.dataAbateInicio = slaughterFrom.value_or(today.addDays(-1));
    f.dataAbateFim = slaughterTo.value_or(today.addDays(-1));
    f.traseiro = traseiro;
    f.pontaAgulha = pontaAgulha;
    f.dianteiro = dianteiro;
    f.ordensProducao = orders;
    f.destinos = leDestinos(destinations.join(QLatin1Char('\n')));
    return f;
}

// arguments must begin with the program name, which QCommandLineParser skips. The result carries
// options, an error, or a help or version request; nothing is printed here and the process is not
// ended.
ParsedBatchOptions parseBatchOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Gera a Rastreabilidade Sintese da Desossa a partir do banco de dados e grava suas "
        "páginas num arquivo PDF, ou suas linhas numa planilha XLSX ou num arquivo CSV."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("connection"),
         QStringLiteral("Arquivo com o texto dos parâmetros de conexão (SERVER NAME, USER NAME, "
                        "PASSWORD, DEFAULT COMPANY). Padrão: $DESOSSA_CONNECTION_FILE."),
         QStringLiteral("arquivo")},
        {QStringLiteral("company"), QStringLiteral("Código da empresa; padrão: DEFAULT COMPANY."),
         QStringLiteral("código")},
        {QStringLiteral("line"),
         QStringLiteral("Código da linha de produção; padrão: todas as linhas."),
         QStringLiteral("código")},
        {QStringLiteral("from"),
         QStringLiteral("Primeira data de produção, dd/mm/aaaa; padrão: a data do servidor."),
         QStringLiteral("data")},
        {QStringLiteral("to"), QStringLiteral("Última data de produção, dd/mm/aaaa."),
         QStringLiteral("data")},
        {QStringLiteral("all-production-dates"),
         QStringLiteral("Não restringe a data de produção.")},
        {QStringLiteral("slaughter-from"),
         QStringLiteral("Primeira data de abate, dd/mm/aaaa; liga o filtro de abate."),
         QStringLiteral("data")},
        {QStringLiteral("slaughter-to"), QStringLiteral("Última data de abate, dd/mm/aaaa."),
         QStringLiteral("data")},
        {QStringLiteral("orders"),
         QStringLiteral("Números das ordens de produção, separados por vírgulas; \"0\" ou "
                        "nenhuma: as ordens dos lotes do filtro."),
         QStringLiteral("lista")},
        {QStringLiteral("destinations"),
         QStringLiteral("Códigos de destino, separados por vírgulas (MI: sem destino)."),
         QStringLiteral("lista")},
        {QStringLiteral("pieces"),
         QStringLiteral("Tipos de peça: traseiro, ponta, dianteiro (ou 1, 2, 3), separados por "
                        "vírgulas; none: sem restrição. Padrão: os três."),
         QStringLiteral("lista")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Arquivo a gravar; sua extensão (.pdf, .xlsx, .csv) escolhe o formato "
                        "quando --format não é dado (outra extensão: PDF). Um link simbólico é "
                        "seguido; um dispositivo ou FIFO (/dev/null, um pipe) recebe os bytes "
                        "diretamente. Padrão: ./desossa-report.pdf, ou .xlsx/.csv com --format."),
         QStringLiteral("arquivo")},
        {QStringLiteral("format"),
         QStringLiteral("pdf: as páginas; xlsx: uma planilha com os totais e gráficos "
                        "(aba \"Resumo\") e as linhas (abas \"Produção\" e \"Entradas\"); csv: "
                        "as linhas de produção, separadas por ';', com vírgula decimal, em UTF-8 "
                        "com BOM."),
         QStringLiteral("pdf|xlsx|csv")},
        {QStringLiteral("preview"),
         QStringLiteral("Mostra o relatório na janela de visualização (precisa de uma tela) em "
                        "vez de gravar o arquivo.")},
        {QStringLiteral("trace-order"),
         QStringLiteral("Rastreia a origem de uma ordem de produção: o que entrou na sua desossa "
                        "(datas de abate, SIF, procedência, tipos de peça), o que ela produziu e "
                        "o rendimento."),
         QStringLiteral("ordem")},
        {QStringLiteral("recall"),
         QStringLiteral("Recolhimento: as ordens cuja desossa pesou carcaças abatidas entre "
                        "--slaughter-from e --slaughter-to (e do --sif e da --line dados), com "
                        "o que produziram e para quais destinos.")},
        {QStringLiteral("sif"), QStringLiteral("Com --recall: só carcaças deste SIF."),
         QStringLiteral("sif")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("Sem o andamento na saída de erros (mostrado só quando ela é um "
                        "terminal).")},
    });

    ParsedBatchOptions parsed;
    // parse() reports a failure through its return value, whereas process() would print and exit.
    // A syntax error is looked at before help, so an unknown option next to --help gives the
    // error.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    // Help and version return before any value is checked, so they work without a connection file.
    // Help wins when both are given.
    if (parser.isSet(QStringLiteral("help"))) {
        parsed.help = true;
        parsed.helpText = parser.helpText();
        return parsed;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parsed.version = true;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("argumento inesperado \"%1\"")
                           .arg(parser.positionalArguments().constFirst());
        return parsed;
    }

    try {
        // Filled locally and copied to parsed at the very end, so a failure midway leaves
        // parsed.options empty instead of half read.
        BatchOptions o;
        // The environment is consulted when the option is absent, not when it is empty:
        // --connection "" ends in the error below.
        o.connectionFile = parser.isSet(QStringLiteral("connection"))
                               ? parser.value(QStringLiteral("connection"))
                               : qEnvironmentVariable("DESOSSA_CONNECTION_FILE");
        if (o.connectionFile.isEmpty()) {
            throw OptionError{QStringLiteral(
                "falta a conexão: use --connection ARQUIVO ou defina DESOSSA_CONNECTION_FILE")};
        }
        // Left unset when absent, so that the caller can tell "not given" from company 0. A failed
        // conversion does store a value in o, but the throw discards o.
        if (parser.isSet(QStringLiteral("company"))) {
            bool ok = false;
            o.company = parser.value(QStringLiteral("company")).trimmed().toDouble(&ok);
            if (!ok) {
                throw OptionError{QStringLiteral("--company: \"%1\" não é um número")
                                      .arg(parser.value(QStringLiteral("company")))};
            }
        }
        if (parser.isSet(QStringLiteral("line"))) {
            bool ok = false;
            const int line = parser.value(QStringLiteral("line")).trimmed().toInt(&ok);
            if (!ok || line < 0) {
                throw OptionError{
                    QStringLiteral("--line: \"%1\" não é um código de linha de produção")
                        .arg(parser.value(QStringLiteral("line")))};
            }
            o.line = line;
        }
        o.from = readDate(parser, QStringLiteral("from"));
        o.to = readDate(parser, QStringLiteral("to"));
        o.allProductionDates = parser.isSet(QStringLiteral("all-production-dates"));
        // Compares what the user typed: after an allowed combination both dates are still unset,
        // and completeRange has nothing to fill.
        if (o.allProductionDates && (o.from || o.to)) {
            throw OptionError{
                QStringLiteral("--all-production-dates não combina com --from nem com --to")};
        }
        completeRange(o.from, o.to, QStringLiteral("produção"));
        o.slaughterFrom = readDate(parser, QStringLiteral("slaughter-from"));
        o.slaughterTo = readDate(parser, QStringLiteral("slaughter-to"));
        completeRange(o.slaughterFrom, o.slaughterTo, QStringLiteral("abate"));
        o.orders = readOrders(parser);
        o.destinations = readList(parser, QStringLiteral("destinations"));
        // Called just when the option is present, because readPieces clears the defaults and would
        // otherwise turn a missing option into "none".
        if (parser.isSet(QStringLiteral("pieces"))) {
            readPieces(readList(parser, QStringLiteral("pieces")), o);
        }
        if (parser.isSet(QStringLiteral("output"))) {
            o.output = parser.value(QStringLiteral("output"));
            // Trimming serves this test alone; a name with blanks around it is stored as given.
            if (o.output.trimmed().isEmpty())
                throw OptionError{QStringLiteral("--output: nome de arquivo vazio")};
        }
        // An explicit format wins over the file's extension: "--format csv -o dados.pdf" writes
        // CSV into dados.pdf. Without --output the default name follows the format, giving
        // desossa-report.csv.
        if (parser.isSet(QStringLiteral("format"))) {
            const QString name = parser.value(QStringLiteral("format")).trimmed();
            const auto format = table::exportFormatNamed(name);
            if (!format) {
                throw OptionError{
                    QStringLiteral("--format: \"%1\" não é pdf, xlsx nem csv").arg(name)};
            }
            o.format = *format;
            if (!parser.isSet(QStringLiteral("output")))
                o.output = QStringLiteral("desossa-report.") + table::extensionOf(o.format);
        } else {
            // o.output is already final at this point, either the user's name or the default. An
            // extension that names no format falls back to PDF.
            o.format = table::exportFormatOfPath(o.output).value_or(table::ExportFormat::Pdf);
        }
        o.preview = parser.isSet(QStringLiteral("preview"));
        o.quiet = parser.isSet(QStringLiteral("quiet"));
        // Tests the option and not o.output, which is never empty because of its default.
        if (o.preview && parser.isSet(QStringLiteral("output"))) {
            throw OptionError{
                QStringLiteral("--preview mostra o relatório em vez de gravá-lo: não "
                               "combina com --output")};
        }
        // Comes last, since it depends on the completed slaughter range and sets the trace fields
        // of o.
        readTrace(parser, o);
        parsed.options = o;
    } catch (const OptionError& e) {
        parsed.error = e.message;
    }
    return parsed;
}

}  // namespace desossa

#include "BatchOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace desossa {

namespace {

struct OptionError {
    QString message;
};

std::optional<QDate> readDate(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) return std::nullopt;
    const QString text = parser.value(option).trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) {
        throw OptionError{
            QStringLiteral("--%1: \"%2\" is not a date in the form dd/mm/yyyy").arg(option, text)};
    }
    return date;
}

// Values separated by commas, blanks or line breaks; repeated options add up.
QStringList readList(const QCommandLineParser& parser, const QString& option) {
    static const QRegularExpression separator(QStringLiteral("[,;\\s]+"));
    QStringList values;
    for (const QString& value : parser.values(option)) {
        values << value.split(separator, Qt::SkipEmptyParts);
    }
    return values;
}

// A missing end of a range takes the other end: "--from 05/03/2024" alone is one day.
void completeRange(std::optional<QDate>& start, std::optional<QDate>& end, const QString& name) {
    if (start && !end) end = start;
    if (end && !start) start = end;
    if (start && *end < *start) {
        throw OptionError{QStringLiteral("the %1 range ends (%2) before it starts (%3)")
                              .arg(name, end->toString(QStringLiteral("dd/MM/yyyy")),
                                   start->toString(QStringLiteral("dd/MM/yyyy")))};
    }
}

void readPieces(const QStringList& pieces, BatchOptions& o) {
    o.traseiro = o.pontaAgulha = o.dianteiro = false;
    for (const QString& piece : pieces) {
        const QString p = piece.toLower();
        if (p == u"none") continue;
        if (p == u"1" || p == u"traseiro") {
            o.traseiro = true;
        } else if (p == u"2" || p == u"ponta" || p == u"ponta-de-agulha") {
            o.pontaAgulha = true;
        } else if (p == u"3" || p == u"dianteiro") {
            o.dianteiro = true;
        } else {
            throw OptionError{
                QStringLiteral("--pieces: unknown piece type \"%1\" (use traseiro, ponta, "
                               "dianteiro, 1, 2, 3 or none)")
                    .arg(piece)};
        }
    }
}

}  // namespace

FiltroRastreabilidade BatchOptions::filter(const QDate& today) const {
    FiltroRastreabilidade f;
    f.idLinhaProducao = line.value_or(0);
    f.dataInicio = from.value_or(today);
    f.dataFim = to.value_or(today);
    f.filtrarDataProducao = !allProductionDates;
    f.filtrarDataAbate = slaughterFrom.has_value();
    f.dataAbateInicio = slaughterFrom.value_or(today.addDays(-1));
    f.dataAbateFim = slaughterTo.value_or(today.addDays(-1));
    f.traseiro = traseiro;
    f.pontaAgulha = pontaAgulha;
    f.dianteiro = dianteiro;
    f.ordensProducao = orders.join(QLatin1Char('\n'));
    f.destinos = destinations.join(QLatin1Char('\n'));
    return f;
}

ParsedBatchOptions parseBatchOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the deboning traceability summary (Rastreabilidade Sintese da Desossa) against the "
        "database and writes it as a PDF file, or its rows as an XLSX workbook or a CSV file."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("connection"),
         QStringLiteral("File holding the connection parameter text (SERVER NAME, USER NAME, "
                        "PASSWORD, DEFAULT COMPANY). Default: $DESOSSA_CONNECTION_FILE."),
         QStringLiteral("file")},
        {QStringLiteral("company"), QStringLiteral("Company code; default: DEFAULT COMPANY."),
         QStringLiteral("code")},
        {QStringLiteral("line"), QStringLiteral("Production line id; default: all lines."),
         QStringLiteral("id")},
        {QStringLiteral("from"),
         QStringLiteral("First production date, dd/mm/yyyy; default: the server's date."),
         QStringLiteral("date")},
        {QStringLiteral("to"), QStringLiteral("Last production date, dd/mm/yyyy."),
         QStringLiteral("date")},
        {QStringLiteral("all-production-dates"),
         QStringLiteral("Do not restrict the production date.")},
        {QStringLiteral("slaughter-from"),
         QStringLiteral("First slaughter date, dd/mm/yyyy; turns the slaughter range on."),
         QStringLiteral("date")},
        {QStringLiteral("slaughter-to"), QStringLiteral("Last slaughter date, dd/mm/yyyy."),
         QStringLiteral("date")},
        {QStringLiteral("orders"),
         QStringLiteral("Production orders, separated by commas; \"0\" or none: the orders of "
                        "the matching lots."),
         QStringLiteral("list")},
        {QStringLiteral("destinations"),
         QStringLiteral("Destination codes, separated by commas (MI: without destination)."),
         QStringLiteral("list")},
        {QStringLiteral("pieces"),
         QStringLiteral("Piece types: traseiro, ponta, dianteiro (or 1, 2, 3), separated by "
                        "commas; none: no restriction. Default: all three."),
         QStringLiteral("list")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("File to write; its extension (.pdf, .xlsx, .csv) chooses the format "
                        "unless --format is given (another extension: PDF). Default: "
                        "./desossa-report.pdf, or .xlsx/.csv with --format."),
         QStringLiteral("file")},
        {QStringLiteral("format"),
         QStringLiteral("pdf: the pages; xlsx: the rows as a workbook (sheets \"Produção\" and "
                        "\"Entradas\"); csv: the production rows, ';'-separated with a decimal "
                        "comma, UTF-8 with BOM."),
         QStringLiteral("pdf|xlsx|csv")},
        {QStringLiteral("preview"),
         QStringLiteral("Show the report in the preview window (needs a display) instead of "
                        "writing the PDF.")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("No progress on standard error (shown only when it is a terminal).")},
    });

    ParsedBatchOptions parsed;
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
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
        parsed.error = QStringLiteral("unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().constFirst());
        return parsed;
    }

    try {
        BatchOptions o;
        o.connectionFile = parser.isSet(QStringLiteral("connection"))
                               ? parser.value(QStringLiteral("connection"))
                               : qEnvironmentVariable("DESOSSA_CONNECTION_FILE");
        if (o.connectionFile.isEmpty()) {
            throw OptionError{QStringLiteral(
                "no connection: give --connection FILE or set DESOSSA_CONNECTION_FILE")};
        }
        if (parser.isSet(QStringLiteral("company"))) {
            bool ok = false;
            o.company = parser.value(QStringLiteral("company")).trimmed().toDouble(&ok);
            if (!ok) {
                throw OptionError{QStringLiteral("--company: \"%1\" is not a number")
                                      .arg(parser.value(QStringLiteral("company")))};
            }
        }
        if (parser.isSet(QStringLiteral("line"))) {
            bool ok = false;
            const int line = parser.value(QStringLiteral("line")).trimmed().toInt(&ok);
            if (!ok || line < 0) {
                throw OptionError{QStringLiteral("--line: \"%1\" is not a production line id")
                                      .arg(parser.value(QStringLiteral("line")))};
            }
            o.line = line;
        }
        o.from = readDate(parser, QStringLiteral("from"));
        o.to = readDate(parser, QStringLiteral("to"));
        o.allProductionDates = parser.isSet(QStringLiteral("all-production-dates"));
        if (o.allProductionDates && (o.from || o.to)) {
            throw OptionError{
                QStringLiteral("--all-production-dates cannot be combined with --from or --to")};
        }
        completeRange(o.from, o.to, QStringLiteral("production"));
        o.slaughterFrom = readDate(parser, QStringLiteral("slaughter-from"));
        o.slaughterTo = readDate(parser, QStringLiteral("slaughter-to"));
        completeRange(o.slaughterFrom, o.slaughterTo, QStringLiteral("slaughter"));
        o.orders = readList(parser, QStringLiteral("orders"));
        o.destinations = readList(parser, QStringLiteral("destinations"));
        if (parser.isSet(QStringLiteral("pieces"))) {
            readPieces(readList(parser, QStringLiteral("pieces")), o);
        }
        if (parser.isSet(QStringLiteral("output"))) {
            o.output = parser.value(QStringLiteral("output"));
            if (o.output.trimmed().isEmpty())
                throw OptionError{QStringLiteral("--output: empty file name")};
        }
        if (parser.isSet(QStringLiteral("format"))) {
            const QString name = parser.value(QStringLiteral("format")).trimmed();
            const auto format = table::exportFormatNamed(name);
            if (!format) {
                throw OptionError{
                    QStringLiteral("--format: \"%1\" is not pdf, xlsx or csv").arg(name)};
            }
            o.format = *format;
            if (!parser.isSet(QStringLiteral("output")))
                o.output = QStringLiteral("desossa-report.") + table::extensionOf(o.format);
        } else {
            o.format = table::exportFormatOfPath(o.output).value_or(table::ExportFormat::Pdf);
        }
        o.preview = parser.isSet(QStringLiteral("preview"));
        o.quiet = parser.isSet(QStringLiteral("quiet"));
        if (o.preview && parser.isSet(QStringLiteral("output"))) {
            throw OptionError{
                QStringLiteral("--preview shows the report instead of writing it: it "
                               "cannot be combined with --output")};
        }
        parsed.options = o;
    } catch (const OptionError& e) {
        parsed.error = e.message;
    }
    return parsed;
}

}  // namespace desossa

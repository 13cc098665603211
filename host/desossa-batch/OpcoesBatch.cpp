/*
 * Parses the batch command's options with English messages and builds a FiltroRastreabilidade from
 * them. leOpcoesBatch first settles syntax errors, help and stray arguments, then reads and checks
 * the values in one try block. Helpers signal a bad value by throwing Erro, and the catch at the
 * end turns it into the text of the result. filtro() is a separate, later step, because it needs a
 * date that parsing does not have.
 */
#include "OpcoesBatch.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace desossa {

namespace {

// Internal to this parser: thrown by the helpers and by leOpcoesBatch itself, and caught at the
// end of the latter.
struct Erro {
    QString texto;
};

// nullopt means the option was not given. A given value has to be a real calendar date after
// trimming, so 30/02/2024 ends in an error and not in a default.
std::optional<QDate> leData(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) return std::nullopt;
    const QString text = parser.value(option).trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) {
        throw Erro{
            QStringLiteral("--%1: \"%2\" is not a date in the form dd/mm/yyyy").arg(option, text)};
    }
    return date;
}

// Values separated by commas, blanks or line breaks; repeated options add up.
QStringList leLista(const QCommandLineParser& parser, const QString& option) {
    // Commas, semicolons and white space separate alike, and several in a row count once: "7;
    // 8,,9" gives 7, 8 and 9. The static expression is compiled once and shared by all calls.
    static const QRegularExpression separador(QStringLiteral("[,;\\s]+"));
    QStringList values;
    for (const QString& value : parser.values(option)) {
        values << value.split(separador, Qt::SkipEmptyParts);
    }
    return values;
}

// A missing end of a range takes the other end: "--from 05/03/2024" alone is one day.
void completaIntervalo(std::optional<QDate>& inicio, std::optional<QDate>& fim,
                       const QString& nome) {
    if (inicio && !fim) fim = inicio;
    if (fim && !inicio) inicio = fim;
    // By now fim is set whenever inicio is, so dereferencing it is valid. Equal dates pass as a
    // range of one day; 10/03/2024 to 05/03/2024 is refused, and the message shows the end first.
    if (inicio && *fim < *inicio) {
        throw Erro{QStringLiteral("the %1 range ends (%2) before it starts (%3)")
                       .arg(nome, fim->toString(QStringLiteral("dd/MM/yyyy")),
                            inicio->toString(QStringLiteral("dd/MM/yyyy")))};
    }
}

// Takes the tokens from leLista and overwrites the three piece flags of o. Numbers and names can
// be mixed: "1,dianteiro" selects traseiro and dianteiro.
void lePecas(const QStringList& pecas, OpcoesBatch& o) {
    // Starting from false makes the list the complete selection. A list that is empty or holds
    // just "none" therefore leaves every flag off.
    o.traseiro = o.pontaAgulha = o.dianteiro = false;
    for (const QString& peca : pecas) {
        const QString p = peca.toLower();
        if (p == u"none") continue;
        if (p == u"1" || p == u"traseiro") {
            o.traseiro = true;
        } else if (p == u"2" || p == u"ponta" || p == u"ponta-de-agulha") {
            o.pontaAgulha = true;
        } else if (p == u"3" || p == u"dianteiro") {
            o.dianteiro = true;
        } else {
            // The piece is quoted as typed, not in the lower case used for matching.
            throw Erro{QStringLiteral("--pieces: unknown piece type \"%1\" (use traseiro, ponta, "
                                      "dianteiro, 1, 2, 3 or none)")
                           .arg(peca)};
        }
    }
}

}  // namespace

// today fills whatever dates the user left out, so the same options can give different filters on
// different days. Both ends of a range are expected to be present or absent together, as
// completaIntervalo leaves them.
FiltroRastreabilidade OpcoesBatch::filtro(const QDate& today) const {
    FiltroRastreabilidade f;
    f.idLinhaProducao = line.value_or(0);
    f.dataInicio = from.value_or(today);
    f.dataFim = to.value_or(today);
    // Switches the production range on or off. The two dates above are set in either case, so code
    // using the filter has to look at this flag first.
    f.filtrarDataProducao = !allProductionDates;
    // Follows from the presence of a start date; completaIntervalo sets one even for
    // --slaughter-to alone. When off, both dates hold the day before today.
    f.filtrarDataAbate = slaughterFrom.has_value();
    f.dataAbateInicio = slaughterFrom.value_or(today.addDays(-1));
    f.dataAbateFim = slaughterTo.value_or(today.addDays(-1));
    f.traseiro = traseiro;
    f.pontaAgulha = pontaAgulha;
    f.dianteiro = dianteiro;
    // Orders and destinations become one text each, with one entry per line. Without entries the
    // text is empty.
    f.ordensProducao = orders.join(QLatin1Char('\n'));
    f.destinos = destinations.join(QLatin1Char('\n'));
    return f;
}

// The first element of arguments is taken as the program name and skipped. Exactly one outcome is
// reported: an error text, a help text or a full set of options.
LeituraOpcoes leOpcoesBatch(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the deboning traceability summary (Rastreabilidade Sintese da Desossa) against the "
        "database and writes it as a PDF file, or its rows as an XLSX workbook or a CSV file."));
    parser.addHelpOption();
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

    LeituraOpcoes leitura;
    // parse() leaves printing and exiting to the caller. Its own errors, such as an unknown option
    // or a missing value, take priority over --help.
    if (!parser.parse(arguments)) {
        leitura.erro = parser.errorText();
        return leitura;
    }
    // Handled before the connection is required, so help is available with nothing configured.
    if (parser.isSet(QStringLiteral("help"))) {
        leitura.ajuda = true;
        leitura.textoAjuda = parser.helpText();
        return leitura;
    }
    if (!parser.positionalArguments().isEmpty()) {
        leitura.erro = QStringLiteral("unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().constFirst());
        return leitura;
    }

    try {
        OpcoesBatch o;
        // The option has priority over the environment variable, even with an empty value, which
        // then fails the next check.
        o.connectionFile = parser.isSet(QStringLiteral("connection"))
                               ? parser.value(QStringLiteral("connection"))
                               : qEnvironmentVariable("DESOSSA_CONNECTION_FILE");
        if (o.connectionFile.isEmpty()) {
            throw Erro{QStringLiteral(
                "no connection: give --connection FILE or set DESOSSA_CONNECTION_FILE")};
        }
        if (parser.isSet(QStringLiteral("company"))) {
            bool ok = false;
            o.company = parser.value(QStringLiteral("company")).trimmed().toDouble(&ok);
            if (!ok) {
                throw Erro{QStringLiteral("--company: \"%1\" is not a number")
                               .arg(parser.value(QStringLiteral("company")))};
            }
        }
        if (parser.isSet(QStringLiteral("line"))) {
            bool ok = false;
            // toInt also refuses fractions and values beyond int, so the explicit range test has
            // just negative numbers to catch.
            const int line = parser.value(QStringLiteral("line")).trimmed().toInt(&ok);
            if (!ok || line < 0) {
                throw Erro{QStringLiteral("--line: \"%1\" is not a production line id")
                               .arg(parser.value(QStringLiteral("line")))};
            }
            o.line = line;
        }
        o.from = leData(parser, QStringLiteral("from"));
        o.to = leData(parser, QStringLiteral("to"));
        o.allProductionDates = parser.isSet(QStringLiteral("all-production-dates"));
        // An unrestricted production date contradicts either end of a range, so the pair is
        // refused instead of letting one silently win.
        if (o.allProductionDates && (o.from || o.to)) {
            throw Erro{
                QStringLiteral("--all-production-dates cannot be combined with --from or --to")};
        }
        // Runs after both ends are read. "--to 05/03/2024" alone becomes 05/03/2024 to 05/03/2024.
        completaIntervalo(o.from, o.to, QStringLiteral("production"));
        o.slaughterFrom = leData(parser, QStringLiteral("slaughter-from"));
        o.slaughterTo = leData(parser, QStringLiteral("slaughter-to"));
        completaIntervalo(o.slaughterFrom, o.slaughterTo, QStringLiteral("slaughter"));
        // The orders stay text tokens in the order given and are not converted to numbers at this
        // stage.
        o.orders = leLista(parser, QStringLiteral("orders"));
        o.destinations = leLista(parser, QStringLiteral("destinations"));
        // Skipped when --pieces is absent, which keeps the flags o was created with; calling
        // lePecas with an empty list would clear them.
        if (parser.isSet(QStringLiteral("pieces"))) {
            lePecas(leLista(parser, QStringLiteral("pieces")), o);
        }
        if (parser.isSet(QStringLiteral("output"))) {
            o.output = parser.value(QStringLiteral("output"));
            if (o.output.trimmed().isEmpty())
                throw Erro{QStringLiteral("--output: empty file name")};
        }
        // With --format the extension of a given --output is not looked at. If no output was
        // named, the default name gets the matching extension: "--format xlsx" alone writes
        // desossa-report.xlsx.
        if (parser.isSet(QStringLiteral("format"))) {
            const QString nome = parser.value(QStringLiteral("format")).trimmed();
            const auto formato = table::exportFormatNamed(nome);
            if (!formato) {
                throw Erro{QStringLiteral("--format: \"%1\" is not pdf, xlsx or csv").arg(nome)};
            }
            o.format = *formato;
            if (!parser.isSet(QStringLiteral("output")))
                o.output = QStringLiteral("desossa-report.") + table::extensionOf(o.format);
        } else {
            // Without --format the file name decides, and an extension not recognised means PDF.
            o.format = table::exportFormatOfPath(o.output).value_or(table::ExportFormat::Pdf);
        }
        o.preview = parser.isSet(QStringLiteral("preview"));
        o.quiet = parser.isSet(QStringLiteral("quiet"));
        // A default file name does not clash with the preview; just an explicit --output does,
        // hence the question to the parser.
        if (o.preview && parser.isSet(QStringLiteral("output"))) {
            throw Erro{
                QStringLiteral("--preview shows the report instead of writing it: it "
                               "cannot be combined with --output")};
        }
        // Reached when every check has passed, so options and an error text are never both set.
        leitura.opcoes = o;
    } catch (const Erro& e) {
        leitura.erro = e.texto;
    }
    return leitura;
}

}  // namespace desossa

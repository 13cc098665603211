/*
 * Checks how the arguments of desossa-batch are parsed, without starting the program or a
 * database. The helper le() completes a list of arguments and hands it to parseBatchOptions(),
 * whose result carries the options, an error text or the help text. Accepted report options then
 * go through filter() with a fixed day, to see which values reach the report. Refused ones are
 * rows of a table run as parameterised tests, each matched by a part of its message.
 */
#include "BatchOptions.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

// Passed to filter() as today's date, so the defaults that depend on the day can be compared with
// fixed values whatever the clock says.
const QDate kHoje(2026, 12, 15);

// Adds the program name in front and a connection file at the end, so a case can fail for its own
// arguments and not for a missing connection. Because the connection comes last, an option left
// without its value at the end of args would be followed by --connection.
ParsedBatchOptions le(QStringList args) {
    args.prepend(QStringLiteral("desossa-batch"));
    args << QStringLiteral("--connection") << QStringLiteral("/tmp/connection.txt");
    return parseBatchOptions(args);
}

TEST(BatchOptions, DefaultsAreThoseOfTheReportWindow) {
    const ParsedBatchOptions l = le({});
    ASSERT_TRUE(l.options) << l.error.toStdString();
    EXPECT_EQ(l.options->output, QStringLiteral("desossa-report.pdf"));
    EXPECT_EQ(l.options->connectionFile, QStringLiteral("/tmp/connection.txt"));
    const FiltroRastreabilidade f = l.options->filter(kHoje);
    EXPECT_EQ(f.idLinhaProducao, 0);
    EXPECT_EQ(f.linhaProducaoTexto, QStringLiteral("<Todas>"));
    // With no dates given, the production range is on and covers the single day passed in,
    // 15/12/2026. The slaughter range is off, yet its start is already set to the day before,
    // 14/12/2026.
    EXPECT_TRUE(f.filtrarDataProducao);
    EXPECT_EQ(f.dataInicio, kHoje);
    EXPECT_EQ(f.dataFim, kHoje);
    EXPECT_FALSE(f.filtrarDataAbate);
    EXPECT_EQ(f.dataAbateInicio, kHoje.addDays(-1));
    EXPECT_TRUE(f.traseiro && f.pontaAgulha && f.dianteiro);
    EXPECT_TRUE(f.ordensProducao.isEmpty());
    EXPECT_TRUE(f.destinos.isEmpty());
}

TEST(BatchOptions, FiltersBecomeTheFormsValues) {
    // The list covers the forms a value may take: --orders given twice adds up to three orders,
    // the space after a comma is dropped, and --pieces mixes a name with a number. In "traseiro,3"
    // the 3 selects dianteiro, which leaves pontaAgulha as the one piece switched off.
    const ParsedBatchOptions l = le({"--line",
                                     "3",
                                     "--from",
                                     "01/03/2024",
                                     "--to",
                                     "05/03/2024",
                                     "--slaughter-from",
                                     "01/02/2024",
                                     "--slaughter-to",
                                     "02/02/2024",
                                     "--orders",
                                     "100001, 100002",
                                     "--orders",
                                     "100003",
                                     "--destinations",
                                     "MI,EX",
                                     "--pieces",
                                     "traseiro,3",
                                     "-o",
                                     "out.pdf"});
    ASSERT_TRUE(l.options) << l.error.toStdString();
    const FiltroRastreabilidade f = l.options->filter(kHoje);
    EXPECT_EQ(f.idLinhaProducao, 3);
    EXPECT_EQ(f.dataInicio, QDate(2024, 3, 1));
    EXPECT_EQ(f.dataFim, QDate(2024, 3, 5));
    EXPECT_TRUE(f.filtrarDataAbate);
    EXPECT_EQ(f.dataAbateInicio, QDate(2024, 2, 1));
    EXPECT_EQ(f.dataAbateFim, QDate(2024, 2, 2));
    // An order keeps the text typed beside its number, and both are compared here. The text is the
    // trimmed one: " 100002" arrives as "100002".
    EXPECT_EQ(f.ordensProducao,
              (QList<OrdemDigitada>{{"100001", 100001}, {"100002", 100002}, {"100003", 100003}}));
    EXPECT_EQ(f.destinos, (QStringList{"MI", "EX"}));
    EXPECT_TRUE(f.traseiro);
    EXPECT_FALSE(f.pontaAgulha);
    EXPECT_TRUE(f.dianteiro);
    EXPECT_EQ(l.options->output, QStringLiteral("out.pdf"));
}

TEST(BatchOptions, RangeEndsCompleteEachOther) {
    // One end of a range is enough, and the other takes the same day. --from 05/03/2024 also sets
    // the end to 05/03/2024 and not to today, and --slaughter-to 02/02/2024 alone switches the
    // slaughter filter on and sets its start.
    ParsedBatchOptions l = le({"--from", "05/03/2024", "--slaughter-to", "02/02/2024"});
    ASSERT_TRUE(l.options) << l.error.toStdString();
    FiltroRastreabilidade f = l.options->filter(kHoje);
    EXPECT_EQ(f.dataFim, QDate(2024, 3, 5));
    EXPECT_TRUE(f.filtrarDataAbate);
    EXPECT_EQ(f.dataAbateInicio, QDate(2024, 2, 2));

    // Choosing no piece at all is accepted when said with "none", unlike an unknown name, which is
    // refused further down.
    l = le({"--all-production-dates", "--pieces", "none"});
    ASSERT_TRUE(l.options) << l.error.toStdString();
    f = l.options->filter(kHoje);
    EXPECT_FALSE(f.filtrarDataProducao);
    EXPECT_FALSE(f.traseiro || f.pontaAgulha || f.dianteiro);
}

// One refused command line. The message is searched for within the error, so a row can quote just
// the part that matters to it.
struct CasoErro {
    const char* nome;
    QStringList args;
    QString mensagem;  // part of the message the user sees
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoErro. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CasoErro& caso, std::ostream* os) {
    *os << caso.nome;
}

TEST(BatchOptions, TracesTakeTheirOrderOrTheirSlaughterRange) {
    // The blanks around the order number are dropped. --line is accepted beside a trace, while
    // other report filters such as --orders are refused in the table below.
    const ParsedBatchOptions origem = le({"--trace-order", " 100031 ", "--line", "2"});
    ASSERT_TRUE(origem.options) << origem.error.toStdString();
    EXPECT_EQ(origem.options->traceOrder, 100031);
    EXPECT_EQ(origem.options->line, 2);
    EXPECT_FALSE(origem.options->recall);
    // A recall given just the start of its slaughter range ends on that same day. The Xlsx format
    // comes from the extension of r.xlsx, since no --format is given.
    const ParsedBatchOptions recolhimento =
        le({"--recall", "--slaughter-from", "16/12/2026", "--sif", "4507", "-o", "r.xlsx"});
    ASSERT_TRUE(recolhimento.options) << recolhimento.error.toStdString();
    EXPECT_TRUE(recolhimento.options->recall);
    EXPECT_EQ(recolhimento.options->slaughterFrom, QDate(2026, 12, 16));
    EXPECT_EQ(recolhimento.options->slaughterTo, QDate(2026, 12, 16));
    EXPECT_EQ(recolhimento.options->sif, QStringLiteral("4507"));
    EXPECT_EQ(recolhimento.options->format, table::ExportFormat::Xlsx);
}

class OpcoesInvalidas : public ::testing::TestWithParam<CasoErro> {};

// Both halves matter: no options may come back along with the error, and the error must be the one
// meant for the case, not another that happens to refuse the same arguments.
TEST_P(OpcoesInvalidas, AreRefusedWithAClearMessage) {
    const ParsedBatchOptions l = le(GetParam().args);
    EXPECT_FALSE(l.options);
    EXPECT_TRUE(l.error.contains(GetParam().mensagem)) << l.error.toStdString();
}

// The last argument turns nome into the test's name, so names must be unique and made of letters
// and digits, without spaces or hyphens. Among the rows, 2147483648 is one more than the largest
// signed 32-bit number, 2147483647, and so marks the first order number refused for its size.
INSTANTIATE_TEST_SUITE_P(
    Errors, OpcoesInvalidas,
    ::testing::Values(
        CasoErro{"badDate", {"--from", "32/01/2024"}, "\"32/01/2024\" não é uma data"},
        CasoErro{"isoDate", {"--to", "2024-03-05"}, "dd/mm/aaaa"},
        CasoErro{"invertedRange",
                 {"--from", "06/03/2024", "--to", "05/03/2024"},
                 "o período de produção termina (05/03/2024) antes de começar (06/03/2024)"},
        CasoErro{"invertedSlaughter",
                 {"--slaughter-from", "03/02/2024", "--slaughter-to", "01/02/2024"},
                 "o período de abate termina"},
        CasoErro{"lineNotANumber", {"--line", "abc"}, "--line: \"abc\" não é"},
        CasoErro{"negativeLine", {"--line", "-1"}, "--line"},
        CasoErro{"unknownPiece", {"--pieces", "costela"}, "tipo de peça desconhecido \"costela\""},
        CasoErro{"datesAndAllDates",
                 {"--all-production-dates", "--from", "01/03/2024"},
                 "não combina com --from"},
        CasoErro{"companyNotANumber", {"--company", "x"}, "--company"},
        CasoErro{"emptyOutput", {"--output", " "}, "--output"},
        CasoErro{"unknownFormat", {"--format", "ods"}, "--format: \"ods\" não é pdf, xlsx nem csv"},
        CasoErro{"unknownOption", {"--colour"}, "colour"},
        CasoErro{"stray", {"extra"}, "argumento inesperado \"extra\""},
        CasoErro{"orderNotANumber",
                 {"--orders", "100001,abc"},
                 "--orders: a ordem de produção \"abc\" (em \"100001,abc\") não é um número"},
        CasoErro{"orderInjection",
                 {"--orders", "1' OR '1'='1"},
                 "--orders: a ordem de produção \"1'\" (em \"1' OR '1'='1\") não é um número"},
        CasoErro{"orderAlone", {"--orders", "12x"}, "a ordem de produção \"12x\" não é um número"},
        CasoErro{"orderBeyond32Bits", {"--orders", "2147483648"}, "\"2147483648\" não é um número"},
        CasoErro{"orderDecimal", {"--orders", "100001.5"}, "\"100001.5\" não é um número"},
        // Traces: a trace's own options, never a report filter, and never input the server
        // would have to refuse.
        CasoErro{"traceNotAnOrder",
                 {"--trace-order", "1' OR 1=1"},
                 "--trace-order: \"1' OR 1=1\" não é um número de ordem de produção"},
        CasoErro{"traceZero", {"--trace-order", "0"}, "não é um número de ordem de produção"},
        CasoErro{"traceAndRecall",
                 {"--trace-order", "5", "--recall", "--slaughter-from", "01/02/2024"},
                 "são pedidos diferentes"},
        CasoErro{"traceWithReportFilter",
                 {"--trace-order", "5", "--orders", "7"},
                 "--orders não vale num rastreio"},
        CasoErro{"traceWithSlaughterRange",
                 {"--trace-order", "5", "--slaughter-from", "01/02/2024"},
                 "valem com --recall, não com --trace-order"},
        CasoErro{"recallWithoutRange", {"--recall"}, "--recall precisa do período de abate"},
        CasoErro{"recallWithProductionDates",
                 {"--recall", "--slaughter-from", "01/02/2024", "--from", "01/02/2024"},
                 "--from não vale num rastreio"},
        CasoErro{"sifWithoutRecall", {"--sif", "4507"}, "--sif só vale com --recall"},
        CasoErro{"sifNotANumber",
                 {"--recall", "--slaughter-from", "01/02/2024", "--sif", "45'07"},
                 "--sif: \"45'07\" não é um número de SIF"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// An explicit --format wins over the extension of the output, as with "--format pdf -o r.xlsx",
// which gives a PDF named r.xlsx. Without --format the extension decides, and one that is not
// known, such as .txt, falls back to PDF.
TEST(BatchOptions, TheFormatComesFromTheOptionOrTheExtension) {
    struct Caso {
        QStringList args;
        table::ExportFormat formato;
        QString arquivo;
    };
    using table::ExportFormat;
    // Upper and lower case are equal in both the option and the extension, but the file name given
    // is kept as typed: mes.CSV stays mes.CSV. Where no output is named, the default name takes
    // the extension of the format.
    const Caso casos[] = {
        {{}, ExportFormat::Pdf, "desossa-report.pdf"},
        {{"-o", "mes.xlsx"}, ExportFormat::Xlsx, "mes.xlsx"},
        {{"-o", "mes.CSV"}, ExportFormat::Csv, "mes.CSV"},
        {{"-o", "mes.txt"}, ExportFormat::Pdf, "mes.txt"},
        {{"--format", "xlsx"}, ExportFormat::Xlsx, "desossa-report.xlsx"},
        {{"--format", "CSV"}, ExportFormat::Csv, "desossa-report.csv"},
        {{"--format", "csv", "-o", "linhas.txt"}, ExportFormat::Csv, "linhas.txt"},
        {{"--format", "pdf", "-o", "r.xlsx"}, ExportFormat::Pdf, "r.xlsx"},
    };
    for (const Caso& caso : casos) {
        // Puts the arguments into the failure message, since the cases share one loop and the line
        // number alone would not tell them apart.
        SCOPED_TRACE(caso.args.join(u' ').toStdString());
        const ParsedBatchOptions l = le(caso.args);
        ASSERT_TRUE(l.options) << l.error.toStdString();
        EXPECT_EQ(l.options->format, caso.formato);
        EXPECT_EQ(l.options->output, caso.arquivo);
    }
}

TEST(BatchOptions, ConnectionIsRequired) {
    // Clears the variable so that nothing in the environment of the test run can stand in for the
    // missing option. The parser is called directly because le() would add --connection. The
    // variable stays unset for the tests that follow in this process.
    qunsetenv("DESOSSA_CONNECTION_FILE");
    const ParsedBatchOptions l = parseBatchOptions({QStringLiteral("desossa-batch")});
    EXPECT_FALSE(l.options);
    EXPECT_TRUE(l.error.contains(QStringLiteral("--connection"))) << l.error.toStdString();
}

TEST(BatchOptions, HelpIsNoError) {
    // Help comes back through its own flag and text, so a caller can tell it from a refused
    // command line.
    const ParsedBatchOptions l = le({"--help"});
    EXPECT_TRUE(l.help);
    EXPECT_TRUE(l.helpText.contains(QStringLiteral("--slaughter-from")));
    EXPECT_TRUE(l.helpText.contains(QStringLiteral("--format <pdf|xlsx|csv>")));
}

}  // namespace
}  // namespace desossa

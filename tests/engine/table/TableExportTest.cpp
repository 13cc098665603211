/*
 * Exports small in-memory tables to XLSX and CSV and reads the files back to check what a
 * spreadsheet would find: values, types, formats, quoting, charts and page breaks. Most tests
 * follow one path: RowTable sources are described by TableSheets, written by exportXlsx() or
 * exportCsv() into a temporary folder, then read by the helpers of ExportReaders.h. The failure
 * tests drive the same exports into bad paths, cancels, failing sources and a departed reader.
 * They check the error raised and that the folder holds no leftovers.
 */
#include "engine/core/ModuleError.h"
#include "engine/core/Progress.h"
#include "engine/report/RowTable.h"
#include "engine/table/CellValue.h"
#include "engine/table/CsvWriter.h"
#include "engine/table/ExportReaders.h"
#include "engine/table/ReportExport.h"
#include "engine/table/SummarySheet.h"
#include "engine/table/XlsxWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <utility>

using namespace desossa;
using namespace desossa::table;
using desossa::test::RowTable;
using namespace desossa::test;

namespace {

struct Rows {
    // The values are picked for their edges: a semicolon, quotes and a line break inside texts, a
    // text that looks like a formula, typed and untyped nulls, a double in a whole-number column
    // and a number that arrives as text.
    RowTable producao{
        {"DATA", "PRODUTO", "DESCRICAO", "PESO", "PECAS"},
        {{QDateTime(QDate(2026, 12, 15), QTime(0, 0)), 1001, "Picanha; maturada", 1234.5, 3},
         {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), 1002.0, "Acém \"especial\"\ncorte 2", -0.25,
          1200},
         {QVariant(QMetaType(QMetaType::QDateTime)), QVariant(), "=SOMA(A1)",
          QVariant(QMetaType(QMetaType::Double)), QString("12")}}};
    RowTable entradas{{"TIPO", "PESO"}, {{"Traseiro", 10.0}, {"Dianteiro", 20.125}}};

    // The sheets point at this object's tables without owning them, so a Rows object has to
    // outlive the list it returns.
    TableSheets sheets() const {
        return {{"Produção",
                 &producao,
                 {{"DATA", "Data Produção", ColumnKind::Date, "dd/mm/yyyy"},
                  {"PRODUTO", "Produto", ColumnKind::Number, "0"},
                  {"DESCRICAO", "Descrição", ColumnKind::Text, {}},
                  {"PESO", "Peso", ColumnKind::Number, "#,0.000;-#,0.000"},
                  {"PECAS", "Peças", ColumnKind::Number, "#,0;-#,0"}}},
                {"Entradas",
                 &entradas,
                 {{"TIPO", "Tipo", ColumnKind::Text, {}},
                  {"PESO", "Peso", ColumnKind::Number, "#,0.000;-#,0.000"}}}};
    }
};

// A source whose reading fails part-way, as a lost connection would.
class FailingRows : public RowTable {
public:
    FailingRows() : RowTable({"N"}, {}) {
        // 10,000 rows against a failure at row 6000: the export has read a good part of the table
        // before the source gives way.
        for (int i = 0; i < 10000; ++i) append({i});
    }
    QVariant value(int row, int field) const override {
        // Fails for any field of that row; the rows before it read normally.
        if (row == 6000) throw ModuleError(QStringLiteral("leitura interrompida"));
        return RowTable::value(row, field);
    }
};

struct StopAt : Progress {
    qint64 at;
    explicit StopAt(qint64 stop) : at(stop) {}
    // Answering false asks the export to stop. With `at` = 4096, reports up to 4095 let it go on.
    bool advance(qint64 done, qint64) override { return done < at; }
};

QStringList filesIn(const QTemporaryDir& dir) {
    // Hidden files are listed too, so that a temporary file with a leading dot would also be
    // noticed.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// The process's open files: a writer's temporary files are deleted when opened, so one left
// open keeps its disk space until the program ends.
qsizetype openFiles() {
    // The entries are links, and that of a deleted file points nowhere; QDir::System is what
    // includes such broken links. The count has meaning only when compared with an earlier one.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

}  // namespace

// One export of both tables, read back cell by cell. Row 0 of the result is the header, so data
// row n of the source is found at n + 1.
TEST(XlsxExport, CellsTypesFormatsHeaderAndFilters) {
    Rows rows;
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.xlsx");
    exportXlsx(rows.sheets(), path);
    const QJsonArray book = readWorkbook(path);
    ASSERT_EQ(book.size(), 2);

    const QJsonObject producao = book[0].toObject();
    EXPECT_EQ(producao["name"].toString(), QStringLiteral("Produção"));
    // Freezing at A2 keeps row 1, the header, in view.
    EXPECT_EQ(producao["freeze"].toString(), "A2");
    // Five columns, and the header plus three data rows.
    EXPECT_EQ(producao["filter"].toString(), "A1:E4");
    const QJsonArray cells = producao["rows"].toArray();
    ASSERT_EQ(cells.size(), 4);
    // Gives one cell as the reader's [value, type, number format, bold], which is what the indexes
    // 0 to 3 below refer to.
    const auto cell = [&](int row, int column) { return cells[row].toArray()[column].toArray(); };
    // Header: the captions, bold.
    const QStringList captions{"Data Produção", "Produto", "Descrição", "Peso", "Peças"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cell(0, c)[0].toString(), captions[c]);
        EXPECT_TRUE(cell(0, c)[3].toBool());
    }
    // Dates as dates, numbers as numbers, each with the report's format.
    EXPECT_EQ(cell(1, 0)[0].toString(), "2026-12-15T00:00:00");
    EXPECT_EQ(cell(1, 0)[1].toString(), "d");
    EXPECT_EQ(cell(1, 0)[2].toString(), "dd/mm/yyyy");
    EXPECT_EQ(cell(1, 1)[0].toDouble(), 1001);
    EXPECT_EQ(cell(1, 1)[1].toString(), "n");
    EXPECT_EQ(cell(1, 3)[0].toDouble(), 1234.5);
    // The report's "#,0.000" asks for grouping with a comma alone; a spreadsheet needs the ##
    // placeholders as well.
    EXPECT_EQ(cell(1, 3)[2].toString(), "#,##0.000;-#,##0.000");
    EXPECT_EQ(cell(2, 3)[0].toDouble(), -0.25);
    EXPECT_EQ(cell(2, 4)[2].toString(), "#,##0;-#,##0");
    EXPECT_FALSE(cell(1, 3)[3].toBool());
    // Texts whole, accents, quotes and line breaks included; a formula-like text stays text.
    EXPECT_EQ(cell(1, 2)[0].toString(), "Picanha; maturada");
    EXPECT_EQ(cell(2, 2)[0].toString(), "Acém \"especial\"\ncorte 2");
    EXPECT_EQ(cell(3, 2)[0].toString(), "=SOMA(A1)");
    // openpyxl gives type "s" to a string and "f" to a formula, so this is what tells the two
    // apart: the value alone would read the same.
    EXPECT_EQ(cell(3, 2)[1].toString(), "s");
    // Nulls are empty cells; numeric text in a number column is a number.
    EXPECT_TRUE(cell(3, 0)[0].isNull());
    EXPECT_TRUE(cell(3, 3)[0].isNull());
    // The source holds this 12 as a QString; the column's kind decides how it is written.
    EXPECT_EQ(cell(3, 4)[0].toDouble(), 12);
    EXPECT_EQ(cell(3, 4)[1].toString(), "n");

    const QJsonObject entradas = book[1].toObject();
    EXPECT_EQ(entradas["name"].toString(), "Entradas");
    EXPECT_EQ(entradas["filter"].toString(), "A1:B3");
    EXPECT_EQ(entradas["rows"].toArray()[2].toArray()[1].toArray()[0].toDouble(), 20.125);
}

// A summary sheet before the sheets of rows: two tables with a chart each and one table without
// rows, whose chart is left out.
struct Summary {
    const QString peso = QStringLiteral("#,0.000;-#,0.000");
    // The members follow the order title, lines, tables, charts. A chart names its table by index,
    // then the category column and the value columns, also from 0: {2, 0, {1}} takes "Por destino"
    // with "Destino" as categories and "Peso" as values.
    SummarySheet sheet{"Resumo do mês",
                       {"Linha: 1", "", "Emissão: 15/12/2026 09:30"},
                       {{"Por dia",
                         {{"Data", ColumnKind::Date, "dd/mm/yyyy"},
                          {"Peso", ColumnKind::Number, peso},
                          {"Peças", ColumnKind::Number, "#,0;-#,0"}},
                         {{QDate(2026, 12, 14), 1234.5, 3},
                          {QDate(2026, 12, 15), 10.25, 1200},
                          {QDate(2026, 12, 16), 0.0, 0}},
                         {"Total", 1244.75, 1203}},
                        {"Sem linhas", {{"Tipo"}, {"Peso", ColumnKind::Number, peso}}, {}},
                        {"Por destino",
                         {{"Destino"},
                          {"Peso", ColumnKind::Number, peso},
                          {"% do peso", ColumnKind::Number, "0.0%"}},
                         {{"MI", 900.0, 0.75}, {"EX", 300.0, 0.25}},
                         {"Total", 1200.0, 1.0}}},
                       {{ChartKind::Column, "Peso por dia", 0, 0, {1}},
                        {ChartKind::Column, "Nada", 1, 0, {1}},
                        {ChartKind::Pie, "Participação", 2, 0, {1}}}};

    // The rows' sheets after a summary named with characters a tab cannot hold.
    TableSheets sheets(const Rows& rows) const {
        // Takes the same lifetime rule as Rows::sheets(): the list points into `rows`.
        TableSheets all = rows.sheets();
        // A summary has no row source, hence the null pointer; its content comes from the
        // function. The lambda holds a copy of the sheet, so the list does not depend on this
        // Summary staying alive.
        all.insert(all.begin(), TableSheet{"Resumo: mês", nullptr, {}, [s = sheet] { return s; }});
        return all;
    }
};

// Checks the layout by fixed row numbers, so a change in the spacing between blocks moves most of
// the expectations below.
TEST(XlsxSummary, TablesWithChartsBesideThemThenTheRows) {
    Rows rows;
    const Summary summary;
    QTemporaryDir dir;
    const QString path = dir.filePath("resumo.xlsx");
    exportXlsx(summary.sheets(rows), path);

    const QJsonArray book = readWorkbook(path);
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[1].toObject()["name"].toString(), QStringLiteral("Produção"));
    EXPECT_EQ(book[2].toObject()["name"].toString(), QStringLiteral("Entradas"));
    const QJsonObject first = book[0].toObject();
    // The colon, which a tab name may not contain, becomes an underscore. The chart formulas
    // further down must use this changed name too.
    EXPECT_EQ(first["name"].toString(), QStringLiteral("Resumo_ mês"));
    const QJsonArray cells = first["rows"].toArray();
    // Rows 0 to 28: the last table starts at 24 with its title, then heading, two rows and the
    // total. Its chart reaches further down but adds no cells.
    ASSERT_EQ(cells.size(), 29);
    const auto cell = [&](int row, int column) { return cells[row].toArray()[column].toArray(); };
    const auto text = [&](int row, int column) { return cell(row, column)[0].toString(); };

    // Title and lines, then each table: title, bold heading, rows, bold total. A table's chart is
    // 15 rows high, so the next table starts below it.
    EXPECT_EQ(text(0, 0), QStringLiteral("Resumo do mês"));
    EXPECT_TRUE(cell(0, 0)[3].toBool());
    EXPECT_EQ(text(1, 0), QStringLiteral("Linha: 1"));
    EXPECT_TRUE(cell(2, 0)[0].isNull());
    EXPECT_EQ(text(3, 0), QStringLiteral("Emissão: 15/12/2026 09:30"));
    struct Title {
        int row;
        QString text;
    };
    for (const Title& t :
         {Title{5, "Por dia"}, Title{21, "Sem linhas"}, Title{24, "Por destino"}}) {
        EXPECT_EQ(text(t.row, 0), t.text);
        EXPECT_TRUE(cell(t.row, 0)[3].toBool());
        EXPECT_TRUE(cell(t.row + 1, 0)[3].toBool()) << "heading";
    }
    EXPECT_EQ(text(6, 2), QStringLiteral("Peças"));
    EXPECT_EQ(cell(7, 0)[0].toString(), "2026-12-14T00:00:00");
    EXPECT_EQ(cell(7, 0)[1].toString(), "d");
    EXPECT_EQ(cell(7, 0)[2].toString(), "dd/mm/yyyy");
    EXPECT_EQ(cell(8, 1)[0].toDouble(), 10.25);
    EXPECT_EQ(cell(8, 1)[2].toString(), "#,##0.000;-#,##0.000");
    EXPECT_EQ(cell(8, 2)[0].toDouble(), 1200);
    EXPECT_EQ(cell(8, 2)[2].toString(), "#,##0;-#,##0");
    EXPECT_FALSE(cell(8, 1)[3].toBool());
    EXPECT_EQ(text(10, 0), QStringLiteral("Total"));
    EXPECT_EQ(cell(10, 1)[0].toDouble(), 1244.75);
    EXPECT_TRUE(cell(10, 1)[3].toBool());
    EXPECT_EQ(cell(10, 1)[2].toString(), "#,##0.000;-#,##0.000");
    EXPECT_EQ(text(23, 0), QString());  // a table without rows: heading only
    EXPECT_EQ(text(26, 0), QStringLiteral("MI"));
    EXPECT_EQ(cell(27, 2)[0].toDouble(), 0.25);
    EXPECT_EQ(cell(27, 2)[2].toString(), "0.0%");
    // The stored value is the fraction; the format turns 1.0 into 100.0%.
    EXPECT_EQ(cell(28, 2)[0].toDouble(), 1.0);

    // Two charts, over the cells of their tables, right of the widest table.
    const QJsonArray charts = readCharts(path);
    // Three charts were asked for; the one over "Sem linhas" has no points to show.
    ASSERT_EQ(charts.size(), 2);
    struct Expected {
        QString kind, title, name, categories, values;
        int row;
    };
    // Formulas count rows from 1 while the reader's cells count from 0: heading row 6 is $B$7, and
    // data rows 7 to 9 are $8 to $10. The name is quoted because it contains a space. The column
    // chart takes its categories from E, the pie straight from its own column A.
    const Expected expected[] = {{"col", "Peso por dia", "'Resumo_ mês'!$B$7",
                                  "'Resumo_ mês'!$E$8:$E$10", "'Resumo_ mês'!$B$8:$B$10", 5},
                                 {"pie", "Participação", "'Resumo_ mês'!$B$26",
                                  "'Resumo_ mês'!$A$27:$A$28", "'Resumo_ mês'!$B$27:$B$28", 24}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject chart = charts[i].toObject();
        const Expected& e = expected[i];
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(chart["kind"].toString(), e.kind);
        EXPECT_EQ(chart["title"].toString(), e.title);
        const QJsonArray series = chart["series"].toArray();
        ASSERT_EQ(series.size(), 1);
        EXPECT_EQ(series[0].toObject()["name"].toString(), e.name);
        EXPECT_EQ(series[0].toObject()["categories"].toString(), e.categories);
        EXPECT_EQ(series[0].toObject()["values"].toString(), e.values);
        const QJsonArray anchor = chart["anchor"].toArray();
        ASSERT_EQ(anchor.size(), 4);
        // Column 5 is F: the widest table takes A to C, and E holds the date labels.
        EXPECT_EQ(anchor[0].toInt(), 5);
        EXPECT_EQ(anchor[1].toInt(), e.row);
    }
    // The chart must end above row 21, where the next table's title stands.
    EXPECT_LT(charts[0].toObject()["anchor"].toArray()[3].toInt(), 21);
    // The dates label their chart as text, from a hidden column: a date axis of one day would
    // label it with the first of January.
    EXPECT_EQ(text(7, 4), QStringLiteral("14/12/2026"));
    EXPECT_EQ(text(9, 4), QStringLiteral("16/12/2026"));
}

// Where the charts fall on the printed pages: the print scale, the manual row breaks and each
// chart's rows, read back with openpyxl.
const char* const kReadPages = R"py(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
hidden = [k for k, d in sheet.column_dimensions.items() if d.hidden]
charts = [[c.anchor._from.row, c.anchor.to.row] for c in sheet._charts]
print(json.dumps([{'scale': sheet.page_setup.scale, 'fit': sheet.sheet_properties.pageSetUpPr.fitToPage
                  if sheet.sheet_properties.pageSetUpPr else False,
                  'breaks': [b.id for b in sheet.row_breaks.brk], 'hidden': hidden,
                  'charts': charts}]))
)py";

// Works out the printed pages from the scale and breaks found in the file, then checks that each
// chart lies within one of them.
TEST(XlsxSummary, NoChartCrossesAPageBreakWhenPrinted) {
    // Eight tables of a week each, with a chart each: the charts outgrow any page's height.
    SummarySheet sheet{"Resumo", {"Linha: 1"}, {}, {}};
    // Each table needs 10 rows (title, heading, seven days, total), fewer than the 15 of its
    // chart, so the charts set the height of the sheet.
    for (int t = 0; t < 8; ++t) {
        SummaryTable table{QStringLiteral("Semana %1").arg(t + 1),
                           {{"Data", ColumnKind::Date, "dd/mm/yyyy"},
                            {"Peso (kg)", ColumnKind::Number, "#,0.000;-#,0.000"}},
                           {},
                           {"Total", 7.0}};
        for (int d = 0; d < 7; ++d)
            table.rows.push_back({QDate(2026, 1, 1).addDays(7 * t + d), 1.0});
        sheet.tables.push_back(table);
        sheet.charts.push_back({ChartKind::Column, QStringLiteral("Peso %1").arg(t), t, 0, {1}});
    }
    // The lambda copies the finished sheet, so this line has to come after the loop that fills it.
    TableSheets sheets{TableSheet{"Resumo", nullptr, {}, [sheet] { return sheet; }}};
    QTemporaryDir dir;
    const QString path = dir.filePath("paginas.xlsx");
    exportXlsx(sheets, path);
    const QJsonArray leitura = runReader(kReadPages, path);
    ASSERT_EQ(leitura.size(), 1);
    const QJsonObject pages = leitura[0].toObject();
    // A scale of its own: the programs drop manual breaks on a sheet fitted to the page.
    EXPECT_FALSE(pages["fit"].toBool());
    const int scale = pages["scale"].isNull() ? 100 : pages["scale"].toInt();  // 100: unwritten
    ASSERT_GE(scale, 10);
    ASSERT_LE(scale, 100);
    // One hidden column serves all eight charts, not one for each.
    EXPECT_EQ(pages["hidden"].toArray().size(), 1);
    // Rows of 20 px in the body of an A4 landscape page inside the default margins.
    const int perPage = int((210.0 / 25.4 - 1.5) * 96.0 / (20.0 * scale / 100.0));
    std::vector<int> starts{0};
    // A break's id is the 1-based row above it, which is also the 0-based index of the first row
    // below it: id 35 starts a page at row 35 as counted here.
    for (const QJsonValue& b : pages["breaks"].toArray()) starts.push_back(b.toInt());
    ASSERT_GT(starts.size(), 1u) << "the charts fit on one page: the test shows nothing";
    const QJsonArray charts = pages["charts"].toArray();
    ASSERT_EQ(charts.size(), 8);
    for (const QJsonValue& c : charts) {
        const int from = c.toArray()[0].toInt();
        const int to = c.toArray()[1].toInt();
        // The page the chart starts on, manual breaks and natural ones alike.
        int top = 0;
        // Takes the last manual start at or above the chart, which relies on the breaks being
        // listed in ascending order. The loop after it adds the natural breaks: with 32 rows to a
        // page and a start at 0, a chart from row 40 belongs to the page starting at 32.
        for (const int start : starts)
            if (start <= from) top = start;
        while (from >= top + perPage) top += perPage;
        EXPECT_LT(to, top + perPage) << "chart at rows " << from << "-" << to;
        // A break exactly at the chart's first row is fine, since the chart then opens the page;
        // one further down would cut it.
        for (const int start : starts) EXPECT_FALSE(from < start && start <= to);
    }
}

TEST(XlsxSummary, AChartOverNoColumnIsAnErrorAndNoFile) {
    Rows rows;
    Summary summary;
    // Table 2 has columns 0 to 2, so value column 3 is one past the end.
    summary.sheet.charts.push_back({ChartKind::Pie, "Fora", 2, 0, {3}});
    QTemporaryDir dir;
    EXPECT_THROW(exportXlsx(summary.sheets(rows), dir.filePath("resumo.xlsx")), ModuleError);
    // The failure must leave neither a partial workbook nor a temporary file in the folder.
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

// A numeric locale with a decimal comma, as the users' own, made in `dir` (localedef; only its
// numbers are defined). Null when this machine cannot make one.
locale_t decimalCommaLocale(const QTemporaryDir& dir) {
    QFile source(dir.filePath("virgula.src"));
    if (!source.open(QIODevice::WriteOnly)) return locale_t(nullptr);
    source.write(
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    source.close();
    QProcess make;
    // The source defines LC_NUMERIC alone, and localedef warns about the categories it does not
    // find; -c makes it write the locale in spite of warnings.
    make.start("localedef",
               {"-c", "-i", source.fileName(), "-f", "ANSI_X3.4-1968", dir.filePath("virgula")});
    make.waitForFinished(60000);
    // glibc looks for locales in LOCPATH, so it must be set before newlocale(). It is removed
    // straight after, to keep later lookups in this process out of the temporary folder.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    // Only the numeric category is taken from the new locale; with a null base the others stay as
    // in "C". If localedef produced nothing, the result is null.
    const locale_t made = newlocale(LC_NUMERIC_MASK, "virgula", locale_t(nullptr));
    qunsetenv("LOCPATH");
    return made;
}

// Numbers inside a workbook's XML need a decimal point whatever the user's locale; a cell written
// as 1234,5 would not read back as a number.
TEST(XlsxExport, NumbersAreWrittenAlikeUnderADecimalCommaLocale) {
    QTemporaryDir dir;
    const locale_t comma = decimalCommaLocale(dir);
    if (!comma) GTEST_SKIP() << "no decimal-comma locale could be made here";
    Rows rows;
    const QString path = dir.filePath("relatorio.xlsx");
    // uselocale() changes the calling thread only, so the rest of the process keeps its own
    // locale. The previous one is put back before `comma` is freed, as a locale in use must not be
    // freed.
    const locale_t previous = uselocale(comma);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    exportXlsx(rows.sheets(), path);
    uselocale(previous);
    freelocale(comma);
    // Checked after the locale is restored, because a failed ASSERT returns at once and would
    // leave the thread with the comma.
    ASSERT_STREQ(probe, "1,5");  // the thread did print with a comma

    const QJsonArray book = readWorkbook(path);
    ASSERT_EQ(book.size(), 2);
    const QJsonArray cells = book[0].toObject()["rows"].toArray();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[1].toArray()[3].toArray()[0].toDouble(), 1234.5);
    EXPECT_EQ(cells[2].toArray()[3].toArray()[0].toDouble(), -0.25);
    EXPECT_EQ(cells[1].toArray()[0].toArray()[0].toString(), "2026-12-15T00:00:00");
    EXPECT_EQ(book[1].toObject()["rows"].toArray()[2].toArray()[1].toArray()[0].toDouble(), 20.125);
}

TEST(XlsxExport, AnEmptyTableStillHasItsHeader) {
    RowTable empty({"A"}, {});
    QTemporaryDir dir;
    // The source has no rows, so the single row read back must come from the column descriptions.
    exportXlsx({{"Vazia", &empty, {{"A", "Coluna A", ColumnKind::Number, "#,0"}}}},
               dir.filePath("vazia.xlsx"));
    const QJsonArray book = readWorkbook(dir.filePath("vazia.xlsx"));
    ASSERT_EQ(book.size(), 1);
    const QJsonArray rows = book[0].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[0].toString(), "Coluna A");
}

TEST(CsvExport, AsBrazilianSpreadsheetsReadIt) {
    Rows rows;
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.csv");
    // A CSV file holds one table, so just the first sheet is written.
    exportCsv(rows.sheets().front(), path);
    const QByteArray bytes = exportedBytes(path);
    // The UTF-8 byte order mark, by which spreadsheets recognise the encoding; without it the
    // accents may be misread. The three bytes are cut off before parsing below.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<QStringList> csv = parseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[0], (QStringList{"Data Produção", "Produto", "Descrição", "Peso", "Peças"}));
    // 1234.5 under "#,0.000" becomes 1234,500: the decimals come from the report's format, with a
    // decimal comma and no thousands separator. The 1200 of the next row likewise has no dot.
    EXPECT_EQ(csv[1], (QStringList{"15/12/2026", "1001", "Picanha; maturada", "1234,500", "3"}));
    EXPECT_EQ(csv[2],
              (QStringList{"14/12/2026", "1002", "Acém \"especial\"\ncorte 2", "-0,250", "1200"}));
    // Nulls become empty fields. The apostrophe before the equals sign makes a spreadsheet take
    // the text as text and not run it as a formula.
    EXPECT_EQ(csv[3], (QStringList{"", "", "'=SOMA(A1)", "", "12"}));
    // The raw line shows the quoting a spreadsheet expects.
    EXPECT_TRUE(bytes.contains("\"Acém \"\"especial\"\"\ncorte 2\""));
}

TEST(CsvExport, FieldQuoting) {
    struct Case {
        QString text;
        bool isText;
        QString expected;
    };
    // Two separate rules are at work. Separators, quotes, line breaks and a leading space call for
    // quoting. An apostrophe goes before texts that a spreadsheet would evaluate, which is why
    // `isText` matters: the text "-5" gets one, the number "-5,000" does not, and a lone "-" is
    // left as it is.
    const Case cases[] = {
        {"simples", true, "simples"},
        {"a;b", true, "\"a;b\""},
        {"diz \"oi\"", true, "\"diz \"\"oi\"\"\""},
        {"linha\nnova", true, "\"linha\nnova\""},
        {" espaço", true, "\" espaço\""},
        {"=1+1", true, "'=1+1"},
        {"+55", true, "'+55"},
        {"@x", true, "'@x"},
        {"-", true, "-"},
        {"-5", true, "'-5"},
        {"-5,000", false, "-5,000"},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.text, c.isText), c.expected) << c.text.toStdString();
}

TEST(TableFormats, ReportFormatsInSpreadsheetNotation) {
    // Minutes are "nn" in the report's notation and "mm" in a spreadsheet's. The comma inside
    // quotes is literal text and must not be taken for a grouping mark.
    const std::pair<QString, QString> toSpreadsheet[] = {
        {"#,0;-#,0", "#,##0;-#,##0"},
        {"#,0.000;-#,0.000", "#,##0.000;-#,##0.000"},
        {"#,00.0", "#,##00.0"},
        {"0", "0"},
        {"dd/mm/yyyy", "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm"},
        {"#,0 'kg, líq.'", "#,##0 'kg, líq.'"},
        {"", ""},
    };
    for (const auto& [report, spreadsheet] : toSpreadsheet)
        EXPECT_EQ(spreadsheetFormat(report), spreadsheet) << report.toStdString();
    // The same formats without the grouping comma, as in the CSV numbers; quoted text again keeps
    // its own.
    const std::pair<QString, QString> ungrouped[] = {
        {"#,0;-#,0", "#0;-#0"},
        {"#,0.000;-#,0.000", "#0.000;-#0.000"},
        {"0 'a,b'", "0 'a,b'"},
    };
    for (const auto& [report, plain] : ungrouped) EXPECT_EQ(ungroupedFormat(report), plain);
}

TEST(TableFormats, FormatByNameOrExtension) {
    // Upper and lower case count alike, and an unknown or absent extension gives no format instead
    // of a default.
    EXPECT_EQ(exportFormatOfPath("/tmp/r.XLSX"), ExportFormat::Xlsx);
    EXPECT_EQ(exportFormatOfPath("r.csv"), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOfPath("r.pdf"), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatOfPath("r.txt"), std::nullopt);
    EXPECT_EQ(exportFormatOfPath("sem-extensao"), std::nullopt);
    EXPECT_EQ(exportFormatNamed("Pdf"), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatNamed("ods"), std::nullopt);
}

TEST(TableExportFailures, AnUnwritablePathIsAClearMessage) {
    Rows rows;
    QTemporaryDir dir;
    // An ordinary file that one of the cases below uses as if it were a folder.
    QFile plain(dir.filePath("arquivo"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        QString path;
        QString says;
    };
    const Case cases[] = {{dir.filePath("falta/r"), "não existe"},
                          {dir.path(), "é uma pasta"},
                          {dir.filePath("arquivo/r"), "não é uma pasta"},
                          {" ", "Informe o nome do arquivo"}};
    for (const Case& c : cases) {
        for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
            SCOPED_TRACE(c.path.toStdString());
            // The blank path is kept blank, and the folder case passes the bare folder further
            // down, as an extension would turn it into the name of a new file.
            const QString path =
                c.path.trimmed().isEmpty() ? c.path : c.path + u'.' + extensionOf(format);
            try {
                if (format == ExportFormat::Xlsx)
                    exportXlsx(rows.sheets(), c.path == dir.path() ? c.path : path);
                else
                    exportCsv(rows.sheets().front(), c.path == dir.path() ? c.path : path);
                ADD_FAILURE() << "no error";
            } catch (const ModuleError& e) {
                EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
                if (!c.path.trimmed().isEmpty()) {
                    // c.path has no extension yet, so it is found within the longer path that the
                    // message quotes.
                    EXPECT_TRUE(e.message().contains(c.path)) << e.message().toStdString();
                }
            }
        }
    }
    // The test's own file is the only one left after all the failed attempts.
    EXPECT_EQ(filesIn(dir), QStringList{"arquivo"});
}

TEST(TableExportFailures, ACancelledOrFailedExportKeepsTheOldFile) {
    FailingRows failing;
    RowTable many({"N", "T"}, {});
    for (int i = 0; i < 10000; ++i) many.append({i, QString("linha %1").arg(i)});
    const TableSheets failingSheets{{"Falha", &failing, {{"N", "N", ColumnKind::Number, "0"}}}};
    const TableSheets manySheets{
        {"Linhas", &many, {{"N", "N", ColumnKind::Number, "0"}, {"T", "T", ColumnKind::Text, {}}}}};
    QTemporaryDir dir;
    // Taken before the first export, for comparison after both formats have gone through a cancel,
    // a failure and a full write.
    const qsizetype filesBefore = openFiles();
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
        SCOPED_TRACE(extensionOf(format).toStdString());
        const QString name = QStringLiteral("antigo.") + extensionOf(format);
        const QString path = dir.filePath(name);
        {
            // The inner block closes this file, and so writes its content out, before the export
            // starts.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("versão anterior");
        }
        const auto write = [&](const TableSheets& sheets, Progress* progress) {
            if (format == ExportFormat::Xlsx)
                exportXlsx(sheets, path, progress);
            else
                exportCsv(sheets.front(), path, progress);
        };
        StopAt stop(4096);
        // Stops once 4096 of the 10,000 rows are reported, in the middle of the table.
        EXPECT_THROW(write(manySheets, &stop), Cancelled);
        EXPECT_EQ(exportedBytes(path), QByteArray("versão anterior"));
        EXPECT_THROW(write(failingSheets, nullptr), ModuleError);
        EXPECT_EQ(exportedBytes(path), QByteArray("versão anterior"));
        // The file under its old name is the only one, so neither interrupted export left a
        // temporary file behind.
        EXPECT_EQ(filesIn(dir), QStringList{name});
        // Done whole, it replaces the old file.
        write(manySheets, nullptr);
        EXPECT_NE(exportedBytes(path), QByteArray("versão anterior"));
        EXPECT_EQ(filesIn(dir), QStringList{name});
        // Removed so that the next format finds an empty folder; otherwise its own listing would
        // show two names.
        QFile::remove(path);
    }
    EXPECT_EQ(openFiles(), filesBefore);
}

// A FIFO whose reader goes away part-way: the export fails with a message, and the process
// goes on (no SIGPIPE left to end it).
TEST(TableExportFailures, AReaderThatLeavesIsAnErrorNotTheEnd) {
    Rows rows;
    QTemporaryDir dir;
    const QString path = dir.filePath("canal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Leaves once the export has opened the FIFO and is about to write.
    struct ReaderLeaves : Progress {
        int reader = -1;
        bool advance(qint64, qint64) override {
            // exchange() leaves -1 behind, so later calls do not close the same number again,
            // which by then might belong to another file.
            if (reader >= 0) ::close(std::exchange(reader, -1));
            return true;
        }
    };
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
        SCOPED_TRACE(extensionOf(format).toStdString());
        ReaderLeaves progress;
        // The reading end is opened first because opening a FIFO for writing waits until there is
        // a reader. O_NONBLOCK lets this open return although no writer is there yet.
        progress.reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(progress.reader, 0);
        try {
            if (format == ExportFormat::Xlsx)
                exportXlsx(rows.sheets(), path, &progress);
            else
                exportCsv(rows.sheets().front(), path, &progress);
            ADD_FAILURE() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": o "
                                                  "programa que lia a saída parou de ler.")
                                       .arg(path));
        }
        sigset_t pending;
        // Writing to a pipe without a reader raises SIGPIPE. A signal held back by a mask would
        // stay pending and strike once the mask is lifted, so none may be left over.
        sigpending(&pending);
        EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
        // Shows that advance() was called, so the reader did leave during the export.
        EXPECT_EQ(progress.reader, -1);
    }
    // The FIFO itself is not listed, since filesIn() does not ask for special files; an ordinary
    // leftover would be.
    EXPECT_EQ(filesIn(dir), QStringList{});
}

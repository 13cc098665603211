#include "ReportFixture.h"
#include "RowTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace desossa::report;
using desossa::test::pageTexts;
using desossa::test::RowTable;
using desossa::test::textItem;

namespace {

// Page 100 x 120 mm, margins 10 mm, page header and footer 10 mm: body from 20 to 100 mm.
constexpr double kBodyTop = 20.0;

// A main report of groups whose header holds a sub-report "Entradas" on its own rows.
struct ReportWithEntries {
    RowTable mainRows;
    RowTable entries;
    Report report;
    Group* mainGroup = nullptr;
    Group* entryGroup = nullptr;
    SubReport* sub = nullptr;

    ReportWithEntries(QList<QVariantList> mainData, QList<QVariantList> entryData)
        : mainRows({"GRP", "NAME"}, std::move(mainData)),
          entries({"DESC", "TIPO", "TOTAL"}, std::move(entryData)) {
        report.name = "main";
        report.dataSource = &mainRows;
        report.page.paperSize = QSizeF(100, 120);
        report.page.margins = QMarginsF(10, 10, 10, 10);
        report.pageHeader.height = 10;
        report.pageHeader.addDataText("txtGroup", {0, 0, 30, 5}, "GRP");
        report.pageFooter.height = 10;
        Group& g = report.addGroup("group", "GRP");
        mainGroup = &g;
        g.header.height = 12;
        g.header.dynamic = true;
        g.header.addDataText("hdrGroup", {0, 0, 30, 5}, "GRP");
        sub = &g.header.addSubReport("sub", {5, 6, 75, 4});
        g.header.addLabel("lblBelow", {0, 10, 20, 2}, "Abaixo");
        report.detail.height = 5;
        report.detail.addDataText("txtName", {0, 0, 30, 5}, "NAME");

        Report& child = sub->report();
        child.dataSource = &entries;
        child.title.height = 5;
        child.title.addLabel("lblEntradas", {0, 0, 20, 5}, "Entradas");
        Group& e = child.addGroup("entryGroup", "DESC");
        entryGroup = &e;
        e.keepTogether = true;
        e.header.height = 4;
        e.header.addDataText("txtDesc", {0, 0, 30, 4}, "DESC");
        e.footer.height = 4;
        e.footer.addSumCalc("sumGroup", {40, 0, 20, 4}, "TOTAL", &e, {}, Alignment::Right,
                            "'g='#,0");
        child.detail.height = 4;
        child.detail.addDataText("txtTipo", {0, 0, 30, 4}, "TIPO");
        child.detail.addDataText("txtTotal", {40, 0, 20, 4}, "TOTAL", {}, Alignment::Right);
        child.summary.height = 4;
        child.summary.addSumCalc("sumAll", {40, 0, 20, 4}, "TOTAL", nullptr, {}, Alignment::Right,
                                 "'t='#,0");
    }
};

QList<QVariantList> entryRows(const QString& desc, int count, int first = 1) {
    QList<QVariantList> out;
    for (int i = 0; i < count; ++i)
        out.append({desc, QString("%1 %2").arg(desc).arg(first + i), 1});
    return out;
}

}  // namespace

TEST(ReportSubReport, StretchesItsBandAndShiftsWhatLiesBelow) {
    ReportWithEntries r({{"A", "main 1"}, {"A", "main 2"}},
                        {{"X", "t1", 1}, {"X", "t2", 2}, {"Y", "t3", 3}});
    ReportGenerator generator(r.report);
    ASSERT_EQ(generator.pageCount(), 1);
    const Page& page = *generator.page(0);
    EXPECT_EQ(pageTexts(page),
              QStringList({"A", "A", "Entradas", "X", "t1", "1", "t2", "2", "g=3", "Y", "t3", "3",
                           "g=3", "t=6", "Abaixo", "main 1", "main 2"}));
    // The sub-report starts at its place in the band, shifted right by its left edge.
    const PageItem& title = textItem(page, "Entradas");
    EXPECT_FLOAT_EQ(title.x, 10 + 5);
    EXPECT_FLOAT_EQ(title.y, kBodyTop + 6);
    EXPECT_FLOAT_EQ(textItem(page, "t1").y, kBodyTop + 6 + 5 + 4);
    // Content: title 5 + X (4 + 8 + 4) + Y (4 + 4 + 4) + summary 4 = 37 mm instead of 4.
    EXPECT_FLOAT_EQ(textItem(page, "t=6").y, kBodyTop + 6 + 33);
    EXPECT_FLOAT_EQ(textItem(page, "Abaixo").y, kBodyTop + 10 + 33);
    EXPECT_FLOAT_EQ(textItem(page, "main 1").y, kBodyTop + 12 + 33);
}

TEST(ReportSubReport, PrintsWholeEachTimeItsBandPrints) {
    ReportWithEntries r({{"A", "a"}, {"B", "b"}}, {{"X", "t1", 1}, {"X", "t2", 2}});
    r.mainGroup->newPage = true;
    ReportGenerator generator(r.report);
    ASSERT_EQ(generator.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList texts = pageTexts(*generator.page(i));
        EXPECT_EQ(texts.mid(2, 8),
                  QStringList({"Entradas", "X", "t1", "1", "t2", "2", "g=3", "t=3"}));
    }
}

TEST(ReportSubReport, KeptTogetherGroupMovesWholeToTheNextPage) {
    // Each entry group takes 4 + 8 x 4 + 4 = 40 mm. After the main header (6) and the title
    // (5), X fits (51 mm); Y would end at 91 > 80, so it starts page 2.
    QList<QVariantList> data = entryRows("X", 8);
    data += entryRows("Y", 8);
    data += entryRows("Z", 8);
    ReportWithEntries r({{"A", "main 1"}}, data);
    ReportGenerator generator(r.report);
    ASSERT_EQ(generator.pageCount(), 3);
    const Page& first = *generator.page(0);
    EXPECT_EQ(pageTexts(first).last(), "g=8");
    EXPECT_EQ(first.findText(u"Y"), nullptr);
    const Page& second = *generator.page(1);
    EXPECT_EQ(pageTexts(second).mid(0, 3), QStringList({"A", "Y", "Y 1"}));
    EXPECT_FLOAT_EQ(textItem(second, "Y").y, kBodyTop);
    // Z fills page 2 exactly; the sub-report's summary and the rest continue on page 3.
    EXPECT_FLOAT_EQ(textItem(second, "Z").y, kBodyTop + 40);
    EXPECT_EQ(pageTexts(*generator.page(2)), QStringList({"A", "t=24", "Abaixo", "main 1"}));
    EXPECT_FLOAT_EQ(textItem(*generator.page(2), "t=24").y, kBodyTop);
}

TEST(ReportSubReport, KeptTogetherGroupTallerThanAPageStartsUnderTheTitle) {
    // X takes 4 + 25 x 4 + 4 = 108 mm, more than the 80 mm body: moving it would leave page 1
    // with the title alone, so it starts there and runs on.
    ReportWithEntries r({{"A", "main 1"}}, entryRows("X", 25));
    ReportGenerator generator(r.report);
    const Page& first = *generator.page(0);
    EXPECT_FLOAT_EQ(textItem(first, "X").y, kBodyTop + 11);
    EXPECT_FLOAT_EQ(textItem(first, "X 1").y, kBodyTop + 15);
    EXPECT_NE(first.findText(u"X 16"), nullptr);
    EXPECT_EQ(pageTexts(*generator.page(1)).mid(0, 2), QStringList({"A", "X 17"}));
}

TEST(ReportSubReport, ContinuesOnTheNextPageWhenGroupsMaySplit) {
    QList<QVariantList> data = entryRows("X", 8);
    data += entryRows("Y", 8);
    ReportWithEntries r({{"A", "main 1"}}, data);
    r.entryGroup->keepTogether = false;
    ReportGenerator generator(r.report);
    ASSERT_EQ(generator.pageCount(), 2);
    // Y's header at 51 mm and its rows down to the end of the body (7 rows to 75 mm).
    const Page& first = *generator.page(0);
    EXPECT_FLOAT_EQ(textItem(first, "Y").y, kBodyTop + 51);
    EXPECT_NE(first.findText(u"Y 6"), nullptr);
    EXPECT_EQ(first.findText(u"Y 7"), nullptr);
    const Page& second = *generator.page(1);
    EXPECT_EQ(pageTexts(second).mid(0, 2), QStringList({"A", "Y 7"}));
    EXPECT_FLOAT_EQ(textItem(second, "Y 7").y, kBodyTop);
}

TEST(ReportSubReport, EmptySubReportKeepsItsFrame) {
    ReportWithEntries r({{"A", "main 1"}}, {});
    ReportGenerator generator(r.report);
    const Page& page = *generator.page(0);
    EXPECT_EQ(pageTexts(page), QStringList({"A", "A", "Abaixo", "main 1"}));
    EXPECT_FLOAT_EQ(textItem(page, "Abaixo").y, kBodyTop + 10);
    EXPECT_FLOAT_EQ(textItem(page, "main 1").y, kBodyTop + 12);
}

// The month's first process prints every entry row: page 1 must not wait for all of them.
TEST(ReportSubReport, ALongSubReportIsMadeAPageAtATime) {
    const auto rows = [] {
        QList<QVariantList> data;
        for (int g = 0; g < 40; ++g) data += entryRows(QString("G%1").arg(g), 10);
        return data;
    };
    ReportWithEntries whole({{"A", "main 1"}, {"B", "main 2"}}, rows());
    whole.entryGroup->keepTogether = false;
    ReportGenerator reference(whole.report);
    const int pages = reference.pageCount();
    ASSERT_GT(pages, 40);

    ReportWithEntries r({{"A", "main 1"}, {"B", "main 2"}}, rows());
    r.entryGroup->keepTogether = false;
    ReportGenerator generator(r.report);
    ASSERT_NE(generator.page(0), nullptr);
    EXPECT_LE(generator.generatedPageCount(), 2);
    EXPECT_FALSE(generator.isFinished());
    // Made on demand, the pages are the ones a generation in one go makes.
    ASSERT_NE(generator.page(pages / 2), nullptr);
    EXPECT_LE(generator.generatedPageCount(), pages / 2 + 2);
    ASSERT_EQ(generator.pageCount(), pages);
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pageTexts(*generator.page(i)), pageTexts(*reference.page(i)));
    }

    // Left in the middle of the sub-report (a preview closed early): nothing outlives it.
    ReportWithEntries left({{"A", "main 1"}}, rows());
    left.entryGroup->keepTogether = false;
    auto paused = std::make_unique<ReportGenerator>(left.report);
    ASSERT_NE(paused->page(3), nullptr);
    EXPECT_FALSE(paused->isFinished());
    paused.reset();
}

// A failure part-way through a sub-report ends the generation there, and is repeated.
TEST(ReportSubReport, AnErrorInsideASubReportStopsTheGeneration) {
    class Failing : public RowTable {
    public:
        using RowTable::RowTable;
        QVariant value(int row, int field) const override {
            if (row >= 150) throw desossa::ModuleError("conexão perdida", "08006");
            return RowTable::value(row, field);
        }
    };
    ReportWithEntries r({{"A", "main 1"}}, {});
    r.entryGroup->keepTogether = false;
    Failing entries({"DESC", "TIPO", "TOTAL"}, entryRows("X", 200));
    r.sub->report().dataSource = &entries;
    ReportGenerator generator(r.report);
    ASSERT_NE(generator.page(1), nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            generator.pageCount();
            FAIL() << "no error";
        } catch (const desossa::ModuleError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("08006"));
        }
    }
    EXPECT_FALSE(generator.isFinished());
}

TEST(ReportSubReport, EachPrintedRowLeadsBackToItsDataRow) {
    // Enough rows for the main detail, the header's sub-report and its groups to cross pages.
    QList<QVariantList> mainData;
    for (int i = 0; i < 30; ++i)
        mainData.append({QString("G%1").arg(i / 10), QString("m%1").arg(i)});
    QList<QVariantList> entryData = entryRows("X", 9);
    entryData.append(entryRows("Y", 9, 10));
    ReportWithEntries r(mainData, entryData);
    ReportGenerator generator(r.report);
    ASSERT_GT(generator.pageCount(), 3);

    // Every data text, looked up at its centre, finds the row it was printed from; a sub-report
    // row wins over the group header around it.
    int checked = 0;
    for (int p = 0; p < generator.pageCount(); ++p) {
        const Page& page = *generator.page(p);
        for (const PageItem* item : page.textItems()) {
            const QString text = page.text(*item).toString();
            const QPointF centre(item->x + 0.5, item->y + item->h / 2);
            const RowSpot* spot = page.rowAt(centre);
            const desossa::DataSource* source = nullptr;
            int field = -1;
            if (text.startsWith('m')) source = &r.mainRows, field = 1;
            if (text.startsWith("X ") || text.startsWith("Y ")) source = &r.entries, field = 1;
            if (!source) continue;
            ASSERT_NE(spot, nullptr) << "page " << p + 1 << ": " << text.toStdString();
            EXPECT_EQ(spot->source, source) << text.toStdString();
            EXPECT_EQ(source->value(spot->row, field).toString(), text);
            ++checked;
        }
        // Nothing but rows: the page header and footer lead nowhere.
        EXPECT_EQ(page.rowAt(QPointF(15, 12)), nullptr);
        EXPECT_EQ(page.rowAt(QPointF(15, 105)), nullptr);
    }
    EXPECT_GE(checked, 30 + 18);
}

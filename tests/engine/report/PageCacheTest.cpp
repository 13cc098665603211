/*
 * Checks that a report generator with small cache limits, which has to make pages again, returns
 * the same pages as one with very large limits. LongReport builds a report definition over row
 * tables it owns, and both generators read that one definition, so even the data source pointers
 * can be compared. The parameterised test asks for the pages backwards and then shuffled, and
 * passes each to expectSamePage. Two further tests bound the cached pages and checkpoints, and
 * show that a page held by the caller outlives its place in the cache.
 */
#include "ReportFixture.h"
#include "RowTable.h"

#include "engine/report/ReportGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace desossa::report;
using desossa::test::RowTable;

namespace {

// Every shape a checkpoint has to come back into: an outer group starting pages, an inner one
// repeating its header, running sums, page numbers, and in the outer header a sub-report long
// enough to run over several pages, with kept-together and repeated groups of its own.
struct LongReport {
    RowTable mainRows;
    RowTable entries;
    Report report;

    // The report stores the addresses of mainRows and entries, so the struct has to stay where it
    // was built: a copy would still point at the tables of the first object.
    LongReport(int processes, int datesPerProcess, int rowsPerDate, int entryCount)
        : mainRows({"PROC", "DATA", "NAME", "QTY"}, {}), entries({"DESC", "TIPO", "TOTAL"}, {}) {
        for (int p = 0; p < processes; ++p) {
            for (int d = 0; d < datesPerProcess; ++d) {
                for (int r = 0; r < rowsPerDate; ++r) {
                    // Rows are appended already sorted by PROC and DATA, so each group is one
                    // unbroken run. QTY cycles through 1 to 7: with 23 rows per date that is three
                    // cycles of 28 plus 1 and 2, a date sum of 87.
                    mainRows.append({QString("P%1").arg(p), QString("D%1").arg(d),
                                     QString("item %1.%2.%3").arg(p).arg(d).arg(r), r % 7 + 1});
                }
            }
        }
        // Nine entries share one DESC, so 40 entries make five groups, the last with four rows.
        // The totals of E0 are 1 2 3 4 5 1 2 3 4, which its footer sums to 25.
        for (int i = 0; i < entryCount; ++i)
            entries.append({QString("E%1").arg(i / 9), QString("tipo %1").arg(i), i % 5 + 1});

        report.name = "long";
        report.dataSource = &mainRows;
        // The body is 120 - 20 of margins - 20 of page header and footer = 80 mm high. A date with
        // 23 rows needs 6 + 23 x 5 + 5 = 126 mm, so it always crosses a page and its header has to
        // be repeated.
        report.page.paperSize = QSizeF(100, 120);
        report.page.margins = QMarginsF(10, 10, 10, 10);
        report.printDateTime = QDateTime(QDate(2024, 2, 1), QTime(9, 30));
        report.pageHeader.height = 10;
        report.pageHeader.addDataText("hdrProc", {0, 0, 30, 5}, "PROC");
        report.pageFooter.height = 10;
        report.pageFooter.addSystemValue("sysPage", {60, 2, 20, 5}, SystemValueKind::PageNumber, {},
                                         Alignment::Right);
        Group& process = report.addGroup("process", "PROC");
        process.newPage = true;
        process.header.height = 12;
        process.header.dynamic = true;
        process.header.addDataText("txtProc", {0, 0, 30, 5}, "PROC");
        // The frame is 4 mm high and grows with its content, pushing lblBelow down. Three entries
        // take 5 + 4 + 12 + 4 + 4 = 29 mm, 25 more than the frame, so the label moves from 10 to
        // 35 mm in the band.
        SubReport& sub = process.header.addSubReport("sub", {5, 6, 75, 4});
        process.header.addLabel("lblBelow", {0, 10, 20, 2}, "Abaixo");
        Group& date = report.addGroup("date", "DATA");
        date.reprintHeader = true;
        date.header.height = 6;
        date.header.addDataText("txtDate", {0, 0, 30, 5}, "DATA");
        date.footer.height = 5;
        date.footer.addSumCalc("sumDate", {40, 0, 30, 5}, "QTY", &date, {}, Alignment::Right,
                               "#,0");
        report.detail.height = 5;
        report.detail.addDataText("txtName", {0, 0, 30, 5}, "NAME");
        report.detail.addDataText("txtQty", {40, 0, 30, 5}, "QTY", {}, Alignment::Right, "#,0");
        report.summary.height = 6;
        report.summary.addSumCalc("sumAll", {40, 0, 30, 5}, "QTY", nullptr, {}, Alignment::Right,
                                  "'total '#,0");

        Report& child = sub.report();
        child.dataSource = &entries;
        child.title.height = 5;
        child.title.addLabel("lblEntradas", {0, 0, 20, 5}, "Entradas");
        Group& e = child.addGroup("entryGroup", "DESC");
        e.keepTogether = true;
        e.reprintHeader = true;
        e.header.height = 4;
        e.header.addDataText("txtDesc", {0, 0, 30, 4}, "DESC");
        e.footer.height = 4;
        e.footer.addSumCalc("sumGroup", {40, 0, 20, 4}, "TOTAL", &e, {}, Alignment::Right,
                            "'g='#,0");
        child.detail.height = 4;
        child.detail.addDataText("txtTipo", {0, 0, 30, 4}, "TIPO");
        child.detail.addDataText("txtTotal", {40, 0, 20, 4}, "TOTAL", {}, Alignment::Right);
        child.summary.height = 4;
        child.summary.addSumCalc("sumEntries", {40, 0, 20, 4}, "TOTAL", nullptr, {},
                                 Alignment::Right, "'t='#,0");
    }
};

void expectSamePage(const Page& made, const Page& reference) {
    ASSERT_EQ(made.number, reference.number);
    // Compared before the items, because their textOffset and textLength refer to this text.
    EXPECT_EQ(made.texts, reference.texts) << "page " << reference.number;
    // The sizes must match before the loop, which indexes both pages with the same i.
    ASSERT_EQ(made.items.size(), reference.items.size()) << "page " << reference.number;
    for (size_t i = 0; i < made.items.size(); ++i) {
        const PageItem& a = made.items[i];
        const PageItem& b = reference.items[i];
        // Positions are compared exactly, without a tolerance: a page made again has to repeat the
        // same arithmetic from the same state.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.aux == b.aux &&
                    a.textOffset == b.textOffset && a.textLength == b.textLength &&
                    a.font == b.font && a.fill == b.fill && a.kind == b.kind &&
                    a.alignment == b.alignment && a.flags == b.flags)
            << "page " << reference.number << ", item " << i;
    }
    // The rows behind the printed lines come back too, for the preview's row actions.
    ASSERT_EQ(made.rows.size(), reference.rows.size()) << "page " << reference.number;
    for (size_t i = 0; i < made.rows.size(); ++i) {
        // The source is compared by address, so both pages must come from generators over the same
        // report object.
        EXPECT_TRUE(made.rows[i].frame == reference.rows[i].frame &&
                    made.rows[i].source == reference.rows[i].source &&
                    made.rows[i].row == reference.rows[i].row)
            << "page " << reference.number << ", row spot " << i;
    }
}

struct CacheCase {
    PageCacheLimits limits;
    int entries;  // the sub-report's rows: a few, or enough for several pages
};

class PageCache : public testing::TestWithParam<CacheCase> {};

}  // namespace

TEST_P(PageCache, PagesMadeAgainAreTheSamePagesInAnyOrder) {
    LongReport r(3, 4, 23, GetParam().entries);
    // Limits far above the length of this report, so the reference never has to drop a page.
    ReportGenerator reference(r.report, {100000, 1000000});
    const int count = reference.pageCount();
    ASSERT_GT(count, 20);

    ReportGenerator generator(r.report, GetParam().limits);
    std::vector<int> order(static_cast<size_t>(count));
    // With 25 pages the order is 24, 23, ... 0. Asking for the last page first forces the whole
    // report to be made, and the small cache then holds little of what is read next.
    for (int i = 0; i < count; ++i) order[size_t(i)] = count - 1 - i;  // made forward, read back
    // A fixed seed repeats the same order on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::vector<int> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    order.insert(order.end(), shuffled.begin(), shuffled.end());
    for (int index : order) {
        const auto page = generator.page(index);
        ASSERT_NE(page, nullptr) << index;
        expectSamePage(*page, *reference.page(index));
        // A failed ASSERT inside expectSamePage returns from that helper alone, so the loop has to
        // stop itself.
        if (HasFatalFailure()) return;
    }
    // Indexes start at 0, so count is one past the last page and gives null.
    EXPECT_EQ(generator.page(count), nullptr);
    EXPECT_LE(generator.cachedPageCount(), GetParam().limits.pages);
}

// Three entries fit in 29 mm, while 40 need at least 209 mm, more than two bodies of 80 mm, so the
// sub-report itself is interrupted and resumed.
INSTANTIATE_TEST_SUITE_P(Limits, PageCache,
                         testing::Values(CacheCase{{1, 1}, 40}, CacheCase{{2, 3}, 40},
                                         CacheCase{{3, 2}, 200}, CacheCase{{1, 5}, 200},
                                         CacheCase{{8, 4}, 3}));

TEST(PageCacheBound, HoldsTheCacheAndACheckpointEverySoManyPages) {
    LongReport r(2, 10, 40, 120);
    ReportGenerator generator(r.report, {4, 8});
    const int count = generator.pageCount();
    // Above 60 pages the lower bound count / 16 is at least 3, so a generator without checkpoints
    // can't pass. With 80 pages the accepted range is 5 to 11.
    ASSERT_GT(count, 60);
    EXPECT_LE(generator.cachedPageCount(), 4);
    EXPECT_LE(generator.checkpointCount(), count / 8 + 1);
    EXPECT_GE(generator.checkpointCount(), count / 16);
}

TEST(PageCacheBound, APageHeldOutlivesTheCache) {
    LongReport r(2, 4, 30, 20);
    ReportGenerator generator(r.report, {1, 2});
    const auto first = generator.page(0);
    const QString texts = first->texts;
    // Counting the pages makes the rest of the report, which pushes page 0 out of a cache of one;
    // the last check then has it made again.
    EXPECT_GT(generator.pageCount(), 5);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->texts, texts);
    EXPECT_EQ(generator.page(0)->texts, texts);
}

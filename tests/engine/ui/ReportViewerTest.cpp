/*
 * Drives a report viewer over a generated report of numbered rows and checks what it shows, prints
 * and signals. The fixture fills a table, lays 27 rows on a page and hands the report to the
 * viewer, so 100 rows make four pages. Generation builds page 1 inside generate() and the rest
 * either from the event loop or at once through finishGeneration(). Tests that need the full page
 * count therefore wait for the loop or finish explicitly before they page. The error tests build
 * their own viewer, because they need other row counts or a bad field name.
 */
#include "engine/ui/ReportViewer.h"

#include "engine/core/ModuleError.h"
#include "engine/report/Page.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/ViewerReport.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace desossa;
using desossa::ui::ReportViewer;

namespace {

// GoogleTest default-constructs the fixture, so each TEST_F here runs with 100 rows: 27 on each of
// pages 1 to 3 and the remaining 19 on page 4.
struct Viewer : ::testing::Test {
    explicit Viewer(int rows = 100) : data(rows) {
        viewer.resize(800, 600);
        viewer.setReport(&data.report);
    }
    test::ViewerReport data;
    // Declared after data, so it is destroyed first: the viewer is given a pointer to data.report,
    // which must outlive it.
    ReportViewer viewer;
};

// Gives an empty string for a page without text items, so a blank page fails a comparison instead
// of reading the front of an empty list.
QString firstText(const report::Page& page) {
    const auto items = page.textItems();
    return items.isEmpty() ? QString() : page.text(*items.front()).toString();
}

}  // namespace

TEST_F(Viewer, NothingBeforeGeneration) {
    EXPECT_FALSE(viewer.isGenerated());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(viewer.page(), nullptr);
    // Paging calls before generation must do nothing at all: no page number change and no signal,
    // even for gotoPage(3), which would be valid once pages exist.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    viewer.nextPage();
    viewer.gotoPage(3);
    viewer.lastPage();
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(viewer.currentPage(), 0);
}

TEST_F(Viewer, GenerationShowsTheFirstPageAndTheCount) {
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    viewer.generate();
    EXPECT_TRUE(viewer.isGenerated());
    // Page 1 at once, the rest between events.
    EXPECT_TRUE(viewer.isGenerating());
    // Checked before the event loop has run, so the later slices cannot have completed the four
    // pages yet.
    EXPECT_LT(viewer.pageCount(), 4);
    // While generation runs, the status shows the pages made so far and ends in an ellipsis; the
    // ellipsis goes when the count is final.
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de %1…").arg(viewer.pageCount()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer.isGenerating(); }, test::kStateBoundMs));
    EXPECT_EQ(viewer.pageCount(), 4);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 4"));
    // One signal for page 1 appearing; the pages added later change the count but not the current
    // page, so they must not announce it again.
    EXPECT_EQ(pages.count(), 1);
    EXPECT_GE(status.count(), 1);
    ASSERT_NE(viewer.page(), nullptr);
    EXPECT_EQ(firstText(*viewer.page()), QStringLiteral("1"));
}

TEST_F(Viewer, SlicesMakeNoMorePagesThanTheStepSet) {
    // Held: still in progress, however often the loop turns.
    viewer.setSlicePages(0);
    viewer.generate();
    test::turnEventLoop();
    EXPECT_TRUE(viewer.isGenerating());
    EXPECT_EQ(viewer.pageCount(), 1);
    // U+2026 is the ellipsis character, the mark of a count that is still growing.
    EXPECT_TRUE(viewer.statusText().endsWith(QChar(0x2026)));
    // One page a slice: pages 2, 3 and 4 come one by one.
    QSignalSpy more(&viewer, &ReportViewer::pagesGenerated);
    // Raising the slice from 0 to 1 resumes the held generation without another generate(). The
    // spy was attached when page 1 already existed, so it counts 4 - 1 = 3 signals.
    viewer.setSlicePages(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer.isGenerating(); }, test::kStateBoundMs));
    EXPECT_EQ(more.count(), 3);
    EXPECT_EQ(viewer.pageCount(), 4);
}

TEST_F(Viewer, PagingStaysInsideTheReport) {
    viewer.generate();
    // Makes the remaining pages without the event loop; the clamping below needs the final count
    // of 4.
    viewer.finishGeneration();
    struct Case {
        int requested;
        int shown;
    };
    // Requests are clamped to 1..4. The order matters: -5 follows 0 and 99 follows 4, so both ask
    // for a move that ends on the page already shown.
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{-5, 1}, Case{4, 4}, Case{99, 4}}) {
        QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
        viewer.gotoPage(c.requested);
        EXPECT_EQ(viewer.currentPage(), c.shown) << c.requested;
        // Even an unchanged page is announced, so a page box can show the real number.
        EXPECT_EQ(pages.count(), 1) << c.requested;
        EXPECT_EQ(viewer.statusText(), QStringLiteral("Página %1 de 4").arg(c.shown));
    }
    // The last case left page 4 showing. Three full pages hold 3 * 27 = 81 rows, so it begins with
    // row 82.
    EXPECT_EQ(firstText(*viewer.page()), QStringLiteral("82"));

    // Unlike gotoPage, the step methods stay silent when the page does not change: nextPage on
    // page 4 and priorPage on page 1 add nothing to the count.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 4);
    viewer.firstPage();
    viewer.priorPage();
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.currentPage(), 4);
    EXPECT_EQ(pages.count(), 3);  // first, next and last changed the page
}

TEST_F(Viewer, ZoomSettings) {
    viewer.generate();
    // Read once and used for both fits, so the checks also rely on the viewport keeping its size
    // while the zoom changes.
    const QSize view = viewer.viewport()->size();
    const int space = viewer.pageSpace();
    ASSERT_EQ(space, 30);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    // The page leaves its space of 30 pixels on both sides, 60 in all. The tolerance of 1 covers
    // rounding to whole pixels.
    EXPECT_NEAR(viewer.pageRect().width(), view.width() - 2 * space, 1);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    EXPECT_NEAR(viewer.pageRect().height(), view.height() - 2 * space, 1);
    // Only an upper bound: an upright A4 page in this wide view is limited by its height, so the
    // width comes out smaller than the space available.
    EXPECT_LE(viewer.pageRect().width(), view.width() - 2 * space);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomPercentage(100);
    // Giving a percentage also leaves the WholePage mode; no separate setZoomSetting call is
    // needed.
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    // 100 % means real size at the screen's logical resolution, with 25.4 mm to the inch. At 96
    // dpi that is 96 / 25.4, about 3.78 pixels per mm, and half of it at 50 %.
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
    viewer.setZoomPercentage(50);
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4 / 2);
    // Narrower than the view: centred.
    EXPECT_NEAR(viewer.pageRect().center().x(), view.width() / 2.0, 1);
}

TEST_F(Viewer, PaintsThePageOnTheBackground) {
    viewer.generate();
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    const QImage shot = viewer.viewport()->grab().toImage();
    const QRect page = viewer.pageRect();
    // Two pixels inside the bottom edge lies below the last row, since 27 rows of 10 mm fill 270
    // of the 297 mm, so the paper itself is sampled.
    EXPECT_EQ(shot.pixel(page.center().x(), page.bottom() - 2), qRgb(255, 255, 255));
    // Ten pixels left of the page falls within the 30 pixel space around it, where the background
    // shows.
    EXPECT_EQ(shot.pixel(page.left() - 10, page.center().y()),
              viewer.viewport()->palette().color(QPalette::Dark).rgb());
}

TEST_F(Viewer, PrintsThePrintersRange) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    // The range is inclusive, so pages 2 and 3 are printed and printTo returns 2.
    printer.setFromTo(2, 3);
    // Printing before the window generated: it generates first.
    EXPECT_EQ(viewer.printTo(printer), 2);
    EXPECT_TRUE(QFile::exists(printer.outputFileName()));
    // Printing a part still generates the whole report and leaves the viewer on page 1.
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 4"));
}

TEST(ViewerErrors, GenerationErrorLeavesNoPages) {
    // Five rows fit on one page, so the unknown field is met while generate() builds page 1 and
    // the exception reaches the caller.
    test::ViewerReport data(5, QStringLiteral("NO_SUCH_FIELD"));
    ReportViewer viewer;
    viewer.setReport(&data.report);
    EXPECT_THROW(viewer.generate(), ModuleError);
    EXPECT_FALSE(viewer.isGenerated());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.statusText(), QString());
    // A new definition of the field makes the next try work.
    data.report.find<report::DataText>(u"ppDBText1")->field = QStringLiteral("N");
    viewer.generate();
    EXPECT_EQ(viewer.pageCount(), 1);
}

// An empty data source still yields a page, so the viewer has something to show and the status
// counts from 1.
TEST(ViewerErrors, NoRowsIsOneBlankPage) {
    test::ViewerReport data(0);
    ReportViewer viewer;
    viewer.setReport(&data.report);
    viewer.generate();
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 1"));
}

TEST_F(Viewer, AClickedLineLeadsToItsDataRow) {
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.generate();
    viewer.finishGeneration();
    viewer.gotoPage(2);
    const report::Page& page = *viewer.page();
    // Page items are placed in millimetres; this factor turns them into viewport pixels.
    const double scale = viewer.pixelsPerMm();
    // Each printed number, clicked at its middle, gives its own row (page 2 starts at row 28).
    for (const QString text : {"28", "40", "54"}) {
        const report::PageItem& item = *page.findText(text);
        // The point lies 1 mm inside the item's left edge and halfway down its height, offset from
        // the top left corner of page 2 in the viewport.
        const QPoint at = viewer.pageRect(2).topLeft() +
                          QPointF((item.x + 1) * scale, (item.y + item.h / 2) * scale).toPoint();
        const auto spot = viewer.rowAt(at);
        ASSERT_TRUE(spot.has_value()) << text.toStdString();
        EXPECT_EQ(spot->source, &data.table);
        // Rows are numbered from 1 in the text but from 0 in the table, so "28" must lead to row
        // 27.
        EXPECT_EQ(spot->row, text.toInt() - 1);
        QSignalSpy clicked(&viewer, &ReportViewer::rowDoubleClicked);
        QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(clicked.count(), 1);
        // The signal carries the same row as rowAt gives for that point, as its first argument.
        EXPECT_EQ(clicked.front().front().value<report::RowSpot>().row, text.toInt() - 1);
    }
    // Between the pages, and in the margin, no row.
    EXPECT_FALSE(viewer.rowAt(viewer.pageRect(2).topLeft() - QPoint(0, 3)).has_value());
    EXPECT_FALSE(viewer.rowAt(viewer.pageRect(2).topLeft() + QPoint(3, 3)).has_value());
}

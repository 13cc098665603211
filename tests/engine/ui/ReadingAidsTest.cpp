/*
 * Exercises reading a report on screen: finding text, moving and zooming with the wheel, going to
 * pages still being made, thumbnails, and shortcuts while the find box has focus. Page generation
 * and search advance through the event loop, so the tests start them and then wait, up to a bound,
 * for a state to be reached. Some tests deliberately act before that wait, to catch the viewer
 * with few pages. Page numbers on the viewer count from 1, while those in matches and in the
 * generator count from 0.
 */
#include "engine/report/Page.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/FindBar.h"
#include "engine/ui/PageTextSearch.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/SearchFolding.h"
#include "engine/ui/ThumbnailPanel.h"
#include "engine/ui/ViewerReport.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <optional>

using namespace desossa;
using desossa::ui::PageTextSearch;
using desossa::ui::ReportViewer;

namespace {

// Runs the event loop, which generation needs to advance. The result is false if the bound passes
// first, so callers assert it; it is true at once when nothing is being generated.
bool waitUntilGenerated(ReportViewer& viewer) {
    return QTest::qWaitFor([&] { return !viewer.isGenerating(); }, test::kStateBoundMs);
}

// A text viewer of 100 rows (4 pages), generated, 800 × 600.
struct Find : ::testing::Test {
    // Generation is left to each test, because some must search while pages are still missing.
    // Those that need the whole report call generated() first.
    Find() : data(100), search(&viewer) {
        viewer.resize(800, 600);
        viewer.setReport(&data.report);
        viewer.setSearch(&search);
        viewer.show();
    }
    // Returns void because ASSERT_TRUE needs it; a failure here leaves this helper, not the test
    // that called it.
    void generated() {
        viewer.generate();
        ASSERT_TRUE(waitUntilGenerated(viewer));
    }
    bool searched() {
        return QTest::qWaitFor([this] { return search.isComplete(); }, test::kStateBoundMs);
    }
    // The text of the current match, as the page has it.
    QString currentText() const {
        // A match gives its start and length in the page's own text, not in the folded one, so the
        // result keeps its case and accents: searching "uniao" can give "União". With no current
        // match the result is empty.
        const ui::TextMatch* match = search.currentMatch();
        if (!match) return {};
        const auto made = viewer.generator()->page(match->page);
        const report::Page& page = *made;
        return page.text(page.items[size_t(match->item)])
            .mid(match->start, match->length)
            .toString();
    }
    // The order of these members matters. The search is built on the viewer and the viewer points
    // to the report, so destruction in reverse order ends each user before what it uses.
    test::TextViewerReport data;
    ReportViewer viewer;
    PageTextSearch search;
};

// Sends the event straight to the viewport, as if the pointer were at its centre, and it has been
// handled by the time this returns. A delta of 120 is one notch; positive turns the wheel away
// from the user.
void wheel(ReportViewer& viewer, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(viewer.viewport()->width() / 2.0, viewer.viewport()->height() / 2.0);
    QWheelEvent event(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.viewport(), &event);
}

}  // namespace

TEST(SearchFolding, IgnoresCaseAndAccents) {
    struct Case {
        const char16_t* text;
        const char16_t* folded;
    };
    for (const Case c : {Case{u"União", u"uniao"}, Case{u"AÇÚCAR", u"acucar"},
                         Case{u"São Paulo 12", u"sao paulo 12"}, Case{u"ÀÉÎÕÜÑ", u"aeioun"},
                         Case{u"Conservação", u"conservacao"},
                         Case{u"e\u0301 decomposto", u"e decomposto"}, Case{u"ŞĂ", u"sa"}}) {
        EXPECT_EQ(ui::foldForSearch(QStringView(c.text)), QString::fromUtf16(c.folded))
            << QString::fromUtf16(c.text).toStdString();
    }
    // Every folded character knows where it came from, so a match maps back onto the text.
    QString out;
    // Origins start at the offset given, 10. The "e" is at 10, the combining accent at 11 yields
    // no character, and "x" is at 12, hence two entries for three characters of text.
    std::vector<int> origins;
    ui::foldForSearch(u"e\u0301x", out, &origins, 10);
    EXPECT_EQ(out, QStringLiteral("ex"));
    EXPECT_EQ(origins, (std::vector<int>{10, 12}));
}

TEST_F(Find, CountsAcrossPagesIgnoringCaseAndAccents) {
    generated();
    struct Case {
        const char* query;
        int count;
    };
    // "lote 9" is also the start of "lote 90" to "lote 99", which makes 11. Spaces around a query
    // do not count, but the whole query must match, so "Lote 1000" finds nothing in 100 rows.
    for (const Case c :
         {Case{"uniao", 4}, Case{"UNIÃO EUROPÉIA", 3}, Case{"europeia (lote", 1},
          Case{"lote 9", 11}, Case{"  Lote 100 ", 1}, Case{"zzz", 0}, Case{"Lote 1000", 0}}) {
        // A search starts from the page shown and moves the viewer to its match. Without going
        // back, "lote 9" would start from page 4, where "europeia (lote" was found, and its
        // current match would not be number 0.
        viewer.firstPage();
        search.setQuery(QString::fromUtf8(c.query));
        ASSERT_TRUE(searched()) << c.query;
        EXPECT_EQ(search.count(), c.count) << c.query;
        EXPECT_EQ(search.current(), c.count > 0 ? 0 : -1) << c.query;
    }
}

TEST_F(Find, NextAndPreviousWrapAndShowTheMatch) {
    generated();
    search.setQuery(QStringLiteral("uniao"));
    ASSERT_TRUE(searched());
    const QStringList texts{"União", "UNIÃO", "uniao", "Uniao"};
    const int pages[] = {1, 2, 3, 4};
    for (int round = 0; round < 2; ++round) {  // the second round comes from the wrap
        for (int i = 0; i < 4; ++i) {
            // Each page holds one match here, so i serves both as the match's index and as the
            // generator's page index.
            EXPECT_EQ(search.current(), i);
            EXPECT_EQ(currentText(), texts[i]);
            EXPECT_EQ(viewer.currentPage(), pages[i]);
            // The match is in view.
            const QRectF mm =
                PageTextSearch::matchRect(*viewer.generator()->page(i), *search.currentMatch());
            // matchRect answers in millimetres on the page. Scaling by pixelsPerMm and adding the
            // page's corner gives a point in the viewport.
            const QRect page = viewer.pageRect();
            const QPoint centre(int(page.left() + mm.center().x() * viewer.pixelsPerMm()),
                                int(page.top() + mm.center().y() * viewer.pixelsPerMm()));
            EXPECT_TRUE(viewer.viewport()->rect().contains(centre)) << i;
            search.next();
        }
    }
    // Eight steps forward have come back to match 0, so previous wraps to 3. Then next goes to 0,
    // and two steps back pass 3 and end on 2.
    search.previous();
    EXPECT_EQ(search.current(), 3);
    search.next();
    search.previous();
    search.previous();
    EXPECT_EQ(search.current(), 2);
}

TEST_F(Find, StartsFromThePageShown) {
    generated();
    // The first match at or after the page shown becomes current, and the viewer goes to it.
    viewer.gotoPage(3);
    search.setQuery(QStringLiteral("europ"));
    ASSERT_TRUE(searched());
    EXPECT_EQ(search.count(), 3);
    EXPECT_EQ(search.current(), 2);  // the one on page 4, not the one on page 1
    EXPECT_EQ(viewer.currentPage(), 4);
}

TEST_F(Find, FindsOnPagesGeneratedAfterTheSearchBegan) {
    viewer.generate();
    ASSERT_TRUE(viewer.isGenerating());
    // Guards the premise: with fewer than 3 pages made, the match on the fourth page cannot have
    // been found yet.
    const int pagesAtStart = viewer.pageCount();
    ASSERT_LT(pagesAtStart, 3);
    search.setQuery(QStringLiteral("UNIAO"));
    EXPECT_FALSE(search.isComplete());
    // Connected after the query is set, so the count covers signals that arrive while the rest is
    // searched.
    QSignalSpy found(&search, &PageTextSearch::matchesChanged);
    ASSERT_TRUE(searched());
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(search.count(), 4);
    // Page index 3 is the fourth page.
    EXPECT_EQ(search.matches().back().page, 3);
    EXPECT_GE(found.count(), 1);
}

TEST_F(Find, NextWaitsForAMatchStillToBeGenerated) {
    // The event loop does not run between this call and next(), so page 4, which holds "lote 90",
    // is still to be made.
    viewer.generate();
    search.setQuery(QStringLiteral("lote 90"));
    // Asked before its page exists: becomes current when found.
    search.next();
    ASSERT_TRUE(searched());
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.current(), 0);
    EXPECT_EQ(viewer.currentPage(), 4);
}

TEST(FindSlices, LargeReportIsSearchedInSlices) {
    // 2,000 pages read 100 at a time: the search yields to the event loop between slices.
    test::TextViewerReport big(54000);
    ReportViewer viewer;
    viewer.setReport(&big.report);
    viewer.generate();
    // All pages must exist before the search begins, so that the slices are set by the slice size
    // and not by the pace of generation.
    viewer.finishGeneration();
    PageTextSearch search(&viewer);
    search.setSlicePages(100);
    search.setQuery(QStringLiteral("lote"));
    // Work queued as the first slice ends has its turn before the search is done.
    std::optional<bool> completeWhenQueuedWorkRan;
    bool queued = false;
    QObject::connect(&search, &PageTextSearch::matchesChanged, &search, [&] {
        // Posts the probe once, as the first slice ends. The queued connection delays it until the
        // event loop turns, which comes before completion only if the search gives up control
        // between slices.
        if (queued || search.slices() != 1) return;
        queued = true;
        QMetaObject::invokeMethod(
            &search, [&] { completeWhenQueuedWorkRan = search.isComplete(); },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.isComplete(); }, test::kStateBoundMs));
    EXPECT_EQ(search.count(), 54000 - 4 + 1);  // the four others, plus "(lote 90)"
    EXPECT_EQ(completeWhenQueuedWorkRan, false);
    // 2,000 pages at 100 a slice need at least 20.
    EXPECT_GE(search.slices(), 20);
}

TEST(ViewerGeneration, PageAskedForBeforeItExistsIsShownWhenMade) {
    test::ViewerReport data(3000);  // 112 pages
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&data.report);
    viewer.generate();
    // Guards the premise that page 100 does not exist yet.
    ASSERT_LT(viewer.pageCount(), 100);
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    // The request is remembered and the viewer stays on page 1, with no pageChanged. When the page
    // is made the viewer moves once, and awaitedPage returns to 0, meaning nothing is awaited.
    viewer.gotoPage(100);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.awaitedPage(), 100);
    EXPECT_TRUE(viewer.statusText().endsWith(QStringLiteral("(indo para a página 100)")))
        << viewer.statusText().toStdString();
    EXPECT_EQ(pages.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.currentPage() == 100; }, test::kStateBoundMs));
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(viewer.awaitedPage(), 0);

    // The last page, asked for while pages are still being made, and a page past the end.
    for (const int asked : {INT_MAX, 5000}) {
        // Generating again makes the request come early once more. INT_MAX merely selects
        // lastPage(); 5000 is past the end and settles on page 112 when the total is known.
        viewer.generate();
        if (asked == INT_MAX) {
            viewer.lastPage();
        } else {
            viewer.gotoPage(asked);
        }
        ASSERT_TRUE(waitUntilGenerated(viewer));
        EXPECT_EQ(viewer.currentPage(), 112) << asked;
        EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 112 de 112"));
    }
}

TEST(ViewerGeneration, StoppingKeepsThePagesMade) {
    test::ViewerReport data(30000);
    ReportViewer viewer;
    viewer.setReport(&data.report);
    viewer.generate();
    viewer.gotoPage(1000);
    // Stopping also drops the awaited page, which may now never be made.
    viewer.stopGeneration();
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.awaitedPage(), 0);
    const int made = viewer.pageCount();
    // Gives any generation step still queued its chance to run; the page count must not grow.
    test::turnEventLoop();
    EXPECT_EQ(viewer.pageCount(), made);
    EXPECT_EQ(viewer.currentPage(), 1);
}

// A viewer of 800 × 600 on the four numbered pages, generated.
struct ViewerReading : ::testing::Test {
    // The wait's result is stored because ASSERT_TRUE cannot be used in a constructor. Tests check
    // it before anything else.
    ViewerReading() : data(100) {
        viewer.resize(800, 600);
        viewer.setReport(&data.report);
        viewer.show();
        viewer.generate();
        generated = waitUntilGenerated(viewer);
    }
    test::ViewerReport data;
    ReportViewer viewer;
    bool generated = false;
};

TEST_F(ViewerReading, WheelReadsOnAcrossPageEdges) {
    ASSERT_TRUE(generated);
    viewer.setPagePosition(viewer.pageBottom());
    const int atBottom = viewer.verticalScrollBar()->value();
    // Down from the bottom of page 1: into page 2, and the page box would follow.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    // Ten notches at most, so a viewer that does not cross the edge fails the test instead of
    // looping forever.
    for (int i = 0; i < 10 && viewer.currentPage() == 1; ++i) wheel(viewer, -120);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_GT(viewer.verticalScrollBar()->value(), atBottom);
    // Crossing the edge is announced once, however many notches it took.
    EXPECT_EQ(pages.count(), 1);
    // Page 2's top is in view, below the end of page 1.
    EXPECT_GT(viewer.pageRect(2).top(), 0);
    EXPECT_LE(viewer.pageRect(2).top(), viewer.viewport()->height() / 2);
    // And back up.
    for (int i = 0; i < 10 && viewer.currentPage() == 2; ++i) wheel(viewer, 120);
    EXPECT_EQ(viewer.currentPage(), 1);
    // The scroll bar reaches every page.
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    EXPECT_EQ(viewer.currentPage(), 4);
}

TEST_F(ViewerReading, CtrlWheelZoomsThroughTheSteps) {
    struct Case {
        int from;
        int notches;  // + zooms in
        int to;
    };
    // Each notch moves one step: two from 100 pass 125 and reach 150. The steps end at 10 and 150,
    // where a further notch changes nothing.
    for (const Case c : {Case{100, 1, 125}, Case{100, 2, 150}, Case{150, 1, 150}, Case{100, -1, 85},
                         Case{75, -3, 40}, Case{10, -1, 10}, Case{50, 3, 85}, Case{30, 1, 33}}) {
        viewer.setZoomPercentage(c.from);
        // Created after the starting zoom is set, so it counts the wheel's changes alone: one for
        // each notch, none at either end.
        QSignalSpy zoom(&viewer, &ReportViewer::zoomChanged);
        for (int i = 0; i < std::abs(c.notches); ++i)
            wheel(viewer, c.notches > 0 ? 120 : -120, Qt::ControlModifier);
        EXPECT_EQ(viewer.zoomPercentage(), c.to) << c.from << " " << c.notches;
        EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
        EXPECT_EQ(viewer.verticalScrollBar()->value() >= 0, true);
        EXPECT_EQ(zoom.count(), c.from == c.to ? 0 : std::abs(c.notches)) << c.from;
    }
    // Page width is about 92 % here: one notch up is the next step above it.
    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    // Read before the wheel turns, since the notch replaces the page-width setting. At about 92,
    // the first step above 92.5 is 100; the half point keeps a step that equals the rounded width
    // from counting as the next.
    const double width = viewer.effectivePercentage();
    wheel(viewer, 120, Qt::ControlModifier);
    const auto& steps = ReportViewer::zoomSteps();
    EXPECT_EQ(viewer.zoomPercentage(),
              *std::find_if(steps.begin(), steps.end(), [&](int s) { return s > width + 0.5; }));
    // Half a notch (a touchpad) waits for the other half.
    viewer.setZoomPercentage(100);
    wheel(viewer, 60, Qt::ControlModifier);
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    wheel(viewer, 60, Qt::ControlModifier);
    EXPECT_EQ(viewer.zoomPercentage(), 125);
}

TEST(Thumbnails, DrawnWhenInViewAndClickGoesToThePage) {
    test::ViewerReport data(1000);  // 38 pages
    // Declared after the report, so the viewer, a child of the window, is destroyed before the
    // data it points to.
    QWidget window;
    window.resize(900, 600);
    auto* layout = new QHBoxLayout(&window);
    auto* viewer = new ReportViewer(&window);
    auto* panel = new ui::ThumbnailPanel(viewer, &window);
    layout->addWidget(panel);
    layout->addWidget(viewer, 1);
    viewer->setReport(&data.report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    viewer->generate();
    ASSERT_TRUE(waitUntilGenerated(*viewer));
    ASSERT_EQ(panel->model()->rowCount(), 38);
    // Thumbnails are drawn after generation as the event loop runs, so the first one is waited
    // for.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return panel->thumbnail(0) != nullptr; }, test::kStateBoundMs));
    // Lazily: what is in view, not the whole report.
    EXPECT_LT(panel->renderedCount(), 10);
    // Rows count from 0: row 37 is page 38, far out of view.
    EXPECT_EQ(panel->thumbnail(37), nullptr);
    EXPECT_EQ(panel->thumbnail(0)->devicePixelRatio(), panel->devicePixelRatioF());

    // Row 2 is page 3.
    const QRect third = panel->visualRect(panel->model()->index(2, 0));
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(viewer->currentPage(), 3);
    // The page shown is marked.
    const QImage shot = panel->viewport()->grab().toImage();
    // Sampled 3 pixels in from the item's corner, where the selection colour shows around the
    // thumbnail.
    EXPECT_EQ(shot.pixelColor(third.left() + 3, third.top() + 3),
              panel->palette().color(QPalette::Highlight));
    // Going far follows in the panel, and those are drawn too.
    viewer->gotoPage(38);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return panel->thumbnail(37) != nullptr; }, test::kStateBoundMs));
}

// Ctrl+E is "end of line" in an X11 line edit and "Exportar…" in the preview: typing in the find
// box must not hide the window's shortcuts, but the box keeps its editing keys.
TEST(FindBarKeys, WindowShortcutsWinOverTheBoxsCursorMoves) {
    struct Case {
        const char* what;
        QKeySequence::StandardKey boxKey;
        bool windowGetsIt;
    };
    for (const Case c : {Case{"a cursor move", QKeySequence::MoveToEndOfLine, true},
                         Case{"an editing key", QKeySequence::Undo, false}}) {
        SCOPED_TRACE(c.what);
        test::TextViewerReport data(10);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* viewer = new ReportViewer(&window);
        auto* bar = new ui::FindBar(viewer, &window);
        layout->addWidget(bar);
        layout->addWidget(viewer);
        // The platform's last binding of the key: Ctrl+E on X11.
        const QKeySequence key = QKeySequence::keyBindings(c.boxKey).constLast();
        // Stands for a command of the window, with its shortcut on the same key as the box.
        QAction action(&window);
        action.setShortcut(key);
        window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        window.show();
        // Keyboard focus and window shortcuts both need an active window, not just a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bar->open();
        ASSERT_EQ(QApplication::focusWidget(), bar->edit());
        // Qt first offers a shortcut's key to the focused widget. If the widget claims it, the key
        // is typed there; otherwise the window's action fires. The box must therefore claim undo
        // and let the cursor move go.
        QTest::keyClick(bar->edit(), key[0].key(), key[0].keyboardModifiers());
        EXPECT_EQ(triggered.size(), c.windowGetsIt ? 1 : 0) << key.toString().toStdString();
    }
}

// Times the preview's viewer on a deboning-sized report (2,500 pages): page 1 and the final
// page count with generation between events, and finding a text through every page. Prints a
// Markdown table for docs/performance.md; medians of the runs.
#include "BenchReport.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/PageTextSearch.h"
#include "engine/ui/ReportViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace desossa;

namespace {

// Sorts its own copy, so the caller's samples keep their order. At least one value is needed. An
// even count gives the upper of the two middle values: 40 samples yield index 20, the 21st
// smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of this thread, in ms: what the viewer itself costs, whatever else the shared
// machine runs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The two maxima are tracked apart and may come from different turns: a turn spent waiting raises
// the wall figure but hardly the CPU one.
struct Stall {
    double wallMs = 0;  // longest time between two turns of the event loop
    double cpuMs = 0;   // longest CPU time of this thread between two turns
};

// Runs the event loop until `done`, noting its longest stalls.
template <typename Done>
Stall loopUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double lastCpu = cpuMs();
    Stall longest;
    QTimer tick;
    // A zero interval makes the timer fire on each turn of the loop, once pending events are
    // handled, so the gap between two ticks is the time other work held the loop.
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double nowCpu = cpuMs();
        // Ticks at 10, 12 and 40 ms give gaps of 2 and 28, so 28 is kept.
        longest.wallMs = std::max(longest.wallMs, (now - last) / 1e6);
        longest.cpuMs = std::max(longest.cpuMs, nowCpu - lastCpu);
        last = now;
        lastCpu = nowCpu;
    });
    // Without a wait flag, processEvents returns when nothing is pending, so `done` is asked again
    // after each pass.
    tick.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return longest;
}

struct Query {
    const char* text;
    const char* about;
};

}  // namespace

// The phases build on each other: the jumps and searches use the viewer as the last generation run
// left it, so generation has to come first.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it.
    // A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype runsArg = args.indexOf("--runs");
    // The default also applies when the flag is the last argument, with no value after it.
    const int runs = runsArg >= 0 && runsArg + 1 < args.size() ? args[runsArg + 1].toInt() : 5;
    const qsizetype rowsArg = args.indexOf("--rows");
    const int rows = rowsArg >= 0 && rowsArg + 1 < args.size() ? args[rowsArg + 1].toInt() : 100000;

    bench::BenchData data;
    // The default 100000 rows give 2500 here; below 40 rows the integer division would give 0,
    // hence the floor of 1.
    bench::fillBenchData(data, rows, std::max(1, rows / 40), 40);
    // Declared before the viewer, so it is destroyed after it: the viewer holds a plain pointer to
    // this report.
    const std::unique_ptr<report::Report> owned = bench::benchReport(data);
    report::Report& definition = *owned;
    {
        report::ReportGenerator warm(definition);  // font faces loaded once, as in the module
        warm.page(0);
    }

    ui::ReportViewer viewer;
    viewer.resize(1200, 900);
    viewer.setReport(&definition);
    viewer.show();

    std::vector<double> firstPage, firstPageCpu, allPages, allPagesCpu, allAtOnce, stall, stallCpu;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuMs();
        viewer.generate();
        firstPage.push_back(clock.nsecsElapsed() / 1e6);
        firstPageCpu.push_back(cpuMs() - cpu);
        // The clock and CPU start are not reset here, so the totals taken after the loop include
        // the first page.
        const Stall longest = loopUntil([&] { return !viewer.isGenerating(); });
        stall.push_back(longest.wallMs);
        stallCpu.push_back(longest.cpuMs);
        allPages.push_back(clock.nsecsElapsed() / 1e6);
        allPagesCpu.push_back(cpuMs() - cpu);
        pages = viewer.pageCount();
        // Restarted so that the second generator, which has no viewer or painting, is charged only
        // for its own work.
        cpu = cpuMs();
        report::ReportGenerator whole(definition);
        whole.generateAll();
        allAtOnce.push_back(cpuMs() - cpu);
    }
    long characters = 0;
    // The condition declares `page`, so the count ends at the first index with no page.
    for (int i = 0; const auto page = viewer.generator()->page(i); ++i)
        characters += page->texts.size();

    std::printf("| Measure (%d pages, %ld characters of text, median of %d) | Wall | CPU |\n",
                pages, characters, runs);
    std::printf("|---|---|---|\n");
    std::printf("| Page 1 shown (generate() returns) | %.1f ms | %.1f ms |\n", median(firstPage),
                median(firstPageCpu));
    std::printf(
        "| Final page count, pages made between events (painting included) | %.0f ms | "
        "%.0f ms |\n",
        median(allPages), median(allPagesCpu));
    std::printf("| The same pages made at once, as before | | %.0f ms |\n", median(allAtOnce));
    std::printf("| Longest stall of the event loop while pages are made | %.1f ms | %.1f ms |\n",
                median(stall), median(stallCpu));

    // Jumps to pages spread over the report, each painted at once: most have left the cache
    // and are made again from a checkpoint.
    std::vector<double> jump, jumpCpu;
    for (int k = 0; k < 40; ++k) {
        // The remainder plus one stays within 1 to `pages`. With 2500 pages the first targets are
        // 1, 420 and 839, far enough apart to defeat a cache of neighbouring pages.
        const int target = 1 + int((k * 7919LL) % pages);
        QElapsedTimer clock;
        clock.start();
        const double cpu = cpuMs();
        viewer.gotoPage(target);
        // repaint() paints before returning, where update() would only queue it, so the sample
        // includes the drawing.
        viewer.viewport()->repaint();
        jump.push_back(clock.nsecsElapsed() / 1e6);
        jumpCpu.push_back(cpuMs() - cpu);
    }
    std::printf(
        "| A jump to a page, painted (40 pages over the report; median / longest) | %.1f / "
        "%.1f ms | %.1f / %.1f ms |\n",
        median(jump), *std::max_element(jump.begin(), jump.end()), median(jumpCpu),
        *std::max_element(jumpCpu.begin(), jumpCpu.end()));
    std::printf("| Pages held by the generator / checkpoints | %d / %d | |\n",
                viewer.generator()->cachedPageCount(), viewer.generator()->checkpointCount());

    ui::PageTextSearch search(&viewer);
    const Query queries[] = {{"produto 1000 peca", "a product, accents ignored"},
                             {"2402000999", "a traceability code of the last page"},
                             {"uniao", "no match: every page read"}};
    for (const Query& query : queries) {
        std::vector<double> whole, wholeCpu, sliced, longest, longestCpu;
        int found = 0;
        for (int run = 0; run < runs; ++run) {
            // Done before the clock starts, so going back to page 1 is not timed.
            viewer.firstPage();
            QElapsedTimer clock;
            clock.start();
            const double cpu = cpuMs();
            search.setQuery(QString::fromUtf8(query.text));
            search.runToEnd();
            whole.push_back(clock.nsecsElapsed() / 1e6);
            wholeCpu.push_back(cpuMs() - cpu);
            found = search.count();
            // Drops the finished search, so that setting the same text again starts a new one for
            // the event loop to carry forward.
            search.clear();
            clock.restart();
            search.setQuery(QString::fromUtf8(query.text));
            const Stall stalled = loopUntil([&] { return search.isComplete(); });
            longest.push_back(stalled.wallMs);
            longestCpu.push_back(stalled.cpuMs);
            sliced.push_back(clock.nsecsElapsed() / 1e6);
            search.clear();
        }
        std::printf(
            "| Find \"%s\" (%s), %d matches: in one go / between events (longest stall) "
            "| %.0f / %.0f ms (%.1f ms) | %.0f ms (%.1f ms) |\n",
            query.text, query.about, found, median(whole), median(sliced), median(longest),
            median(wholeCpu), median(longestCpu));
    }
    return 0;
}

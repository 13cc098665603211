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
#include <vector>

using namespace desossa;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop until `done`, noting the longest time between two turns of it, in ms.
template <typename Done>
double loopUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return longest / 1e6;
}

struct Query {
    const char* text;
    const char* about;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype runsArg = args.indexOf("--runs");
    const int runs = runsArg >= 0 && runsArg + 1 < args.size() ? args[runsArg + 1].toInt() : 5;

    bench::BenchData data;
    bench::fillBenchData(data, 100000, 2500, 40);
    report::Report definition;
    bench::buildBenchReport(definition, data);
    {
        report::ReportGenerator warm(definition);  // font faces loaded once, as in the module
        warm.page(0);
    }

    ui::ReportViewer viewer;
    viewer.resize(1200, 900);
    viewer.setReport(&definition);
    viewer.show();

    std::vector<double> firstPage, allPages, allAtOnce, stall;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        viewer.generate();
        firstPage.push_back(clock.nsecsElapsed() / 1e6);
        stall.push_back(loopUntil([&] { return !viewer.isGenerating(); }));
        allPages.push_back(clock.nsecsElapsed() / 1e6);
        pages = viewer.pageCount();
        clock.restart();
        report::ReportGenerator whole(definition);
        whole.generateAll();
        allAtOnce.push_back(clock.nsecsElapsed() / 1e6);
    }
    long characters = 0;
    for (const report::Page& page : viewer.generator()->pages()) characters += page.texts.size();

    std::printf("| Measure (%d pages, %ld characters of text, median of %d) | Result |\n", pages,
                characters, runs);
    std::printf("|---|---|\n");
    std::printf("| Page 1 shown (generate() returns) | %.2f ms |\n", median(firstPage));
    std::printf("| Final page count, pages made between events | %.0f ms |\n", median(allPages));
    std::printf("| The same pages made at once (before) | %.0f ms |\n", median(allAtOnce));
    std::printf("| Longest stall of the event loop while pages are made | %.1f ms |\n",
                median(stall));

    ui::PageTextSearch search(&viewer);
    const Query queries[] = {{"produto 1000 peca", "a product, accents ignored"},
                             {"2402000999", "a traceability code of the last page"},
                             {"uniao", "no match: every page read"}};
    for (const Query& query : queries) {
        std::vector<double> whole, sliced, longest;
        int found = 0;
        for (int run = 0; run < runs; ++run) {
            viewer.firstPage();
            QElapsedTimer clock;
            clock.start();
            search.setQuery(QString::fromUtf8(query.text));
            search.runToEnd();
            whole.push_back(clock.nsecsElapsed() / 1e6);
            found = search.count();
            search.clear();
            clock.restart();
            search.setQuery(QString::fromUtf8(query.text));
            longest.push_back(loopUntil([&] { return search.isComplete(); }));
            sliced.push_back(clock.nsecsElapsed() / 1e6);
            search.clear();
        }
        std::printf(
            "| Find \"%s\" (%s): %d matches | %.0f ms in one go; %.0f ms between "
            "events, longest stall %.1f ms |\n",
            query.text, query.about, found, median(whole), median(sliced), median(longest));
    }
    return 0;
}

// Times the report engine on a deboning-sized report against the same pages written straight
// with libharu. Prints a Markdown table for docs/performance.md.
#include "BenchReport.h"
#include "StraightPdf.h"
#include "engine/pdf/PdfWriter.h"
#include "engine/print/PagePainter.h"
#include "engine/report/ReportGenerator.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace desossa;

namespace {

// Resident memory now, in KiB.
long residentKb() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int option(const QStringList& args, const QString& name, int fallback) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = option(args, "--rows", 100000);
    const int dates = option(args, "--dates", 2500);
    const int entries = option(args, "--entries", 40);
    const qsizetype pdfArg = args.indexOf("--pdf");
    const QString keepPdf = pdfArg >= 0 && pdfArg + 1 < args.size() ? args[pdfArg + 1] : QString();

    bench::BenchData data;
    bench::fillBenchData(data, rows, dates, entries);
    const std::unique_ptr<report::Report> owned = bench::benchReport(data);
    report::Report& definition = *owned;
    definition.printDateTime = QDateTime(QDate(2024, 2, 1), QTime(10, 0));
    {
        // Load the font faces once, as a running module would have them already.
        report::ReportGenerator warm(definition);
        warm.page(0);
    }

    // CPU time of this thread, in ms: steadier than the wall clock on a shared machine.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    // Engine and straight runs alternate; best of five for times, memory from the first run,
    // which comes before any straight run (libharu holds every page until it saves).
    constexpr int kRuns = 5;
    double firstPageMs = 1e300, generateMs = 1e300, passMs = 1e300, straightMs = 1e300;
    long before = 0, peakBefore = 0, afterGeneration = 0, peakAfterGeneration = 0, peakAfterPdf = 0;
    int pages = 0;
    int straightPages = 0;
    qsizetype straightSize = 0;
    long itemCount = 0;
    qint64 pdfSize = 0;
    QTemporaryDir scratch;
    const QString pdfPath = keepPdf.isEmpty() ? scratch.filePath("engine.pdf") : keepPdf;
    for (int run = 0; run < kRuns; ++run) {
        if (run == 0) {
            before = residentKb();
            peakBefore = peakKb();  // the rows' own making may have peaked higher
        }
        double start = cpuMs();
        {
            report::ReportGenerator generator(definition);
            generator.page(0);
            firstPageMs = std::min(firstPageMs, cpuMs() - start);
            pages = generator.generateAll();
            generateMs = std::min(generateMs, cpuMs() - start);
            if (run == 0) {
                afterGeneration = residentKb();
                peakAfterGeneration = peakKb();
                for (int i = 0; const auto page = generator.page(i); ++i)
                    itemCount += long(page->items.size());
                const qsizetype pngArg = args.indexOf("--png");
                if (pngArg >= 0 && pngArg + 1 < args.size()) {
                    // Page 2 as the screen painter draws it, for a look beside the PDF.
                    report::renderPageImage(*generator.page(1), 1.0, 96).save(args[pngArg + 1]);
                }
            }
        }
        // What a batch run does: each page made, written and let go, in one pass.
        start = cpuMs();
        {
            report::ReportGenerator generator(definition);
            report::exportPdf(generator, pdfPath);
        }
        passMs = std::min(passMs, cpuMs() - start);
        pdfSize = QFileInfo(pdfPath).size();
        if (run == 0) peakAfterPdf = peakKb();
        start = cpuMs();
        straightSize = bench::writeStraightPdf(data, &straightPages).size();
        straightMs = std::min(straightMs, cpuMs() - start);
    }

    const double ratio = passMs / straightMs;
    const double bytesPerRow = (afterGeneration - before) * 1024.0 / rows;

    std::printf("| Measure (CPU time, best of %d) | Value |\n|---|---|\n", kRuns);
    std::printf("| Main rows / production dates / sub-report rows | %d / %d / %d |\n", rows, dates,
                entries);
    std::printf("| Pages (engine / straight libharu) | %d / %d |\n", pages, straightPages);
    std::printf("| Page items | %ld |\n", itemCount);
    std::printf("| Page 1 ready | %.1f ms (%.2f%% of generation) |\n", firstPageMs,
                100.0 * firstPageMs / generateMs);
    std::printf("| Generate all pages | %.0f ms |\n", generateMs);
    std::printf("| Generation + PDF, one pass (%.1f MB) | %.0f ms |\n", pdfSize / 1e6, passMs);
    std::printf("| Straight libharu (%.1f MB) | %.0f ms |\n", straightSize / 1e6, straightMs);
    std::printf("| Engine / straight | %.2fx |\n", ratio);
    std::printf("| Resident memory growth after all pages | %.1f MB (%.0f bytes per main row) |\n",
                (afterGeneration - before) / 1024.0, bytesPerRow);
    std::printf(
        "| Resident set before (data) / peak before / peak after generation / peak after the "
        "PDF | %.1f / %.1f / %.1f / %.1f MiB |\n",
        before / 1024.0, peakBefore / 1024.0, peakAfterGeneration / 1024.0, peakAfterPdf / 1024.0);
    return 0;
}

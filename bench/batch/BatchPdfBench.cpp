// Runs desossa-batch as a user would, for the last 1, 7, 30 and 60 days of a private cluster's
// demo data, and reports what each run of the process cost: its peak resident set (the kernel's
// maximum, as /usr/bin/time -v reads it), its CPU time and the pages written. The same days as
// CSV give the data step's own peak (the CSV writer holds a few rows), so what the PDF adds is
// the difference. A second batch program (--baseline, an earlier build) runs alternately.
//
//   batch_pdf_bench --cluster DIR [--days 1,7,30,60] [--runs N] [--baseline PATH]
//                   [--batch PATH] [--keep DIR]
//
// --keep DIR keeps each program's PDFs there (days-N.pdf, days-N-baseline.pdf) for pdftotext.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Prints one Markdown table row per day count and program. The main function reads the options,
// then loops over day counts, repetitions and programs, handing each combination to a helper that
// spawns the batch process, waits for it and turns its resource usage and printed output into one
// result. Those results gather in vectors indexed by program, and their medians become the row.
// The configuration variable has to be in the environment before the first spawn, because each
// child receives this process's environment.
extern char** environ;

namespace {

// The defaults describe a process that could not be started. One that started but exited badly
// still carries its peak and CPU time, so check ok before using the figures.
struct Run {
    double peakMiB = 0.0;
    double cpuSeconds = 0.0;
    int pages = 0;
    bool ok = false;
};

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    // The match is exact and the first occurrence wins, so "--days=7" is not recognised. A name
    // given last, with no value after it, yields the fallback.
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

// One run of the batch program; its own rusage from wait4.
Run runBatch(const QString& program, const QString& cluster, int days, const QString& output) {
    const QDate today = QDate::currentDate();
    // Both dates are inclusive: 1 day gives today to today, 7 days starts at today minus 6.
    const QStringList arguments{program,
                                QStringLiteral("--connection"),
                                cluster + QStringLiteral("/connection.txt"),
                                QStringLiteral("--from"),
                                today.addDays(1 - days).toString(QStringLiteral("dd/MM/yyyy")),
                                QStringLiteral("--to"),
                                today.toString(QStringLiteral("dd/MM/yyyy")),
                                QStringLiteral("-q"),
                                QStringLiteral("-o"),
                                output};
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    // argv points into the buffers held by bytes, so bytes must stay alive and unchanged until the
    // spawn. The reference matters: a copy's buffer would be gone after each iteration.
    for (QByteArray& b : bytes) argv.push_back(b.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);

    QTemporaryDir scratch;
    const QString log = scratch.filePath(QStringLiteral("out.txt"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 1 is redirected, so the child's errors still reach this terminal. With a
    // file there is no pipe to drain while the parent blocks in wait4.
    posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(log).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Run run;
    // posix_spawn does not search PATH, so the program must be given as a path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // A child killed by a signal fails the first test and counts as failed.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200.0 MiB.
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    QFile out(log);
    if (out.open(QIODevice::ReadOnly)) {
        // "15.211 páginas gravadas em ..." (grouped by whatever the locale groups with)
        const QString line = QString::fromUtf8(out.readAll());
        // The count must open the output: "15.211 p" captures "15.211", and dropping the
        // separators gives 15211. Without a match pages stays 0.
        const auto match = QRegularExpression(QStringLiteral("^([\\d.,]+) p")).match(line);
        if (match.hasMatch())
            run.pages =
                match.captured(1).remove(QRegularExpression(QStringLiteral("[.,]"))).toInt();
    }
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString cluster = option(args, QStringLiteral("--cluster"), QString());
    if (cluster.isEmpty()) {
        std::fprintf(stderr,
                     "usage: batch_pdf_bench --cluster DIR [--days 1,7,30,60] [--runs N] "
                     "[--baseline PATH] [--batch PATH] [--keep DIR]\n");
        return 2;
    }
    const QString batch =
        option(args, QStringLiteral("--batch"), QStringLiteral(DESOSSA_BATCH_PATH));
    const QString baseline = option(args, QStringLiteral("--baseline"), QString());
    // Text that is not a number converts to 0, which the lower bound turns into one run.
    const int runs =
        std::max(1, option(args, QStringLiteral("--runs"), QStringLiteral("1")).toInt());
    const QString keep = option(args, QStringLiteral("--keep"), QString());
    std::vector<int> dayList;
    for (const QString& d : option(args, QStringLiteral("--days"), QStringLiteral("1,7,30,60"))
                                .split(QLatin1Char(',')))
        dayList.push_back(d.toInt());
    qputenv("DESOSSA_CONFIG", QFile::encodeName(cluster + QStringLiteral("/desossa.conf")));
    QTemporaryDir scratch;

    struct Program {
        QString label;
        QString path;
    };
    // Index 0 must remain this build, since the file suffix below depends on it.
    std::vector<Program> programs{{QStringLiteral("this build"), batch}};
    if (!baseline.isEmpty()) programs.push_back({QStringLiteral("baseline"), baseline});

    std::printf(
        "| Days | Program | Pages | Peak RSS, PDF | Peak RSS, CSV (data step) | PDF less CSV "
        "| CPU, PDF | CPU per page |\n|---|---|---|---|---|---|---|---|\n");
    for (int days : dayList) {
        std::vector<std::vector<double>> peaks(programs.size()), cpus(programs.size()),
            csvPeaks(programs.size());
        std::vector<int> pages(programs.size(), 0);
        for (int run = 0; run < runs; ++run) {
            // Programs alternate within each repetition, so a drift in machine load or cache state
            // falls on both.
            for (size_t p = 0; p < programs.size(); ++p) {
                const QString suffix = p == 0 ? QString() : QStringLiteral("-baseline");
                // Repetitions write to the same path, so the PDF of the last run is the one that
                // remains.
                const QString pdf =
                    keep.isEmpty() ? scratch.filePath(QStringLiteral("r.pdf"))
                                   : QDir(keep).filePath(
                                         QStringLiteral("days-%1%2.pdf").arg(days).arg(suffix));
                const Run r = runBatch(programs[p].path, cluster, days, pdf);
                // One failed PDF run ends the benchmark with status 1; rows of earlier day counts
                // are already printed.
                if (!r.ok) {
                    std::fprintf(stderr, "%s failed for %d days\n", qPrintable(programs[p].path),
                                 days);
                    return 1;
                }
                peaks[p].push_back(r.peakMiB);
                cpus[p].push_back(r.cpuSeconds);
                pages[p] = r.pages;
                // The CSV peak is taken once per program and day count, so its median is that
                // single value.
                if (run == 0) {
                    const Run csv = runBatch(programs[p].path, cluster, days,
                                             scratch.filePath(QStringLiteral("r.csv")));
                    csvPeaks[p].push_back(csv.peakMiB);
                }
            }
        }
        for (size_t p = 0; p < programs.size(); ++p) {
            const double peak = median(peaks[p]);
            const double csv = median(csvPeaks[p]);
            const double cpu = median(cpus[p]);
            // CPU per page is in milliseconds: 3 s over 1500 pages prints 2.00. A page count of 0
            // prints 0.00 instead of dividing by zero.
            std::printf("| %d | %s | %d | %.1f MiB | %.1f MiB | %.1f MiB | %.2f s | %.2f ms |\n",
                        days, qPrintable(programs[p].label), pages[p], peak, csv, peak - csv, cpu,
                        pages[p] > 0 ? cpu * 1000.0 / pages[p] : 0.0);
            // Redirected output is block buffered, so the flush makes each row visible while
            // longer periods still run.
            std::fflush(stdout);
        }
    }
    return 0;
}

/*
 * Ties the printing tests to a print queue that runs outside this process, working through the
 * files in that queue's folder. The constructor reads the state file once and keeps either the
 * printer's name or the reason there is none. finishedJobs() joins three sources by job number:
 * lpstat for what is done, the page log for names and the output folder for PDF files. nextJob()
 * polls that list while the event loop turns. The free functions at the end run PDF tools and
 * parse what they print.
 */
#include "support/CupsQueue.h"

#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace desossa::test {

namespace {

QString queueDir() {
    const QString fromEnv = qEnvironmentVariable("DESOSSA_TEST_PRINT_QUEUE");
    return fromEnv.isEmpty() ? QStringLiteral(DESOSSA_TEST_PRINT_QUEUE_DIR) : fromEnv;
}

// Gives the same empty text for a program that cannot start, one that overruns the bound and one
// that prints nothing.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kStateBoundMs)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

CupsQueue::CupsQueue() : dir_(queueDir()) {
    QFile state(QDir(dir_).filePath(QStringLiteral("state.txt")));
    if (!state.open(QIODevice::ReadOnly)) {
        whyNot_ = QStringLiteral(
                      "the print queue was not started (run the test through CTest, "
                      "which starts print.queue.up first): no %1")
                      .arg(state.fileName());
        return;
    }
    const QString line = QString::fromUtf8(state.readAll()).trimmed();
    if (line.startsWith(QLatin1String("ready "))) {
        // Drops the six characters of "ready ", so "ready desossa-pdf" gives "desossa-pdf". An
        // empty printer_ is what makes ready() false.
        printer_ = line.mid(6);
    } else {
        whyNot_ = line.startsWith(QLatin1String("unavailable: ")) ? line.mid(13) : line;
    }
}

void CupsQueue::use() const {
    qputenv("CUPS_SERVER", QFile::encodeName(QDir(dir_).filePath(QStringLiteral("socket"))));
}

QList<CupsQueue::Job> CupsQueue::finishedJobs() const {
    // The jobs done, as the server says ("desossa-pdf-3 root 2048 <date>"), oldest first...
    QProcess lpstat;
    // The server goes into a copy of the environment, so lpstat reaches this queue whether or not
    // use() was called.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"),
                       QDir(dir_).filePath(QStringLiteral("socket")));
    lpstat.setProcessEnvironment(environment);
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                            QStringLiteral("-o"), printer_});
    lpstat.waitForFinished(kStateBoundMs);
    QList<int> done;
    // The name is escaped so that its punctuation matches literally. For printer desossa-pdf,
    // "desossa-pdf-3 root 2048" yields 3.
    const QRegularExpression id(
        QStringLiteral("^%1-(\\d+) ").arg(QRegularExpression::escape(printer_)));
    for (const QString& line : QString::fromUtf8(lpstat.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = id.match(line);
        if (m.hasMatch()) done << m.captured(1).toInt();
    }
    std::sort(done.begin(), done.end());

    // ... their names from the page log ("<id> total <name>", the queue's PageLogFormat) and
    // their files from cups-pdf's folder.
    QMap<int, QString> names;
    QFile log(QDir(dir_).filePath(QStringLiteral("log/page_log")));
    if (log.open(QIODevice::ReadOnly)) {
        static const QRegularExpression line(QStringLiteral("^(\\d+) total (.*)$"));
        for (const QString& text : QString::fromUtf8(log.readAll()).split(u'\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch()) names.insert(m.captured(1).toInt(), m.captured(2));
        }
    }
    const QDir out(QDir(dir_).filePath(QStringLiteral("out")));
    QList<Job> jobs;
    for (const int job : done) {
        const QStringList files =
            out.entryList({QStringLiteral("*-job_%1.pdf").arg(job)}, QDir::Files);
        // A job missing from the log or the folder is still listed, with an empty name or path.
        jobs << Job{job, names.value(job), files.isEmpty() ? QString() : out.filePath(files[0])};
    }
    return jobs;
}

std::optional<CupsQueue::Job> CupsQueue::nextJob(int afterId) const {
    std::optional<Job> found;
    (void)QTest::qWaitFor(
        [&] {
            // The ids are sorted upwards, so the first hit is the lowest: with afterId 3 and jobs
            // 2, 4 and 5 done, it is 4.
            for (const Job& job : finishedJobs()) {
                if (job.id > afterId) {
                    found = job;
                    return true;
                }
            }
            return false;
        },
        kStateBoundMs);
    return found;
}

QString pdfInfo(const QString& path, const QString& key) {
    static const QRegularExpression spaces(QStringLiteral("^\\s+"));
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(u'\n')) {
        // The colon makes the key match whole: "Page" does not pick up the line "Pages:   2",
        // while "Pages" gives "2".
        if (line.startsWith(key + u':')) return line.mid(key.size() + 1).remove(spaces);
    }
    return {};
}

QStringList pdfPageTexts(const QString& path) {
    QStringList pages = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(u'\f');
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // tail. Only that one entry goes; a blank last page stays in the list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages) page = page.simplified();
    return pages;
}

}  // namespace desossa::test

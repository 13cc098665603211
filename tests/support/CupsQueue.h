#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace desossa::test {

// The private CUPS server with its cups-pdf printer that CTest starts for the printing tests
// (tests/support/print-queue.sh). Its folder comes from DESOSSA_TEST_PRINT_QUEUE, else the
// build tree's default.
class CupsQueue {
public:
    CupsQueue();

    // Whether the queue runs here; otherwise why not, as the fixture found it.
    bool ready() const { return !printer_.isEmpty(); }
    QString whyNot() const { return whyNot_; }
    QString printer() const { return printer_; }

    // Points this process's print system clients (Qt's included) at the queue. Before the first
    // printer is looked up: the print system's library keeps the first server it was given.
    void use() const;

    struct Job {
        int id = 0;
        QString name;
        QString pdf;  // the file cups-pdf wrote for it
    };
    // The jobs the queue has finished, oldest first.
    QList<Job> finishedJobs() const;
    // Waits for the first job finished after job `afterId` (a generous bound); none when it
    // never comes.
    std::optional<Job> nextJob(int afterId) const;

private:
    QString dir_;
    QString printer_;
    QString whyNot_;
};

// What pdfinfo says of a PDF file ("Pages", "Title", ...).
QString pdfInfo(const QString& path, const QString& key);
// The text of each page of a PDF file, as pdftotext reads it, white space simplified.
QStringList pdfPageTexts(const QString& path);

}  // namespace desossa::test

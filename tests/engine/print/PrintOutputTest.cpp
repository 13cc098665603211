/*
 * Checks the order in which sheets are printed and what happens to the output path when a printer
 * writes PDF. The first suite tests printSequence alone, as plain page numbers; the others run
 * printReport and read the page texts back from the file. NumberedPages gives pages that can be
 * told apart, so folhas can state the expected order as a list of numbers. Several tests reuse a
 * printer or a generator, because neither a finished nor a cancelled job may spoil the next one.
 */
#include "engine/core/ModuleError.h"
#include "engine/core/Progress.h"
#include "engine/print/PagePainter.h"
#include "engine/print/PrintSequence.h"
#include "engine/report/NumberedPages.h"
#include "engine/report/ReportGenerator.h"
#include "engine/report/StoppingProgress.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <optional>

using namespace desossa;
using namespace desossa::report;
using desossa::test::fileBytes;
using desossa::test::folhas;
using desossa::test::NumberedPages;
using desossa::test::pdfPageTexts;
using desossa::test::StoppingProgress;

namespace {

// One call of printSequence and the sheets it must give. Pages count from 1 and last is included;
// a first page above the last stands for an empty range.
struct SequenceCase {
    const char* name;
    int first, last, copies;
    bool collate, reverse;
    std::vector<int> expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of a dump of
// bytes. Nothing here calls it by name, hence the attribute.
[[maybe_unused]] void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintSequenceCases : public ::testing::TestWithParam<SequenceCase> {};

}  // namespace

TEST_P(PrintSequenceCases, OrdersTheSheets) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(printSequence(c.first, c.last, c.copies, c.collate, c.reverse), c.expected);
}

// Collating repeats the whole range, 2 3 2 3, while uncollated copies repeat each page in place, 2
// 2 3 3. Reversing turns the pages round but keeps that grouping: 3 2 3 2 and 3 3 2 2. The lambda
// puts the case name into the test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sheets, PrintSequenceCases,
    ::testing::Values(SequenceCase{"oneCopy", 2, 4, 1, true, false, {2, 3, 4}},
                      SequenceCase{"collated", 2, 3, 2, true, false, {2, 3, 2, 3}},
                      SequenceCase{"uncollated", 2, 3, 2, false, false, {2, 2, 3, 3}},
                      SequenceCase{"reverseCollated", 2, 3, 2, true, true, {3, 2, 3, 2}},
                      SequenceCase{"reverseUncollated", 2, 3, 2, false, true, {3, 3, 2, 2}},
                      SequenceCase{"zeroCopiesIsOne", 1, 2, 0, true, false, {1, 2}},
                      SequenceCase{"emptyRange", 3, 2, 2, true, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A printer writing a PDF file takes no copies itself: the printing makes them, in the order
// asked for.
TEST(PrintToFile, HonoursCopiesCollationAndPageOrder) {
    struct Case {
        bool collate;
        QPrinter::PageOrder order;
        std::vector<int> expected;
    };
    const Case cases[] = {{true, QPrinter::FirstPageFirst, {2, 3, 2, 3}},
                          {false, QPrinter::FirstPageFirst, {2, 2, 3, 3}},
                          {true, QPrinter::LastPageFirst, {3, 2, 3, 2}},
                          {false, QPrinter::LastPageFirst, {3, 3, 2, 2}}};
    NumberedPages r(5);
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "collate " << c.collate << " order " << c.order);
        // A new printer for each case, so no setting carries over; the path stays the same, so
        // each later job replaces the file of the one before.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("copias.pdf"));
        printer.setOutputFileName(path);
        printer.setCopyCount(2);
        printer.setCollateCopies(c.collate);
        printer.setPageOrder(c.order);
        // The premise of the test: if the printer made the copies itself, printReport would not
        // need to repeat pages in the file.
        ASSERT_FALSE(printer.supportsMultipleCopies());
        // Sheets are counted, not distinct pages: two pages in two copies make 4.
        EXPECT_EQ(printReport(generator, printer, 2, 3), 4);
        EXPECT_EQ(pdfPageTexts(path), folhas(c.expected));
        // The caller's printer must come back with the path it was given, whatever name was used
        // during the job.
        EXPECT_EQ(printer.outputFileName(), path);
    }
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copias.pdf"});
}

// One printer serves one report after another, as the module's shared printer does.
TEST(PrintToFile, EachJobCarriesTheNameOfTheReportItPrints) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const QString& nome : {QStringLiteral("Primeiro"), QStringLiteral("Origem da O.P. 7")}) {
        // The report and its generator are new in each round while the printer is shared, so a
        // name left over from the first job would show in the second.
        NumberedPages r(1);
        r.report.documentName = nome;
        ReportGenerator generator(r.report);
        printer.setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
        EXPECT_EQ(printReport(generator, printer), 1);
        EXPECT_EQ(printer.docName(), nome);
    }
}

TEST(PrintToFile, TheWholeReportInReverseWithItsProgress) {
    NumberedPages r(4);
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("tudo.pdf")));
    printer.setPageOrder(QPrinter::LastPageFirst);
    StoppingProgress progress;
    // A range of 0 to 0 stands for the whole report.
    EXPECT_EQ(printReport(generator, printer, 0, 0, &progress), 4);
    EXPECT_EQ(pdfPageTexts(dir.filePath(QStringLiteral("tudo.pdf"))), folhas({4, 3, 2, 1}));
    // Told of every sheet, with the total, before it prints.
    ASSERT_GE(progress.done.size(), 4);
    // Only the last four calls are compared, because others may come before the printing starts.
    // The values count sheets already done, so the last one is 3 and not 4; they rise although the
    // pages go out from 4 down to 1.
    EXPECT_EQ(progress.done.mid(progress.done.size() - 4), (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(progress.lastTotal, 4);
}

TEST(PrintToFile, ACancelledJobLeavesTheOldFileAsItWas) {
    NumberedPages r(6);
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("antigo.pdf"));
    {
        // The block closes the file, and so flushes its text to disk, before the printer gets the
        // path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("conteúdo anterior");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    StoppingProgress progress;
    // Stops the job part-way through its six pages, when there is something to throw away.
    progress.stopAt = 3;
    EXPECT_THROW(printReport(generator, printer, 0, 0, &progress), Cancelled);
    EXPECT_EQ(fileBytes(path), QByteArray("conteúdo anterior"));
    // The listing includes hidden files, so a partial file under another name would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"antigo.pdf"});
    EXPECT_EQ(printer.outputFileName(), path);
    // The same printer prints again afterwards.
    EXPECT_EQ(printReport(generator, printer, 5, 6), 2);
    EXPECT_EQ(pdfPageTexts(path), folhas({5, 6}));
}

// Printing to a file takes the path as the exports do: a link is followed and stays a link, a
// device or a FIFO gets the bytes straight, a folder is refused, a full device is said so.
TEST(PrintToFile, WhatIsAtThePathDecidesHowItIsWritten) {
    // The trace shows the kind as its number, from 0 for Link to 4 for Folder.
    enum class Kind { Link, Fifo, Null, Full, Folder };
    const Kind kinds[] = {Kind::Link, Kind::Fifo, Kind::Null, Kind::Full, Kind::Folder};
    NumberedPages r(2);
    ReportGenerator generator(r.report);
    for (const Kind kind : kinds) {
        SCOPED_TRACE(int(kind));
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QString path = folder.filePath(QStringLiteral("r.pdf"));
        // Filled for the FIFO alone; the other kinds have nothing to read from while printing.
        std::optional<test::FifoReader> reader;
        switch (kind) {
            case Kind::Link:
                // The link is relative and its target does not exist yet, so the printing has to
                // create real.pdf through it.
                ASSERT_TRUE(QFile::link(QStringLiteral("real.pdf"), path));
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                // The reader comes before the printing, since opening a FIFO for writing normally
                // waits until someone reads.
                reader.emplace(path);
                break;
            case Kind::Null:
                // On Linux, character device 1, 3 is the null device, which accepts and drops all
                // bytes.
                path = test::ownCharDevice(folder, "null", 1, 3);
                break;
            case Kind::Full:
                // Device 1, 7 is the full device: a write to it fails with the error for no space
                // left.
                path = test::ownCharDevice(folder, "full", 1, 7);
                break;
            case Kind::Folder:
                ASSERT_TRUE(folder.mkdir(QStringLiteral("r.pdf")));
                break;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString error;
        try {
            // The error is caught and kept, so that the checks below run for jobs that fail and
            // jobs that succeed; it stays empty on success.
            EXPECT_EQ(printReport(generator, printer, 0, 0), 2);
        } catch (const ModuleError& e) {
            error = e.message();
        }
        // The reader is finished before anything is judged, and also when the printing failed.
        const QByteArray fromFifo = reader ? reader->finish() : QByteArray();
        EXPECT_EQ(printer.outputFileName(), path);
        switch (kind) {
            case Kind::Link:
                EXPECT_EQ(error, QString());
                // Replacing the link itself with a regular file would put the right pages at the
                // path but fail here.
                EXPECT_TRUE(QFileInfo(path).isSymLink());
                EXPECT_EQ(pdfPageTexts(folder.filePath(QStringLiteral("real.pdf"))),
                          folhas({1, 2}));
                break;
            case Kind::Fifo:
                EXPECT_EQ(error, QString());
                EXPECT_TRUE(fromFifo.startsWith("%PDF-"));
                // Trimmed because a line break may follow the end marker; finding the marker shows
                // that the reader got the document to its end.
                EXPECT_TRUE(fromFifo.trimmed().endsWith("%%EOF"));
                // The path must not have become a regular file.
                EXPECT_FALSE(QFileInfo(path).isFile());
                break;
            case Kind::Null:
                EXPECT_EQ(error, QString());
                // The device must still be there under the same numbers, not a file put in its
                // place.
                EXPECT_TRUE(test::isCharDevice(path, 1, 3));
                break;
            case Kind::Full:
                // The message names the path the caller gave, not that of any file used on the
                // way.
                EXPECT_EQ(error, QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há "
                                                "espaço livre no disco.")
                                     .arg(path));
                EXPECT_TRUE(test::isCharDevice(path, 1, 7));
                break;
            case Kind::Folder:
                EXPECT_TRUE(error.contains(QStringLiteral("é uma pasta"))) << error.toStdString();
                EXPECT_TRUE(QFileInfo(path).isDir());
                break;
        }
        // Nothing hidden is left beside it.
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot))
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
}

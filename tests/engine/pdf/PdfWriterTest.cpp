/*
 * Exports reports to PDF files in a temporary folder, then reads them back to check text
 * positions, fonts, accents, page order and progress. The first tests compare the file with the
 * pages that the same ReportGenerator lays out, so the layout itself is the reference. The last
 * ones cover failure and cancelling, where the error must name the path and an existing file must
 * keep its bytes. The font test runs the pdffonts and pdftotext programs, which have to be
 * installed.
 */
#include "engine/core/ModuleError.h"
#include "engine/core/Progress.h"
#include "engine/pdf/PdfWriter.h"
#include "engine/report/MixedReport.h"
#include "engine/report/NumberedPages.h"
#include "engine/report/PdfWords.h"
#include "engine/report/ReportFixture.h"
#include "engine/report/StoppingProgress.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace desossa;
using namespace desossa::report;
using namespace desossa::test;

namespace {

// PDF coordinates are in points and page layouts in millimetres; dividing by this, about 2.835,
// turns 595 points into 209.9 mm.
constexpr double kPtPerMm = 72.0 / 25.4;

}  // namespace

TEST(ReportRenderers, PdfTextSitsWhereThePagesPutIt) {
    MixedReport r;
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    exportPdf(generator, path);
    ASSERT_EQ(generator.pageCount(), 4);
    const QList<QList<Word>> pages = pdfWords(path);
    ASSERT_EQ(pages.size(), 4);
    int compared = 0;
    for (int p = 0; p < 4; ++p) {
        const Page& page = *generator.page(p);
        QList<Word> words = pages[p];
        for (const PageItem* item : page.textItems()) {
            const QString text = page.text(*item).toString();
            // The PDF is read back word by word, so a text with a space in it has no single word
            // to match.
            if (text.contains(' ')) continue;
            SCOPED_TRACE(text.toStdString());
            auto it = std::find_if(words.begin(), words.end(),
                                   [&](const Word& w) { return w.text == text; });
            ASSERT_NE(it, words.end()) << "page " << p + 1;
            const FontSpec& font = page.resources->fonts[item->font];
            // The baseline lies below the top of the word, so 0.905 of the font size is taken off:
            // at 10 points that is 9.05 points, or 3.19 mm.
            const double top = page.baseline(*item) - 0.905 * font.pointSize / kPtPerMm;
            EXPECT_NEAR(it->xMin / kPtPerMm, item->aux, 1.0);
            EXPECT_NEAR(it->xMax / kPtPerMm, item->aux + textWidth(page, *item), 1.0);
            EXPECT_NEAR(it->yMin / kPtPerMm, top, 1.0);
            // A matched word is used up, so a text that repeats on the page is compared with its
            // next occurrence.
            words.erase(it);
            ++compared;
        }
    }
    // Guards against a pass where the filter on spaces skipped nearly everything.
    EXPECT_GT(compared, 100);
}

TEST(ReportRenderers, PdfEmbedsLiberationFontsAndKeepsAccents) {
    MixedReport r;
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    const QString path = dir.filePath("fonts.pdf");
    exportPdf(generator, path);
    QProcess fonts;
    fonts.start("pdffonts", {path});
    fonts.waitForFinished(60000);
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(list.contains("LiberationSans-Bold")) << list.toStdString();
    EXPECT_TRUE(list.contains("LiberationSans-BoldItalic")) << list.toStdString();
    // In the emb, sub and uni columns of pdffonts, two "no" in a row mark a font that is not
    // embedded and subset, or is neither subset nor mapped to Unicode. Empty output would pass
    // here, but fails the two checks above.
    EXPECT_FALSE(list.contains(QRegularExpression(" no +no +"))) << list.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    text.waitForFinished(60000);
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* word :
         {"Produção:", "Emissão:", "Miúdos", "Peça44", "44.022,000", "Desossa/Embalagem:"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word;
}

TEST(ReportRenderers, PdfExportFailuresNameThePath) {
    MixedReport r;
    ReportGenerator generator(r.report);
    const QString path = "/nonexistent-folder/sub/report.pdf";
    try {
        exportPdf(generator, path);
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // A path of blanks alone is refused as well.
    EXPECT_THROW(exportPdf(generator, "  "), ModuleError);
    // The generator still yields a document after two failed exports.
    const QByteArray bytes = pdfBytes(generator);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
}

TEST(PdfExport, PagesWithProgressAndACancelThatKeepsTheOldFile) {
    NumberedPages r(5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    {
        ReportGenerator generator(r.report);
        StoppingProgress progress;
        exportPdf(generator, path, &progress);
        EXPECT_EQ(pdfPageTexts(path), folhas({1, 2, 3, 4, 5}));
        EXPECT_EQ(progress.done.first(), 0);
        EXPECT_EQ(progress.done.last(), 5);
        EXPECT_EQ(progress.lastTotal, 5);
    }
    const QByteArray before = fileBytes(path);
    {
        // A new generator lays the pages out again, so the cancel meets a full export over the
        // finished file.
        ReportGenerator generator(r.report);
        StoppingProgress progress;
        progress.stopAt = 2;
        EXPECT_THROW(exportPdf(generator, path, &progress), Cancelled);
    }
    EXPECT_EQ(fileBytes(path), before);
    // Hidden files are listed too, so a leftover temporary file would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"relatorio.pdf"});
}

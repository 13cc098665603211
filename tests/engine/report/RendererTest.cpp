/*
 * Checks that the PDF writer, the painter, the page images and the printer put a page's content
 * where the generator placed it. MixedReport supplies the pages, and each output is read back by
 * independent means: pdfWords and other command-line tools for PDF files, TextRecorder for
 * QPainter calls, and single pixels for images. Page positions are in mm, so each test first
 * converts what it reads back from points or pixels. The tests need pdftotext and pdffonts on the
 * PATH.
 */
#include "ReportFixture.h"
#include "RowTable.h"
#include "engine/core/ModuleError.h"
#include "engine/report/PagePainter.h"
#include "engine/report/PdfWriter.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextItem>

using namespace desossa::report;
using desossa::ModuleError;
using desossa::test::RowTable;
using desossa::test::textWidth;

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 1 mm is about 2.835 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// Three pages of Portuguese text in several fonts, alignments and sizes.
struct MixedReport {
    RowTable table{{"PROCESSO", "DESCRICAO", "PESO"}, {}};
    Report report;

    MixedReport() {
        // Each process gets 75 rows of 4 mm, 300 mm in all and more than an A4 page holds. It
        // therefore runs over two pages, and newPage starts the second process on a fresh one,
        // which makes the four pages the tests expect.
        for (int i = 0; i < 150; ++i) {
            // The name has no space, so pdftotext returns it as one word that can be looked up.
            table.append({i < 75 ? "Desossa" : "Miúdos", QString("Peça%1").arg(i), 1000.5 * i});
        }
        report.name = "mixed";
        report.dataSource = &table;
        report.pageHeader.height = 20;
        report.pageHeader.addDataText("title", {50, 3, 130, 6}, "PROCESSO", {"Arial", 14, true});
        report.pageHeader.addLabel("line1", {2, 12, 30, 4}, "Produção:", {"Arial", 9});
        report.pageHeader.addShape("grey", {170, 10, 14, 8}, QColor("#EEEEEE"), false);
        report.pageHeader.addLabel("r20", {172, 11, 10, 5}, "R20", {"Arial", 11, true},
                                   Alignment::Right);
        report.pageHeader.addLine("rule", {0, 19, 185, 0.3});
        QImage logo(40, 20, QImage::Format_ARGB32);
        // Half-transparent pixels, so the outputs also have to cope with an alpha channel.
        logo.fill(QColor(0, 0, 255, 128));
        report.pageHeader.addImage("logo", {2, 2, 40, 8}).picture = logo;
        Group& g = report.addGroup("process", "PROCESSO");
        g.newPage = true;
        g.reprintHeader = true;
        g.header.height = 8;
        g.header.addLabel("hdr", {1, 2, 34, 4}, "Desossa/Embalagem:", {"Arial", 8, true, true},
                          Alignment::Right);
        g.header
            .addLabel("centred", {60, 2, 26, 4}, "Rastreabilidade", {"Arial", 7, true, true},
                      Alignment::Center)
            .autoSize = false;
        report.detail.height = 4;
        report.detail.addDataText("desc", {11, 0, 46, 4}, "DESCRICAO", {"Arial", 7});
        report.detail.addDataText("peso", {110, 0, 20, 4}, "PESO", {"Arial", 7}, Alignment::Right,
                                  "#,0.000;-#,0.000");
        g.footer.height = 6;
        // Sums the rows of one process: the first has 1000.5 x (0 + 1 + ... + 74) = 1000.5 x 2775
        // = 2776387.5.
        g.footer.addSumCalc("total", {100, 1, 30, 4}, "PESO", &g, {"Arial", 6, true},
                            Alignment::Right, "#,0.000;-#,0.000");
        report.pageFooter.height = 10;
        report.pageFooter.addLabel("emissao", {130, 2, 14, 4}, "Emissão:", {"Arial", 9});
        report.pageFooter.addSystemValue("page", {170, 2, 10, 4}, SystemValueKind::PageNumber,
                                         {"Arial", 9}, Alignment::Right);
    }
};

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // in pt
};

// Words per page as pdftotext -bbox finds them.
QList<QList<Word>> pdfWords(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    // Waits at most 60 seconds, and the result is not examined: a tool that failed to start shows
    // up as an empty list, which the callers catch by asserting the page count.
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression pageStart("<page ");
    static const QRegularExpression wordRe(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    const QStringList parts = html.split(pageStart);
    // Part 0 is what precedes the first page tag. A page without words still adds an empty list,
    // so list indexes stay equal to page indexes.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QList<Word> words;
        auto it = wordRe.globalMatch(parts[i]);
        while (it.hasNext()) {
            const auto m = it.next();
            QString text = m.captured(5);
            text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
            words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        pages.append(words);
    }
    return pages;
}

// A paint device that only records the texts drawn on it and where.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QPointF at;  // device pixels
    };

    class Engine : public QPaintEngine {
    public:
        // AllFeatures tells QPainter that nothing has to be emulated, so text arrives as text
        // items and the transform as state.
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        // Returning false here would keep the painter from becoming active, and nothing would be
        // recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            // The state carries flags for what changed since the last call, so the transform is
            // kept for the text items that follow.
            if (changed.state() & DirtyTransform) transform_ = changed.transform();
        }
        // Pixmaps, paths, polygons and images are accepted and dropped, since the test compares
        // texts alone.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            // The point is the start of the baseline in the painter's coordinates; mapping it
            // through the current transform gives device pixels.
            owner_.drawn.append({item.text(), transform_.map(p)});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& owner_;
        QTransform transform_;
    };

    // Filled in drawing order, which the test matches one to one with the page's text items.
    QList<Drawn> drawn;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                // 3000 px is 254 mm at 300 dpi, less than the height of A4. That does no harm,
                // because the engine records positions without looking at the device size.
                return 3000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                // Logical and physical resolution agree, so 1 mm is 300 / 25.4 = 11.81 px, the
                // scale the test passes to paintPage.
                return 300;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads this metric as the pixel ratio multiplied by a fixed scale, so a ratio
                // of 1 is the scale itself.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // engine can be changed.
    mutable Engine engine_{*this};
};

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
        // A copy, because matched words are removed from it. Without the removal, a text printed
        // twice would be compared with its first occurrence both times.
        QList<Word> words = pages[p];
        for (const PageItem* item : page.textItems()) {
            const QString text = page.text(*item).toString();
            // pdftotext splits at spaces, so a text of several words would have no single match.
            if (text.contains(' ')) continue;
            SCOPED_TRACE(text.toStdString());
            auto it = std::find_if(words.begin(), words.end(),
                                   [&](const Word& w) { return w.text == text; });
            ASSERT_NE(it, words.end()) << "page " << p + 1;
            const FontSpec& font = page.resources->fonts[item->font];
            // Goes from the baseline up to the top of the word box, which is what the tool
            // reports. For the 14 pt title that is 0.905 x 14 / 2.835 = 4.47 mm.
            const double top = page.baseline(*item) - 0.905 * font.pointSize / kPtPerMm;
            // Compared with aux rather than x, since aux is where the text itself begins once it
            // has been aligned in its box.
            EXPECT_NEAR(it->xMin / kPtPerMm, item->aux, 1.0);
            EXPECT_NEAR(it->xMax / kPtPerMm, item->aux + textWidth(page, *item), 1.0);
            EXPECT_NEAR(it->yMin / kPtPerMm, top, 1.0);
            words.erase(it);
            ++compared;
        }
    }
    // Guards against a run that skipped nearly all texts and so proved nothing.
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
    // pdffonts prints yes/no columns for embedded and subset side by side; two neighbouring "no"
    // mark a font that was left out of the file.
    EXPECT_FALSE(list.contains(QRegularExpression(" no +no +"))) << list.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    text.waitForFinished(60000);
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    // "44.022,000" is the weight of row 44, 1000.5 x 44 = 44022, with a point for thousands and a
    // comma for decimals.
    for (const char* word :
         {"Produção:", "Emissão:", "Miúdos", "Peça44", "44.022,000", "Desossa/Embalagem:"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word;
}

TEST(ReportRenderers, PainterDrawsTheSameTextsInTheSamePlaces) {
    MixedReport r;
    ReportGenerator generator(r.report);
    for (int p = 0; p < 2; ++p) {
        const Page& page = *generator.page(p);
        TextRecorder recorder;
        {
            // The inner block ends the painter before the recorder is read and destroyed.
            QPainter painter(&recorder);
            paintPage(page, painter, 300 / 25.4);
        }
        const QList<const PageItem*> items = page.textItems();
        ASSERT_EQ(recorder.drawn.size(), items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(page.text(*items[i]).toString().toStdString());
            EXPECT_EQ(recorder.drawn[i].text, page.text(*items[i]));
            const QPointF mm = recorder.drawn[i].at / (300 / 25.4);
            // The tolerance of 0.05 mm is about 0.6 px at 300 dpi, much tighter than the 1 mm
            // allowed for word boxes from a PDF.
            EXPECT_NEAR(mm.x(), items[i]->aux, 0.05);
            EXPECT_NEAR(mm.y(), page.baseline(*items[i]), 0.05);
        }
    }
}

TEST(ReportRenderers, PageImagesAtAnyZoom) {
    MixedReport r;
    ReportGenerator generator(r.report);
    const Page& page = *generator.page(0);
    const QImage full = renderPageImage(page, 1.0, 96);
    // A4 at 96 dpi is 793.7 x 1122.5 px, and 198.4 x 280.6 px at a quarter of the size; the
    // expected sizes are these rounded up.
    EXPECT_EQ(full.size(), QSize(794, 1123));
    const QImage small = renderPageImage(page, 0.25, 96);
    EXPECT_EQ(small.size(), QSize(199, 281));
    // The grey shape of the header is painted where the page puts it.
    const double pxPerMm = 96 / 25.4;
    // 12.7 mm is the page margin. The point (171, 17.5) lies inside the shape, which spans 170 to
    // 184 and 10 to 18 mm, and below the "R20" label, which ends at 16 mm. It falls on pixel (694,
    // 114).
    EXPECT_EQ(full.pixelColor(int((12.7 + 171) * pxPerMm), int((12.7 + 17.5) * pxPerMm)),
              QColor("#EEEEEE"));
    // About 1.3 mm from the corner, inside the margin, where the bare paper shows.
    EXPECT_EQ(full.pixelColor(5, 5), QColor(Qt::white));
}

TEST(ReportRenderers, PrintsAPageRange) {
    MixedReport r;
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Writing to a PDF file lets the test run without a printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // The range counts from 1 and includes both ends, so 2 to 3 prints two pages, while
    // generator.page() counts from 0: printed sheet 0 is page index 1.
    EXPECT_EQ(printReport(generator, printer, 2, 3), 2);
    const QList<QList<Word>> pages = pdfWords(dir.filePath("printed.pdf"));
    ASSERT_EQ(pages.size(), 2);
    auto has = [](const QList<Word>& words, const QString& text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const Word& w) { return w.text == text; });
    };
    for (int p = 0; p < 2; ++p) {
        const Page& page = *generator.page(p + 1);
        EXPECT_TRUE(has(pages[p], page.text(*page.textItems()[4]).toString()));
        EXPECT_TRUE(has(pages[p], page.text(*page.textItems().last()).toString()));
    }
    // The report has four pages, so a range starting at 7 selects nothing and is an error.
    EXPECT_THROW(printReport(generator, printer, 7, 9), ModuleError);
}

TEST(ReportRenderers, PdfExportFailuresNameThePath) {
    MixedReport r;
    ReportGenerator generator(r.report);
    const QString path = "/nonexistent-folder/sub/report.pdf";
    try {
        exportPdf(generator, path);
        // FAIL() returns from the test instead of throwing, so it is not caught below; without it,
        // an export that succeeded would pass unnoticed.
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_THROW(exportPdf(generator, "  "), ModuleError);
    // The same generator is used after two failed exports, which shows that they leave it usable.
    const QByteArray bytes = pdfBytes(generator);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
}

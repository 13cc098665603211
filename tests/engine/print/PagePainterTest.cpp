/*
 * Checks that painting a page gives the same result as its layout, on three targets: a recording
 * device, an image and a printer that writes PDF. TextRecorder stands in for a real device:
 * QPainter sends its calls to the Engine inside, which turns text positions into device pixels and
 * appends them to the recorder's list. The tests convert those pixels back to millimetres and
 * compare them with the page items, in drawing order.
 */
#include "engine/core/ModuleError.h"
#include "engine/print/PagePainter.h"
#include "engine/report/MixedReport.h"
#include "engine/report/PdfWords.h"
#include "engine/report/ReportFixture.h"

#include <gtest/gtest.h>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextItem>

using namespace desossa::report;
using desossa::ModuleError;
using desossa::test::MixedReport;
using desossa::test::pdfWords;
using desossa::test::Word;

namespace {

// A paint device that only records the texts drawn on it and where.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QPointF at;  // device pixels
    };

    // QPainter reports a transform only when it changes and then passes text points in logical
    // coordinates, so the engine keeps the latest transform and maps each point itself.
    // AllFeatures tells QPainter that nothing needs emulating.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            if (changed.state() & DirtyTransform) transform_ = changed.transform();
        }
        // Shapes and images are dropped on purpose; drawPixmap must exist because it is pure
        // virtual in QPaintEngine.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            owner_.drawn.append({item.text(), transform_.map(p)});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& owner_;
        QTransform transform_;
    };

    QList<Drawn> drawn;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // Describes a square of 3000 pixels at 300 dpi, that is 10 inches or 254 mm. The dpi must
    // agree with the 300 / 25.4 scale the test gives paintPage, since fonts sized in points are
    // resolved through it.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 3000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 300;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The same ratio of 1, in the fixed-point form Qt uses for fractional ratios.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because paintEngine() is const but must return a non-const pointer. The engine only
    // stores the reference while the recorder is being built.
    mutable Engine engine_{*this};
};

}  // namespace

TEST(ReportRenderers, PainterDrawsTheSameTextsInTheSamePlaces) {
    MixedReport r;
    ReportGenerator generator(r.report);
    for (int p = 0; p < 2; ++p) {
        const Page& page = *generator.page(p);
        TextRecorder recorder;
        {
            QPainter painter(&recorder);
            paintPage(page, painter, 300 / 25.4);
        }
        const QList<const PageItem*> items = page.textItems();
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(recorder.drawn.size(), items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(page.text(*items[i]).toString().toStdString());
            EXPECT_EQ(recorder.drawn[i].text, page.text(*items[i]));
            // Back from pixels to millimetres at 11.81 pixels each, so the tolerance of 0.05 mm is
            // about 0.6 of a pixel.
            const QPointF mm = recorder.drawn[i].at / (300 / 25.4);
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
    EXPECT_EQ(full.size(), QSize(794, 1123));
    const QImage small = renderPageImage(page, 0.25, 96);
    // Both sizes match a sheet of 210 by 297 mm with fractions rounded up: 793.7 by 1122.5 pixels
    // at full size, 198.4 by 280.6 at a quarter.
    EXPECT_EQ(small.size(), QSize(199, 281));
    // The grey shape of the header is painted where the page puts it.
    const double pxPerMm = 96 / 25.4;
    // The point is 183.7 mm across and 30.2 mm down, which is pixel 694, 114 at 96 dpi.
    EXPECT_EQ(full.pixelColor(int((12.7 + 171) * pxPerMm), int((12.7 + 17.5) * pxPerMm)),
              QColor("#EEEEEE"));
    EXPECT_EQ(full.pixelColor(5, 5), QColor(Qt::white));
}

TEST(ReportRenderers, PrintsAPageRange) {
    MixedReport r;
    ReportGenerator generator(r.report);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // The range counts from 1 and includes both ends, and the result is the number of pages
    // printed.
    EXPECT_EQ(printReport(generator, printer, 2, 3), 2);
    const QList<QList<Word>> pages = pdfWords(dir.filePath("printed.pdf"));
    ASSERT_EQ(pages.size(), 2);
    auto has = [](const QList<Word>& words, const QString& text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const Word& w) { return w.text == text; });
    };
    for (int p = 0; p < 2; ++p) {
        // Page 0 of the printed file is the report's second page, which has index 1.
        const Page& page = *generator.page(p + 1);
        // The comparison is with whole words, so the items picked here must hold no space.
        EXPECT_TRUE(has(pages[p], page.text(*page.textItems()[4]).toString()));
        EXPECT_TRUE(has(pages[p], page.text(*page.textItems().last()).toString()));
    }
    // A range wholly past the last page is an error, not an empty job.
    EXPECT_THROW(printReport(generator, printer, 7, 9), ModuleError);
}

#include "engine/print/PagePainter.h"

#include "engine/core/ModuleError.h"
#include "engine/io/OutputFile.h"
#include "engine/print/PrintSequence.h"
#include "engine/report/FontMetrics.h"
#include "engine/report/ReportGenerator.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <cmath>
#include <optional>

namespace desossa::report {
namespace {

// The painter works in hundredths of a mm so that font pixel sizes stay whole numbers.
constexpr double kUnitsPerMm = 100.0;

QPointF at(double xMm, double yMm) {
    return QPointF(xMm * kUnitsPerMm, yMm * kUnitsPerMm);
}

QRectF box(const PageItem& item) {
    return QRectF(item.x * kUnitsPerMm, item.y * kUnitsPerMm, item.w * kUnitsPerMm,
                  item.h * kUnitsPerMm);
}

double penWidth(double points) {
    return points * FontMetrics::kMmPerPt * kUnitsPerMm;
}

}  // namespace

void paintPage(const Page& page, QPainter& painter, double pixelsPerMm, const QPointF& origin) {
    painter.save();
    painter.translate(origin);
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(
        QRectF(0, 0, page.size.width() * kUnitsPerMm, page.size.height() * kUnitsPerMm), Qt::white);
    const PageResources& resources = *page.resources;
    int currentFont = -1;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case ItemKind::Text: {
                if (item.font != currentFont) {
                    currentFont = item.font;
                    const FontSpec& fontSpec = resources.fonts[item.font];
                    QFont font = resources.metrics[item.font]->font();
                    font.setPixelSize(
                        std::max(1, int(std::lround(fontSpec.pointSize * FontMetrics::kMmPerPt *
                                                    kUnitsPerMm))));
                    painter.setFont(font);
                    painter.setPen(Qt::black);
                }
                if (item.clipped()) {
                    painter.save();
                    painter.setClipRect(QRectF(item.x * kUnitsPerMm, 0, item.w * kUnitsPerMm,
                                               page.size.height() * kUnitsPerMm));
                }
                painter.drawText(at(item.aux, page.baseline(item)), page.text(item).toString());
                if (item.clipped()) painter.restore();
                break;
            }
            case ItemKind::Line: {
                QPen pen(Qt::black, penWidth(item.aux));
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(at(item.x, item.y), at(item.x + item.w, item.y + item.h));
                currentFont = -1;
                break;
            }
            case ItemKind::Rect: {
                const QRectF r = box(item);
                if (qAlpha(item.fill) != 0) painter.fillRect(r, QColor::fromRgba(item.fill));
                if (item.aux > 0.0f) {
                    const double w = penWidth(item.aux);
                    QPen pen(Qt::black, w);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
                }
                currentFont = -1;
                break;
            }
            case ItemKind::Image:
                if (item.textOffset < resources.images.size())
                    painter.drawImage(box(item), resources.images[item.textOffset]);
                break;
        }
    }
    painter.restore();
}

QImage renderPageImage(const Page& page, double zoom, double dpi) {
    const double pixelsPerMm = zoom * dpi / 25.4;
    QImage image(std::max(1, int(std::ceil(page.size.width() * pixelsPerMm))),
                 std::max(1, int(std::ceil(page.size.height() * pixelsPerMm))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(page, painter, pixelsPerMm);
    painter.end();
    return image;
}

namespace {

// The last page of a range (0: the report's last), generating as far as needed and telling
// the progress every few pages, since a long report takes a moment to make.
int lastPageOf(ReportGenerator& generator, int toPage, Progress* progress) {
    constexpr int kPagesPerTick = 64;
    for (int index = generator.generatedPageCount();; ++index) {
        if (toPage > 0 && index >= toPage) return toPage;
        if (index % kPagesPerTick == 0) advanceOrStop(progress, 0, 0);
        if (!generator.page(index)) return generator.generatedPageCount();
    }
}

}  // namespace

int printReport(ReportGenerator& generator, QPrinter& printer, int fromPage, int toPage,
                Progress* progress) {
    if (fromPage <= 0 && toPage <= 0) {
        // The range the print dialog left on the printer, if any.
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    const int first = std::max(1, fromPage);
    const auto firstPage = generator.page(first - 1);
    if (!firstPage) {
        throw ModuleError(QStringLiteral("O relatório não tem a página %1 (tem %2).")
                              .arg(first)
                              .arg(generator.pageCount()));
    }
    const QSizeF size = firstPage->size;
    const int last = lastPageOf(generator, toPage, progress);
    // Copies and collation are the print system's when it takes them (a printer queue); a file
    // gets them here. Qt hands the page order to no print system on this platform.
    const bool deviceCopies = printer.supportsMultipleCopies();
    const std::vector<int> sheets =
        printSequence(first, last, deviceCopies ? 1 : printer.copyCount(), printer.collateCopies(),
                      printer.pageOrder() == QPrinter::LastPageFirst);

    // The job's name in the print queue: this report's, on a printer that served others before.
    printer.setDocName(generator.report().documentName);
    const bool landscape = size.width() > size.height();
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // A file is printed in memory, where Qt's writer cannot fail unnoticed, and goes to its
    // place whole at the end, so a cancelled or failed job leaves no half file.
    const QString fileName = printer.outputFileName();
    std::optional<OutputFile> file;
    std::optional<MemoryFile> memory;
    if (!fileName.isEmpty()) {
        file.emplace(fileName);
        memory.emplace();
        printer.setOutputFileName(memory->path());
    }
    const auto restoreName = qScopeGuard([&] {
        if (file) printer.setOutputFileName(fileName);
    });
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw ModuleError(
            QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                .arg(printer.printerName().isEmpty() ? fileName : printer.printerName()));
    }
    const double pixelsPerMm = printer.resolution() / 25.4;
    const qint64 total = qint64(sheets.size());
    try {
        for (qint64 k = 0; k < total; ++k) {
            advanceOrStop(progress, k, total);
            const auto page = generator.page(sheets[size_t(k)] - 1);
            if (k > 0 && !printer.newPage()) {
                throw ModuleError(QStringLiteral("A impressão foi interrompida na página %1.")
                                      .arg(sheets[size_t(k)]));
            }
            paintPage(*page, painter, pixelsPerMm);
        }
    } catch (...) {
        // Nothing reaches the printer queue, and the file's temporary is removed.
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end() && file)
        OutputFile::throwWriteError(fileName, QStringLiteral("falha na impressão."));
    if (file) {
        printer.setOutputFileName(fileName);
        file->write(*memory);
        file->commit();
    }
    return int(total);
}

}  // namespace desossa::report

#pragma once

#include "engine/report/ReportObjects.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace desossa {
class DataSource;
}

namespace desossa::report {

class FontMetrics;

enum class ItemKind : quint8 { Text, Line, Rect, Image };

// One placed thing on a generated page, in mm from the page's top left corner. Kept small:
// texts live in the page's text pool, fonts and images in the shared resources.
struct PageItem {
    float x = 0;  // frame, in mm; for a line: start point and extent (one of w, h is 0)
    float y = 0;
    float w = 0;
    float h = 0;
    // Text: where the text starts, in mm (alignment already applied); line: weight in pt;
    // rect: border weight in pt (0: no border).
    float aux = 0;
    quint32 textOffset = 0;  // text: offset into Page::texts; image: index into the images
    quint16 textLength = 0;
    quint16 font = 0;  // index into PageResources::fonts
    QRgb fill = 0;     // rect: fill colour, alpha 0 for none
    ItemKind kind = ItemKind::Text;
    Alignment alignment = Alignment::Left;
    quint8 flags = 0;

    // Text wider than its fixed box: renderers cut it at the box's left and right edges.
    static constexpr quint8 kClipped = 1;
    bool clipped() const { return flags & kClipped; }
};

// What the pages of one generation share.
struct PageResources {
    std::vector<FontSpec> fonts;
    std::vector<const FontMetrics*> metrics;  // parallel to fonts; owned by the metrics cache
    std::vector<QImage> images;
};

// Where one data row of a report (the main one or a sub-report) is printed on a page, for
// readers that act on the row under the mouse.
struct RowSpot {
    QRectF frame;  // in mm from the page's top left corner
    const DataSource* source = nullptr;
    int row = 0;
};

struct Page {
    int number = 0;  // 1-based
    QSizeF size;     // in mm
    std::vector<PageItem> items;
    QString texts;  // every text of the page, back to back
    std::shared_ptr<const PageResources> resources;
    // The detail rows and group headers and footers, in the order they were placed.
    std::vector<RowSpot> rows;

    QStringView text(const PageItem& item) const {
        return QStringView(texts).mid(item.textOffset, item.textLength);
    }
    // Baseline of a text item, in mm from the page top.
    double baseline(const PageItem& item) const;
    // Text items in page order, for readers that look for words.
    QList<const PageItem*> textItems() const;
    // The first text item whose text equals `text`; null when there is none.
    const PageItem* findText(QStringView text) const;
    // The row printed at `point` (in mm): the innermost one, a sub-report's row before the
    // band around it; null where no row is.
    const RowSpot* rowAt(const QPointF& point) const;
};

}  // namespace desossa::report

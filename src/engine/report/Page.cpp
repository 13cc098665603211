#include "engine/report/Page.h"

#include "engine/report/FontMetrics.h"

namespace desossa::report {

// Pages of a long report hold millions of items: keep them small.
static_assert(sizeof(PageItem) <= 36);

double Page::baseline(const PageItem& item) const {
    const FontSpec& font = resources->fonts[item.font];
    return item.y + resources->metrics[item.font]->ascent(font.pointSize);
}

QList<const PageItem*> Page::textItems() const {
    QList<const PageItem*> out;
    for (const PageItem& item : items) {
        if (item.kind == ItemKind::Text) out.append(&item);
    }
    return out;
}

const PageItem* Page::findText(QStringView wanted) const {
    for (const PageItem& item : items) {
        if (item.kind == ItemKind::Text && text(item) == wanted) return &item;
    }
    return nullptr;
}

const RowSpot* Page::rowAt(const QPointF& point) const {
    // Bands nest (a group header holding a sub-report): the smallest frame is the innermost.
    const RowSpot* found = nullptr;
    for (const RowSpot& spot : rows) {
        if (!spot.frame.contains(point)) continue;
        const double area = spot.frame.width() * spot.frame.height();
        if (!found || area < found->frame.width() * found->frame.height()) found = &spot;
    }
    return found;
}

}  // namespace desossa::report

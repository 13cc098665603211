#pragma once

#include "engine/report/FontMetrics.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"
#include "engine/report/ReportGenerator.h"

#include <QStringList>

namespace desossa::test {

// Texts of a page in the order they were placed.
inline QStringList pageTexts(const report::Page& page) {
    QStringList out;
    for (const report::PageItem* item : page.textItems()) out << page.text(*item).toString();
    return out;
}

inline const report::PageItem& textItem(const report::Page& page, const QString& text) {
    const report::PageItem* item = page.findText(text);
    if (!item) throw std::runtime_error("no text item " + text.toStdString());
    return *item;
}

// Width in mm of a text as the engine measures it.
inline double textWidth(const report::Page& page, const report::PageItem& item) {
    const auto& font = page.resources->fonts[item.font];
    return page.resources->metrics[item.font]->width(page.text(item), font.pointSize);
}

}  // namespace desossa::test

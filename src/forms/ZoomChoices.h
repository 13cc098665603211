#pragma once

#include "engine/ui/ZoomSetting.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace desossa {

// The preview's zoom list apart from its painting: its items, the zoom each chooses, and the
// item that shows a zoom chosen elsewhere (the wheel's steps).
class ZoomChoices {
public:
    // How the pages are fitted, as the viewer takes it; a percentage keeps its number in
    // `percent`.
    using Fit = ui::ZoomSetting;
    struct Zoom {
        Fit fit = Fit::PageWidth;
        int percent = 100;
        bool operator==(const Zoom&) const = default;
    };

    // The list's items, in order.
    static QStringList items();
    // The zoom the item at `index` chooses; none for no item.
    static std::optional<Zoom> zoomOf(int index);
    // The item showing `zoom`, -1 for a step between the items. "Tamanho Normal" and "100%" are
    // the same zoom: the one shown now (`current`) stays.
    static int indexOf(const Zoom& zoom, int current);
    // A percentage as the list writes it ("125%").
    static QString textOf(int percent);
};

}  // namespace desossa

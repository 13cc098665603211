/*
 * Maps each row of the zoom list to a zoom and back. Both directions rely on the order items()
 * builds: two fits, the normal size, then the percentages.
 */
#include "forms/ZoomChoices.h"

#include <array>

namespace desossa {

namespace {

constexpr int kNormalSize = 2;
constexpr std::array kPercentages{10, 25, 50, 75, 100, 150};

}  // namespace

QStringList ZoomChoices::items() {
    QStringList list{QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                     QStringLiteral("Tamanho Normal")};
    for (const int percent : kPercentages) list << textOf(percent);
    return list;
}

std::optional<ZoomChoices::Zoom> ZoomChoices::zoomOf(int index) {
    if (index == 0) return Zoom{Fit::PageWidth};
    if (index == 1) return Zoom{Fit::WholePage};
    if (index == kNormalSize) return Zoom{Fit::Percentage, 100};
    // Index 3 gives step 0, 10%, and index 8 gives step 5, 150%. Index -1 gives -4, so no zoom.
    const int step = index - kNormalSize - 1;
    if (step < 0 || step >= int(kPercentages.size())) return std::nullopt;
    return Zoom{Fit::Percentage, kPercentages[size_t(step)]};
}

int ZoomChoices::indexOf(const Zoom& zoom, int current) {
    switch (zoom.fit) {
        case Fit::PageWidth:
            return 0;
        case Fit::WholePage:
            return 1;
        case Fit::Percentage:
            break;
    }
    if (zoom.percent == 100 && current == kNormalSize) return kNormalSize;
    // The match is on the text, so a percentage that is not in the table, such as 125, gives -1.
    return int(items().indexOf(textOf(zoom.percent)));
}

QString ZoomChoices::textOf(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

}  // namespace desossa

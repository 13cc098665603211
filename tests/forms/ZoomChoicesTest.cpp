/*
 * Checks the mapping between the entries of a zoom list and the zooms they choose. One test fixes
 * the entries' order and goes from index to zoom. The other goes back from a zoom, together with
 * the index shown at the time, so both depend on the same positions.
 */
#include "forms/ZoomChoices.h"

#include <gtest/gtest.h>

using namespace desossa;

namespace {
using Fit = ZoomChoices::Fit;
using Zoom = ZoomChoices::Zoom;
}  // namespace

TEST(ZoomChoices, EachItemChoosesItsZoom) {
    EXPECT_EQ(ZoomChoices::items(),
              QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                           "50%", "75%", "100%", "150%"}));
    struct Case {
        int index;
        std::optional<Zoom> zoom;
    };
    // Indexes count from 0 in the list above, so 6 is "75%" and 8 is the last item. -1 and 9 lie
    // just outside it and give no zoom.
    for (const Case& c :
         {Case{0, Zoom{Fit::PageWidth}}, Case{1, Zoom{Fit::WholePage}},
          Case{2, Zoom{Fit::Percentage, 100}}, Case{3, Zoom{Fit::Percentage, 10}},
          Case{6, Zoom{Fit::Percentage, 75}}, Case{7, Zoom{Fit::Percentage, 100}},
          Case{8, Zoom{Fit::Percentage, 150}}, Case{-1, std::nullopt}, Case{9, std::nullopt}}) {
        EXPECT_EQ(ZoomChoices::zoomOf(c.index), c.zoom) << c.index;
    }
}

TEST(ZoomChoices, TheItemThatShowsAZoomChosenElsewhere) {
    struct Case {
        Zoom zoom;
        // Matters where two items share a zoom: 100 percent sits at 2 and 7, and coming from 0 the
        // answer is 7.
        int current;
        int index;
    };
    for (const Case& c : {
             Case{Zoom{Fit::PageWidth}, 5, 0},
             Case{Zoom{Fit::WholePage}, -1, 1},
             Case{Zoom{Fit::Percentage, 50}, 0, 5},
             Case{Zoom{Fit::Percentage, 150}, -1, 8},
             // "Tamanho Normal" and "100%" are the same zoom: the one shown stays.
             Case{Zoom{Fit::Percentage, 100}, 2, 2},
             Case{Zoom{Fit::Percentage, 100}, 7, 7},
             Case{Zoom{Fit::Percentage, 100}, 0, 7},
             // A wheel step between the items is none of them.
             Case{Zoom{Fit::Percentage, 125}, 7, -1},
             Case{Zoom{Fit::Percentage, 33}, 2, -1},
         }) {
        EXPECT_EQ(ZoomChoices::indexOf(c.zoom, c.current), c.index)
            << int(c.zoom.fit) << " " << c.zoom.percent << " " << c.current;
    }
    EXPECT_EQ(ZoomChoices::textOf(125), QStringLiteral("125%"));
}

/*
 * Feeds block heights to PageBreaker and checks the page, column and top it assigns, without a
 * report or any drawing. Scripts of place, open and close steps run in order against one breaker,
 * since an answer depends on the space used and the groups opened before it. In a report-like
 * script a group's header is placed as a block first and then declared with openGroup, so that it
 * can repeat on later pages until closeGroup.
 */
#include "engine/report/PageBreaker.h"

#include <gtest/gtest.h>
#include <vector>

using desossa::report::BlockRequest;
using desossa::report::PageBreaker;
using desossa::report::Placement;

namespace {

// One call on the breaker and, for a placement, what must come out of it.
struct Step {
    // op decides which of the fields below count; height and flag mean different things for Place
    // and Open.
    enum Op { Place, Open, Close } op;
    double height = 0;  // Place: block height; Open: header height
    double keep = 0;    // Place: keep-together height
    bool flag = false;  // Place: break before; Open: reprint
    int page = 0;       // expected
    double top = 0;     // expected, in mm from the body top
    int reprints = 0;   // expected number of repeated headers
    int column = 0;     // expected
};

// Mind the order of the arguments: page, top, reprints and column are expectations, while h, keep
// and breakBefore are inputs. Pages and columns count from zero.
Step place(double h, int page, double top, int reprints = 0, double keep = 0,
           bool breakBefore = false, int column = 0) {
    return {Step::Place, h, keep, breakBefore, page, top, reprints, column};
}
Step open(double headerHeight, bool reprint) {
    return {Step::Open, headerHeight, 0, reprint};
}
Step close() {
    return {Step::Close};
}

struct Case {
    const char* name;
    double body;
    int columns;
    std::vector<Step> steps;
};

// Two scripts traced with a body of 100. Keep 40 after 70 used: 110 does not fit, so the block
// moves to the top of page 1 though it is 5 high itself. Keep 86 with 15 used and a repeating
// header of 10: 101 does not fit, but 86 fits in the 90 left under the header, so it moves and
// lands at 10. A group too tall for a fresh page gains nothing by moving and stays, provided its
// first block fits.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"bands that fit share the page, the last one exactly",
         100,
         1,
         {place(40, 0, 0), place(40, 0, 40), place(20, 0, 80)}},
        {"a band that does not fit starts the next page",
         100,
         1,
         {place(60, 0, 0), place(50, 1, 0), place(10, 1, 50)}},
        {"a new page at a group break, but not on a page still empty",
         100,
         1,
         {place(10, 0, 0, 0, 0, true), place(10, 0, 10), place(10, 1, 0, 0, 0, true)}},
        {"the header of an open group repeats on a continuation page",
         50,
         1,
         {place(10, 0, 0), open(10, true), place(20, 0, 10), place(20, 0, 30), place(20, 1, 10, 1),
          close(), place(5, 1, 30), place(10, 2, 0, 0, 0, true)}},
        {"no repeat for a group that does not ask for it",
         50,
         1,
         {place(10, 0, 0), open(10, false), place(30, 0, 10), place(20, 1, 0)}},
        {"outer and inner headers repeat, outer first",
         50,
         1,
         {place(5, 0, 0), open(5, true), place(8, 0, 5), open(8, true), place(30, 0, 13),
          place(10, 1, 13, 2)}},
        {"a closed group no longer repeats",
         30,
         1,
         {place(10, 0, 0), open(10, true), place(10, 0, 10), close(), place(20, 1, 0)}},
        {"a kept-together group that does not fit moves whole to the next page",
         100,
         1,
         {place(70, 0, 0), place(5, 1, 0, 0, 40), place(30, 1, 5)}},
        {"a kept-together group that fits stays",
         100,
         1,
         {place(60, 0, 0), place(5, 0, 60, 0, 40)}},
        {"a kept-together group taller than a page starts at the top, then breaks",
         100,
         1,
         {place(10, 0, 0, 0, 150), place(95, 1, 0)}},
        {"a kept-together group taller than a page starts where it is on a used page",
         100,
         1,
         {place(5, 0, 0), place(10, 0, 5, 0, 150), place(90, 1, 0)}},
        {"a kept-together group exactly a page tall still moves to the empty page",
         100,
         1,
         {place(5, 0, 0), place(10, 1, 0, 0, 100)}},
        {"the repeated headers count: a group that fits only without them stays",
         100,
         1,
         {place(5, 0, 0), open(10, true), place(10, 0, 5, 0, 95)}},
        {"the repeated headers count: a group that fits under them moves",
         100,
         1,
         {place(5, 0, 0), open(10, true), place(10, 0, 5), place(10, 1, 10, 1, 86)}},
        {"a header kept with a taller group still breaks when the header itself does not fit",
         100,
         1,
         {place(95, 0, 0), place(10, 1, 0, 0, 150)}},
        {"a sub-report continues on the next page under the repeated outer header",
         30,
         1,
         {place(6, 0, 0), open(6, true), place(2, 0, 6, 0, 10), place(8, 0, 8), place(4, 0, 16),
          place(4, 0, 20), place(4, 0, 24), place(4, 1, 6, 1), place(4, 1, 10)}},
        {"a band taller than a page is placed at the top and the next one follows on a new page",
         50,
         1,
         {place(10, 0, 0), place(70, 1, 0), place(5, 2, 0)}},
        {"a zero-height band at the very bottom still fits",
         50,
         1,
         {place(50, 0, 0), place(0, 0, 50), place(1, 1, 0)}},
        {"columns fill left to right before a new page",
         20,
         2,
         {place(15, 0, 0), place(10, 0, 0, 0, 0, false, 1), place(10, 0, 10, 0, 0, false, 1),
          place(5, 1, 0)}},
        {"a group break skips the remaining columns",
         20,
         2,
         {place(5, 0, 0), place(5, 1, 0, 0, 0, true)}},
    };
    return all;
}

}  // namespace

TEST(ReportPageBreaker, Cases) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new breaker for each case, so page numbers and used height start from zero.
        PageBreaker breaker(c.body, c.columns);
        // Open groups as a stack: Close ends the innermost one, as nested groups do in a report.
        std::vector<int> handles;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = c.steps[i];
            if (s.op == Step::Open) {
                handles.push_back(breaker.openGroup(s.height, s.flag));
                continue;
            }
            if (s.op == Step::Close) {
                breaker.closeGroup(handles.back());
                handles.pop_back();
                continue;
            }
            const Placement p = breaker.place(BlockRequest{s.height, s.keep, s.flag});
            EXPECT_EQ(p.page, s.page);
            EXPECT_EQ(p.column, s.column);
            EXPECT_NEAR(p.top, s.top, 1e-9);
            EXPECT_EQ(int(p.reprints.size()), s.reprints);
        }
    }
}

// The first block reports a new page because nothing was started before it; the second still fits
// in the 100 and does not.
TEST(ReportPageBreaker, FirstBlockStartsAPageAndNothingPlacedMeansNoPage) {
    PageBreaker breaker(100);
    EXPECT_FALSE(breaker.started());
    const Placement first = breaker.place({10, 0, false});
    EXPECT_TRUE(first.newPage);
    EXPECT_TRUE(first.reprints.empty());
    EXPECT_FALSE(breaker.place({10, 0, false}).newPage);
}

TEST(ReportPageBreaker, RepeatedHeadersStackAboveTheBlock) {
    PageBreaker breaker(40);
    breaker.place({4, 0, false});
    // The block placed just before is this group's header; opening the group now lets it repeat on
    // the next page.
    breaker.openGroup(4, true);
    breaker.place({6, 0, false});
    breaker.openGroup(6, true);
    breaker.place({30, 0, false});
    // 4 + 6 + 30 fill the 40 mm, so this block goes to a second page under both headers: outer at
    // 0, inner at 4, the block at 10.
    const Placement p = breaker.place({5, 0, false});
    ASSERT_EQ(p.reprints.size(), 2u);
    EXPECT_DOUBLE_EQ(p.reprints[0].top, 0.0);
    EXPECT_DOUBLE_EQ(p.reprints[1].top, 4.0);
    EXPECT_DOUBLE_EQ(p.top, 10.0);
    EXPECT_TRUE(p.newPage);
}

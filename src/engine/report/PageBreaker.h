#pragma once

#include <vector>

namespace desossa::report {

// What the generator asks before placing one block (a band, or a piece of one).
struct BlockRequest {
    double height = 0.0;       // in mm the block takes
    double keepHeight = 0.0;   // in mm that must fit with it (a kept-together group); 0: height.
                               // Taller than an empty page: the block stays where it is.
    bool breakBefore = false;  // start a new page unless the page is still empty
};

struct Placement {
    struct Reprint {
        int group = 0;     // handle from openGroup
        double top = 0.0;  // in mm from the body top
    };
    bool newPage = false;    // a page begins with this block (also true for the very first)
    bool newColumn = false;  // the block moved to the next column of the same page
    int page = 0;            // 0-based
    int column = 0;
    double top = 0.0;               // in mm from the top of the body (below the page header)
    std::vector<Reprint> reprints;  // group headers to repeat above the block, outer first
};

// The page-breaking decisions, on heights alone: whether a block fits, when a page or column
// starts, which group headers repeat on a continuation page. No painting, no data.
class PageBreaker {
public:
    // bodyHeight: in mm between the page header and the page footer.
    explicit PageBreaker(double bodyHeight, int columns = 1);

    Placement place(const BlockRequest& request);

    // Called once the group's header has been placed; the header repeats on continuation
    // pages when reprint is set, until closeGroup. Returns a handle.
    int openGroup(double headerHeight, bool reprint);
    // Called once the group's footer has been placed.
    void closeGroup(int handle);

    bool started() const { return started_; }
    int page() const { return page_; }
    int column() const { return column_; }
    double position() const { return position_; }  // in mm used in the current column
    double remaining() const { return bodyHeight_ - position_; }
    bool pageEmpty() const { return pageEmpty_; }
    double bodyHeight() const { return bodyHeight_; }

private:
    struct OpenGroup {
        int handle;
        double headerHeight;
        bool reprint;
    };

    bool fits(double height) const;
    // in mm a block has on a fresh page or column, under the headers that repeat there
    double emptyRoom() const;

    double bodyHeight_;
    int columns_;
    bool started_ = false;
    int page_ = 0;
    int column_ = 0;
    double position_ = 0.0;
    bool pageEmpty_ = true;
    bool columnEmpty_ = true;
    int nextHandle_ = 1;
    std::vector<OpenGroup> open_;
};

}  // namespace desossa::report

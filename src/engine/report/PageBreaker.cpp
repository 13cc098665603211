#include "engine/report/PageBreaker.h"

#include <algorithm>

namespace desossa::report {
namespace {
// Heights come from sums of mm values: tolerate rounding.
constexpr double kEpsilon = 1e-6;
}  // namespace

PageBreaker::PageBreaker(double bodyHeight, int columns)
    : bodyHeight_(bodyHeight), columns_(std::max(1, columns)) {}

bool PageBreaker::fits(double height) const {
    return position_ + height <= bodyHeight_ + kEpsilon;
}

double PageBreaker::emptyRoom() const {
    double room = bodyHeight_;
    for (const OpenGroup& group : open_)
        if (group.reprint) room -= group.headerHeight;
    return room;
}

Placement PageBreaker::place(const BlockRequest& request) {
    Placement placement;
    double keep = std::max(request.height, request.keepHeight);
    // A group that would not fit even on an empty page gains nothing by moving: it starts
    // where it is, and only its first block has to fit.
    if (keep > emptyRoom() + kEpsilon) keep = request.height;
    bool continuation = false;
    if (!started_) {
        started_ = true;
        placement.newPage = true;
    } else if ((request.breakBefore && !pageEmpty_) || (!fits(keep) && !columnEmpty_)) {
        continuation = true;
        if (!request.breakBefore && column_ + 1 < columns_) {
            placement.newColumn = true;
            ++column_;
        } else {
            placement.newPage = true;
            ++page_;
            column_ = 0;
            pageEmpty_ = true;
        }
        position_ = 0.0;
        columnEmpty_ = true;
    }
    if (continuation) {
        // The open groups that ask for it repeat their headers first.
        for (const OpenGroup& group : open_) {
            if (!group.reprint) continue;
            placement.reprints.push_back({group.handle, position_});
            position_ += group.headerHeight;
        }
    }
    placement.page = page_;
    placement.column = column_;
    placement.top = position_;
    position_ += request.height;
    pageEmpty_ = false;
    columnEmpty_ = false;
    return placement;
}

int PageBreaker::openGroup(double headerHeight, bool reprint) {
    const int handle = nextHandle_++;
    open_.push_back({handle, headerHeight, reprint});
    return handle;
}

void PageBreaker::closeGroup(int handle) {
    std::erase_if(open_, [handle](const OpenGroup& g) { return g.handle == handle; });
}

}  // namespace desossa::report

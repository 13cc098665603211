/*
 * Lists the page to print on each sheet, in printing order.
 */
#include "engine/print/PrintSequence.h"

#include <algorithm>

namespace desossa::report {

// For pages 1 to 3 in two copies, collated gives 1 2 3 1 2 3, uncollated 1 1 2 2 3 3, and reversed
// uncollated 3 3 2 2 1 1.
std::vector<int> printSequence(int first, int last, int copies, bool collate, bool reverse) {
    std::vector<int> sheets;
    if (last < first) return sheets;
    copies = std::max(1, copies);
    std::vector<int> pages;
    for (int page = first; page <= last; ++page) pages.push_back(page);
    if (reverse) std::reverse(pages.begin(), pages.end());
    sheets.reserve(pages.size() * size_t(copies));
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            sheets.insert(sheets.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages) sheets.insert(sheets.end(), size_t(copies), page);
    }
    return sheets;
}

}  // namespace desossa::report

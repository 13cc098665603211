#pragma once

#include <vector>

namespace desossa::report {

// The order in which the sheets of a print job are printed, as 1-based page numbers: pages
// first..last, `copies` times, either in whole sets (collated: 2 3 2 3) or each page repeated
// (2 2 3 3), from the last page to the first when `reverse`. Empty when last < first.
std::vector<int> printSequence(int first, int last, int copies, bool collate, bool reverse);

}  // namespace desossa::report

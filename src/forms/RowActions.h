#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace desossa {

class DataSource;

// Something a report offers on one of its printed rows, such as tracing it: the preview lists
// these in its context menu over the row and runs the first one on a double click.
struct RowAction {
    QString caption;
    std::function<void()> run;
};

// The actions for the row `row` of `source` (a data set of the report shown); none for rows
// that offer nothing.
using RowActions = std::function<std::vector<RowAction>(const DataSource& source, int row)>;

}  // namespace desossa

#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace desossa {
class DataSource;
}

namespace desossa::table {

struct SummarySheet;

// How a column's values are written: numbers as numbers, dates as dates, the rest as text.
enum class ColumnKind : unsigned char { Text, Number, Date };

// One column of an exported table: a field of the rows and how to show it.
struct TableColumn {
    QString field;    // the data source's field name
    QString caption;  // the header cell
    ColumnKind kind = ColumnKind::Text;
    // A report display format ("#,0.000;-#,0.000", "dd/mm/yyyy"); empty: the value's own text.
    QString format;
};

// The rows of one data source as a table: a spreadsheet sheet or a CSV file. Or, when
// `summary` is set, a sheet of figures and charts (SummarySheet.h) that it makes when the
// workbook is written; CSV files leave such a sheet out.
struct TableSheet {
    QString name;                        // the sheet's tab (at most 31 characters)
    const DataSource* source = nullptr;  // not owned
    std::vector<TableColumn> columns;
    std::function<SummarySheet()> summary = {};
};

using TableSheets = std::vector<TableSheet>;

}  // namespace desossa::table

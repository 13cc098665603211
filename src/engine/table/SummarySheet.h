#pragma once

#include "engine/table/TableSheet.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace desossa::table {

// A column of a summary table: its header and how its values are shown.
struct SummaryColumn {
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    // A report display format ("#,0.000;-#,0.000", "dd/mm/yyyy") or a spreadsheet one ("0.0%").
    QString format = {};
};

// A small table of figures the caller computed: a bold title, a header row, the rows and an
// optional bold total row under a line.
struct SummaryTable {
    QString title;
    std::vector<SummaryColumn> columns;
    std::vector<QVariantList> rows;  // one value per column
    QVariantList total = {};         // empty: no total row
};

enum class ChartKind : unsigned char { Column, Pie };

// A chart drawn by the spreadsheet program from the cells of one table, so it stays live: the
// categories from one column, one series per value column (named by its caption). A pie shows
// each slice's share.
struct SummaryChart {
    ChartKind kind = ChartKind::Column;
    QString title;
    int table = 0;  // index into SummarySheet::tables
    int categories = 0;
    std::vector<int> values;
};

// A first page of a workbook: a title, lines of text under it (filters, when it was made), then
// the tables one under the other, each chart beside the table it reads. A chart over a table
// without rows is left out.
struct SummarySheet {
    QString title;
    QStringList lines;
    std::vector<SummaryTable> tables;
    std::vector<SummaryChart> charts;
};

}  // namespace desossa::table

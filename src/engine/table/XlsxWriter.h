#pragma once

#include "engine/core/Progress.h"
#include "engine/table/TableSheet.h"

#include <QString>

namespace desossa::table {

// Writes the tables as an XLSX workbook, one sheet each: a bold header row, frozen, with
// filters; numbers as numbers and dates as dates, both shown with the column's format. Rows are
// streamed (the library's constant-memory mode), so memory does not grow with the rows. A table
// longer than a sheet continues on "Name (2)". A sheet with a `summary` gets its tables and
// charts instead (SummarySheet.h). The file is replaced only when whole; failures are
// ModuleErrors naming the path, a stop asked through `progress` is Cancelled.
void exportXlsx(const TableSheets& sheets, const QString& path, Progress* progress = nullptr);

}  // namespace desossa::table

#pragma once

#include "engine/table/SummarySheet.h"

#include <xlsxwriter.h>
#include <QString>
#include <functional>

namespace desossa::table {

// The workbook's one format for a number format pattern (null for none). Cells of the summary
// and of the rows share it: the library hashes a duplicate format again at every cell.
using NumberFormats = std::function<lxw_format*(const QString& pattern)>;

// Writes `summary` into `sheet` (named `sheetName`, which the charts' ranges name) of `book`:
// the title and lines, the tables with their formats, the charts beside their tables. The
// library's constant-memory mode is respected: rows go out top to bottom, once.
void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const QString& sheetName,
                       const SummarySheet& summary, const NumberFormats& numberFormat);

}  // namespace desossa::table

#pragma once

#include "engine/table/SummarySheet.h"

#include <xlsxwriter.h>
#include <QString>

namespace desossa::table {

// Writes `summary` into `sheet` (named `sheetName`, which the charts' ranges name) of `book`:
// the title and lines, the tables with their formats, the charts beside their tables. The
// library's constant-memory mode is respected: rows go out top to bottom, once.
void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const QString& sheetName,
                       const SummarySheet& summary);

}  // namespace desossa::table

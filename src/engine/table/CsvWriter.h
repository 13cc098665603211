#pragma once

#include "engine/core/Progress.h"
#include "engine/table/TableSheet.h"

#include <QString>

namespace desossa::table {

// Writes the table as CSV the way Brazilian spreadsheets read it: UTF-8 with a byte-order
// mark, ';' between fields, CRLF between lines, a header line of captions, numbers with a
// decimal comma and no thousands separator, dates as the column's format shows them. Fields
// holding ';', '"', a line break or blanks at either end are quoted ("" for a quote); a text
// that a spreadsheet would run as a formula (=, +, @, or - then more) gets a leading apostrophe.
// The file is replaced only when whole (see exportXlsx for failures and Cancelled).
void exportCsv(const TableSheet& table, const QString& path, Progress* progress = nullptr);

// One CSV field, quoted when needed.
QString csvField(const QString& text, bool isText);

}  // namespace desossa::table

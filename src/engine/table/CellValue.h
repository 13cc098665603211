#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace desossa::table {

// A value of a number column as a number; none for nulls and texts that are no number.
std::optional<double> numberOf(const QVariant& value);
// A value of a date column as a spreadsheet serial date (days since 30/12/1899 plus the
// fraction of the day, local time); none for nulls and values that are no date.
std::optional<double> serialDateOf(const QVariant& value);

// A report display format in the notation spreadsheets use: "#,0.000;-#,0.000" becomes
// "#,##0.000;-#,##0.000", "dd/mm/yyyy hh:nn" becomes "dd/mm/yyyy hh:mm". Empty stays empty.
QString spreadsheetFormat(const QString& pattern);
// The format without thousands separators ("#,0.000" -> "0.000"), for files read as plain
// text, where a grouping dot would be taken for a decimal one.
QString ungroupedFormat(const QString& pattern);

}  // namespace desossa::table

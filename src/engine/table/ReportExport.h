#pragma once

#include "engine/core/Progress.h"
#include "engine/table/TableSheet.h"

#include <QString>
#include <optional>

namespace desossa::report {
class ReportGenerator;
}

namespace desossa::table {

// What a report can be saved as: its pages (PDF) or its rows (a workbook, or CSV).
enum class ExportFormat : unsigned char { Pdf, Xlsx, Csv };

// "pdf", "xlsx", "csv" in any letter case; none for anything else.
std::optional<ExportFormat> exportFormatNamed(const QString& name);
// By the file name's extension.
std::optional<ExportFormat> exportFormatOfPath(const QString& path);
QString extensionOf(ExportFormat format);

// Writes the report as `format`: PDF from the generator's pages, XLSX from every table, CSV
// from the first table of rows (a CSV file holds one table: the report's main rows; a summary
// sheet has no place in it). A table format without tables is a ModuleError.
void exportReport(ExportFormat format, report::ReportGenerator& pages, const TableSheets& tables,
                  const QString& path, Progress* progress = nullptr);

}  // namespace desossa::table

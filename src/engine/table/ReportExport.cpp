/*
 * Maps a format name or a path's extension to an export format and hands the report to that
 * format's writer. Names are matched against extensionOf, so parsing and naming share one list of
 * spellings.
 */
#include "engine/table/ReportExport.h"

#include "engine/core/ModuleError.h"
#include "engine/pdf/PdfWriter.h"
#include "engine/table/CsvWriter.h"
#include "engine/table/XlsxWriter.h"

#include <QFileInfo>
#include <algorithm>

namespace desossa::table {

std::optional<ExportFormat> exportFormatNamed(const QString& name) {
    // A new format must be added here as well as in extensionOf, or no name or path will find it.
    for (const ExportFormat format : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Csv}) {
        if (name.compare(extensionOf(format), Qt::CaseInsensitive) == 0) return format;
    }
    return std::nullopt;
}

std::optional<ExportFormat> exportFormatOfPath(const QString& path) {
    // suffix() takes what follows the last dot: "vendas.2024.xlsx" gives "xlsx", and a name
    // without a dot gives an empty text, which matches no format.
    return exportFormatNamed(QFileInfo(path).suffix());
}

QString extensionOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Pdf:
            return QStringLiteral("pdf");
        case ExportFormat::Xlsx:
            return QStringLiteral("xlsx");
        case ExportFormat::Csv:
            return QStringLiteral("csv");
    }
    return {};
}

void exportReport(ExportFormat format, report::ReportGenerator& pages, const TableSheets& tables,
                  const QString& path, Progress* progress) {
    // PDF returns before the tables are looked at, so a report without any can still be saved this
    // way.
    if (format == ExportFormat::Pdf) {
        report::exportPdf(pages, path, progress);
        return;
    }
    const auto rows = std::find_if(tables.begin(), tables.end(),
                                   [](const TableSheet& table) { return !table.summary; });
    // Holds for XLSX too: summary sheets alone are refused, before a writer is called with the
    // path.
    if (rows == tables.end())
        throw ModuleError(
            QStringLiteral("Este relatório não tem linhas para exportar como planilha."));
    if (format == ExportFormat::Xlsx)
        exportXlsx(tables, path, progress);
    else
        exportCsv(*rows, path, progress);
}

}  // namespace desossa::table

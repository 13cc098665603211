#pragma once

#include "engine/table/ReportExport.h"

#include <QString>
#include <optional>

class QWidget;

namespace desossa::ui {

struct ExportTarget {
    QString path;
    table::ExportFormat format = table::ExportFormat::Pdf;
};

// "Exportar": a save-file dialog offering the report's pages as PDF and, when the report has
// tables, its rows as XLSX and CSV. The chosen type decides the format; a name typed without
// its extension gets it. None when the user cancels.
std::optional<ExportTarget> askExportTarget(QWidget* parent, bool withTables,
                                            const QString& suggestedName);

// Writes the export with "Exportando…" and "Cancelar" on screen. A cancel ends quietly
// (Cancelled) and leaves any older file at the path as it was; failures are ModuleErrors.
void exportWithProgress(QWidget* parent, const ExportTarget& target, report::ReportGenerator& pages,
                        const table::TableSheets& tables);

}  // namespace desossa::ui

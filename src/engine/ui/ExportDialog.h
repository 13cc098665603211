#pragma once

#include "engine/table/ReportExport.h"
#include "engine/ui/ExportTypes.h"

#include <QString>
#include <optional>

class QWidget;

namespace desossa::ui {

// "Exportar": a save-file dialog offering the report's pages as PDF and, when the report has
// tables, its rows as XLSX and CSV (exportTypes); the chosen file and type give the target
// (exportTargetFor). None when the user cancels.
std::optional<ExportTarget> askExportTarget(QWidget* parent, bool withTables,
                                            const QString& suggestedName);

// Writes the export with "Exportando…" and "Cancelar" on screen. A cancel ends quietly
// (Cancelled) and leaves any older file at the path as it was; failures are ModuleErrors.
void exportWithProgress(QWidget* parent, const ExportTarget& target, report::ReportGenerator& pages,
                        const table::TableSheets& tables);

}  // namespace desossa::ui

/*
 * Asks for the file an export goes to, then runs the export behind a cancellable progress dialog.
 * The two steps are separate calls: askExportTarget gives a path and format, or nothing, and
 * exportWithProgress takes that target together with the pages and tables. The types offered and
 * the reading of the chosen name come from exportTypes and exportTargetFor.
 */
#include "engine/ui/ExportDialog.h"

#include "engine/ui/OutputProgress.h"

#include <QDir>
#include <QFileDialog>

namespace desossa::ui {

std::optional<ExportTarget> askExportTarget(QWidget* parent, bool withTables,
                                            const QString& suggestedName) {
    const std::vector<ExportType> types = exportTypes(withTables);
    QFileDialog dialog(parent, QStringLiteral("Exportar o relatório"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const ExportType& type : types) filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(suggestedName + u'.' + table::extensionOf(types.front().format));
    // The suggested name follows the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // The slot borrows `types` and `suggestedName`; both outlive the dialog, which is
        // destroyed first. A name the user typed is replaced too when the filter changes.
        for (const ExportType& type : types) {
            if (type.filter != filter) continue;
            dialog.selectFile(suggestedName + u'.' + table::extensionOf(type.format));
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return exportTargetFor(dialog.selectedFiles().front(), dialog.selectedNameFilter(), types);
}

void exportWithProgress(QWidget* parent, const ExportTarget& target, report::ReportGenerator& pages,
                        const table::TableSheets& tables) {
    // PDF counts pages and the other formats count rows, so only the wording of the progress
    // differs.
    const bool rows = target.format != table::ExportFormat::Pdf;
    OutputProgress progress(parent,
                            rows ? QStringLiteral("Exportando… linha %1 de %2")
                                 : QStringLiteral("Exportando… página %1 de %2"),
                            QStringLiteral("Exportando…"));
    table::exportReport(target.format, pages, tables, target.path, &progress);
}

}  // namespace desossa::ui

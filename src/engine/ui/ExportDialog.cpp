#include "engine/ui/ExportDialog.h"

#include "engine/ui/OutputProgress.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace desossa::ui {
namespace {

struct FileType {
    table::ExportFormat format;
    QString filter;
};

std::vector<FileType> fileTypes(bool withTables) {
    using table::ExportFormat;
    std::vector<FileType> types{
        {ExportFormat::Pdf, QStringLiteral("PDF - páginas do relatório (*.pdf)")}};
    if (withTables) {
        types.push_back({ExportFormat::Xlsx,
                         QStringLiteral("Planilha do Excel - linhas do relatório (*.xlsx)")});
        types.push_back({ExportFormat::Csv,
                         QStringLiteral("CSV separado por ponto e vírgula - linhas (*.csv)")});
    }
    return types;
}

}  // namespace

std::optional<ExportTarget> askExportTarget(QWidget* parent, bool withTables,
                                            const QString& suggestedName) {
    const std::vector<FileType> types = fileTypes(withTables);
    QFileDialog dialog(parent, QStringLiteral("Exportar o relatório"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType& type : types) filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(suggestedName + u'.' + table::extensionOf(types.front().format));
    // The suggested name follows the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        for (const FileType& type : types) {
            if (type.filter != filter) continue;
            dialog.selectFile(suggestedName + u'.' + table::extensionOf(type.format));
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ExportTarget target{dialog.selectedFiles().front(), types.front().format};
    // A name typed with the extension of an offered type is that type; any other name takes
    // the chosen type, and its extension when it names nothing yet: something already there
    // (a file the dialog asked to replace, a link, a device, a FIFO) is written as chosen.
    for (const FileType& type : types) {
        if (type.filter == dialog.selectedNameFilter()) target.format = type.format;
    }
    const auto named = table::exportFormatOfPath(target.path);
    const bool offered = std::any_of(types.begin(), types.end(),
                                     [&](const FileType& type) { return named == type.format; });
    const QFileInfo chosen(target.path);
    if (named && offered)
        target.format = *named;
    else if (!chosen.exists() && !chosen.isSymLink())
        target.path += u'.' + table::extensionOf(target.format);
    return target;
}

void exportWithProgress(QWidget* parent, const ExportTarget& target, report::ReportGenerator& pages,
                        const table::TableSheets& tables) {
    const bool rows = target.format != table::ExportFormat::Pdf;
    OutputProgress progress(parent,
                            rows ? QStringLiteral("Exportando… linha %1 de %2")
                                 : QStringLiteral("Exportando… página %1 de %2"),
                            QStringLiteral("Exportando…"));
    table::exportReport(target.format, pages, tables, target.path, &progress);
}

}  // namespace desossa::ui

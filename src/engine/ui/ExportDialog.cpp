#include "engine/ui/ExportDialog.h"

#include "engine/ui/OutputProgress.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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
    dialog.setDefaultSuffix(table::extensionOf(types.front().format));
    // The suggested name and the default suffix follow the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        for (const FileType& type : types) {
            if (type.filter != filter) continue;
            const QString extension = table::extensionOf(type.format);
            dialog.setDefaultSuffix(extension);
            dialog.selectFile(suggestedName + u'.' + extension);
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ExportTarget target{dialog.selectedFiles().front(), types.front().format};
    for (const FileType& type : types) {
        if (type.filter == dialog.selectedNameFilter()) target.format = type.format;
    }
    const QString extension = table::extensionOf(target.format);
    if (QFileInfo(target.path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        target.path += u'.' + extension;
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

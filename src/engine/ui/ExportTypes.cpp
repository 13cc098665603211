/*
 * Decides which file types an export offers and turns the dialog's raw answer into a path and
 * format. The same list serves both steps: exportTypes builds it, its captions become the dialog's
 * filters, and exportTargetFor matches the chosen caption against it. PDF is first and so is the
 * fallback.
 */
#include "engine/ui/ExportTypes.h"

#include <QFileInfo>
#include <algorithm>

namespace desossa::ui {

std::vector<ExportType> exportTypes(bool withTables) {
    using table::ExportFormat;
    std::vector<ExportType> types{
        {ExportFormat::Pdf, QStringLiteral("PDF - páginas do relatório (*.pdf)")}};
    if (withTables) {
        types.push_back({ExportFormat::Xlsx,
                         QStringLiteral("Planilha do Excel - linhas do relatório (*.xlsx)")});
        types.push_back({ExportFormat::Csv,
                         QStringLiteral("CSV separado por ponto e vírgula - linhas (*.csv)")});
    }
    return types;
}

ExportTarget exportTargetFor(const QString& path, const QString& chosenFilter,
                             const std::vector<ExportType>& types) {
    // `types` must not be empty; its first format stands when no caption equals the chosen filter.
    ExportTarget target{path, types.front().format};
    for (const ExportType& type : types) {
        if (type.filter == chosenFilter) target.format = type.format;
    }
    const auto named = table::exportFormatOfPath(path);
    const bool offered = std::any_of(types.begin(), types.end(),
                                     [&](const ExportType& type) { return named == type.format; });
    // exists() follows links and is false for a dangling one, hence the separate isSymLink test.
    const QFileInfo chosen(path);
    // With only PDF offered, a new "vendas.csv" becomes "vendas.csv.pdf".
    if (named && offered)
        target.format = *named;
    else if (!chosen.exists() && !chosen.isSymLink())
        target.path += u'.' + table::extensionOf(target.format);
    return target;
}

}  // namespace desossa::ui

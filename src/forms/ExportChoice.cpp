#include "forms/ExportChoice.h"

#include <QDate>

namespace desossa {

QString ExportChoice::suggestedName(const QDate& day) {
    // Sortable in a folder listing whatever the locale.
    return QStringLiteral("relatorio-%1").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString ExportChoice::doneMessage(const QString& path) {
    return QStringLiteral("Relatório exportado para %1").arg(path);
}

}  // namespace desossa

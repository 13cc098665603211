#include "engine/sql/SqlErrors.h"

namespace desossa {

QString serverMessage(const QSqlError& error) {
    // QPSQL appends "(SQLSTATE)" on a line of its own, "()" when the server sent none (a lost
    // connection); the code travels separately.
    QString text = error.databaseText().trimmed();
    const QString suffix = u'(' + error.nativeErrorCode() + u')';
    if (text.endsWith(suffix)) text.chop(suffix.size());
    text = text.trimmed();
    return text.isEmpty() ? error.driverText() : text;
}

ModuleError toModuleError(const QSqlError& error) {
    return ModuleError(serverMessage(error), error.nativeErrorCode());
}

}  // namespace desossa

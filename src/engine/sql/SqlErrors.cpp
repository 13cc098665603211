#include "engine/sql/SqlErrors.h"

namespace desossa {

QString serverMessage(const QSqlError& error) {
    QString text = error.databaseText();
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty()) {
        // QPSQL appends "(SQLSTATE)" on a line of its own; the code travels separately.
        const QString suffix = u'(' + code + u')';
        text = text.trimmed();
        if (text.endsWith(suffix)) text.chop(suffix.size());
    }
    text = text.trimmed();
    return text.isEmpty() ? error.driverText() : text;
}

ModuleError toModuleError(const QSqlError& error) {
    return ModuleError(serverMessage(error), error.nativeErrorCode());
}

}  // namespace desossa

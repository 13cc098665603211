#include "data/ModuleSettings.h"

#include "engine/core/ModuleError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace desossa::ModuleSettings {

QString settingsFilePath() {
    const QString fromEnv = qEnvironmentVariable("DESOSSA_CONFIG");
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString relative = QStringLiteral("desossa/desossa.conf");
    const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, relative);
    if (!found.isEmpty()) return found;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(relative);
}

QString rolePassword() {
    const QString fromEnv = qEnvironmentVariable("DESOSSA_ROLE_PASSWORD");
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString path = settingsFilePath();
    const QString value = QSettings(path, QSettings::IniFormat)
                              .value(QStringLiteral("database/role_password"))
                              .toString();
    if (value.isEmpty())
        throw ModuleError(QStringLiteral("Senha do papel ZENTA_USER não configurada: defina "
                                         "DESOSSA_ROLE_PASSWORD ou role_password em %1")
                              .arg(path));
    return value;
}

}  // namespace desossa::ModuleSettings

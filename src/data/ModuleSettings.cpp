#include "data/ModuleSettings.h"

#include "engine/core/ModuleError.h"
#include "engine/io/SmallFile.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace desossa::module_settings {

namespace {

// The key from the file. DESOSSA_CONFIG may name anything: only a regular file of at most
// 16 KB reaches QSettings, which would read /dev/zero or a huge file whole. A file that is not
// there reads as empty, as QSettings reads it.
QString readRolePassword(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (!info.isFile())
        throw ModuleError(
            QStringLiteral("O arquivo de configuração %1 não pode ser lido").arg(path));
    const SmallFile file = readSmallFile(path);
    if (!file.problem.isEmpty())
        throw ModuleError(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                              .arg(path, file.problem));
    return QSettings(path, QSettings::IniFormat)
        .value(QStringLiteral("database/role_password"))
        .toString();
}

}  // namespace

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
    // A file named on purpose must be there: QSettings would read a missing or unreadable one
    // as empty, and the message would send the user to the wrong fix.
    if (!qEnvironmentVariableIsEmpty("DESOSSA_CONFIG")) {
        const QFileInfo named(path);
        if (!named.exists())
            throw ModuleError(
                QStringLiteral("O arquivo de configuração %1 (DESOSSA_CONFIG) não existe")
                    .arg(path));
        if (!named.isFile() || !named.isReadable())
            throw ModuleError(QStringLiteral("O arquivo de configuração %1 (DESOSSA_CONFIG) não "
                                             "pode ser lido")
                                  .arg(path));
    }
    const QString value = readRolePassword(path);
    // As libpq ignores a .pgpass that others may read or change: a secret anyone can read is
    // no secret, and one anyone can write can be swapped.
    struct stat info {};
    if (!value.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw ModuleError(
            QStringLiteral("O arquivo de configuração %1 guarda a senha do papel ZENTA_USER e pode "
                           "ser lido ou alterado por outros usuários (permissões %2): a senha não "
                           "é usada; restrinja-o ao dono com chmod 600")
                .arg(path, QString::number(info.st_mode & 07777, 8)));
    if (value.isEmpty())
        throw ModuleError(QStringLiteral("Senha do papel ZENTA_USER não configurada: defina "
                                         "DESOSSA_ROLE_PASSWORD ou role_password em %1")
                              .arg(path));
    return value;
}

}  // namespace desossa::module_settings

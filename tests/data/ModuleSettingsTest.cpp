#include "EnvOverride.h"
#include "data/ModuleSettings.h"
#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace desossa;
using desossa::test::EnvOverride;

namespace {

QString writeSettings(const QString& path, const QString& password) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("database/role_password"), password);
    s.sync();
    return path;
}

}  // namespace

TEST(ModuleSettings, RolePasswordComesFromEnvironmentThenFileThenUserConfig) {
    QTemporaryDir dir;
    const QString named =
        writeSettings(dir.filePath(QStringLiteral("named.conf")), QStringLiteral("FROMFILE1"));
    const QString user = writeSettings(dir.filePath(QStringLiteral("xdg/desossa/desossa.conf")),
                                       QStringLiteral("FROMUSER1"));
    EnvOverride xdg("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    {
        EnvOverride env("DESOSSA_ROLE_PASSWORD", QByteArray("FROMENV1"));
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(named));
        EXPECT_EQ(ModuleSettings::rolePassword(), QStringLiteral("FROMENV1"));
    }
    {
        EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(named));
        EXPECT_EQ(ModuleSettings::rolePassword(), QStringLiteral("FROMFILE1"));
    }
    {
        EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
        EnvOverride config("DESOSSA_CONFIG", std::nullopt);
        EXPECT_EQ(ModuleSettings::settingsFilePath(), user);
        EXPECT_EQ(ModuleSettings::rolePassword(), QStringLiteral("FROMUSER1"));
    }
}

TEST(ModuleSettings, MissingPasswordNamesWhereToSetIt) {
    QTemporaryDir dir;
    const QString empty = writeSettings(dir.filePath(QStringLiteral("empty.conf")), QString());
    EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
    EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(empty));
    try {
        ModuleSettings::rolePassword();
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Senha do papel ZENTA_USER não configurada")));
        EXPECT_TRUE(e.message().endsWith(empty)) << e.what();
    }
}

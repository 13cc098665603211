/*
 * Checks where the role password is taken from and when a settings file is refused. The lookup
 * goes from DESOSSA_ROLE_PASSWORD to the file named by DESOSSA_CONFIG and then to the user's file
 * below XDG_CONFIG_HOME. The tests write INI files into a temporary folder and steer the lookup
 * with EnvOverride; wherever a file is to be read, the password variable is removed first, or it
 * would win. Failures arrive as ModuleError, and the tests check that its text names the file
 * concerned.
 */
#include "EnvOverride.h"
#include "data/ModuleSettings.h"
#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace desossa;
using desossa::test::EnvOverride;

namespace {

// Writes an INI file holding the password, creates its parent folders and returns the path, so
// that the call can stand where the path is needed.
QString writeSettings(const QString& path, const QString& password) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("database/role_password"), password);
    // QSettings may otherwise put off writing until it is destroyed, and the permissions below
    // would then be set on a file that does not exist yet.
    s.sync();
    // The lookup refuses a password file that group or others can reach, whatever the umask gave
    // it, so access is cut down to the owner.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace

TEST(ModuleSettings, RolePasswordComesFromEnvironmentThenFileThenUserConfig) {
    QTemporaryDir dir;
    const QString named =
        writeSettings(dir.filePath(QStringLiteral("named.conf")), QStringLiteral("FROMFILE1"));
    const QString user = writeSettings(dir.filePath(QStringLiteral("xdg/desossa/desossa.conf")),
                                       QStringLiteral("FROMUSER1"));
    // The user's file can be found in all three blocks, so the first two also prove that it loses
    // to the environment and to the named file.
    EnvOverride xdg("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    {
        EnvOverride env("DESOSSA_ROLE_PASSWORD", QByteArray("FROMENV1"));
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(named));
        EXPECT_EQ(module_settings::rolePassword(), QStringLiteral("FROMENV1"));
    }
    {
        // With the variable removed, the named file is next in line and wins over the user's file.
        EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(named));
        EXPECT_EQ(module_settings::rolePassword(), QStringLiteral("FROMFILE1"));
    }
    {
        EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
        EnvOverride config("DESOSSA_CONFIG", std::nullopt);
        EXPECT_EQ(module_settings::settingsFilePath(), user);
        EXPECT_EQ(module_settings::rolePassword(), QStringLiteral("FROMUSER1"));
    }
}

TEST(ModuleSettings, MissingPasswordNamesWhereToSetIt) {
    QTemporaryDir dir;
    const QString empty = writeSettings(dir.filePath(QStringLiteral("empty.conf")), QString());
    EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
    EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(empty));
    try {
        module_settings::rolePassword();
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Senha do papel ZENTA_USER não configurada")));
        // Ending with the path tells the user which file was searched.
        EXPECT_TRUE(e.message().endsWith(empty)) << e.what();
    }
}

TEST(ModuleSettings, ANamedFileThatIsNotThereIsSaidSo) {
    QTemporaryDir dir;
    EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
    struct Case {
        QString path;
        QString says;
    };
    // The second case names a folder: it exists, so the message has to say that it cannot be read,
    // not that it is missing.
    const Case cases[] = {{dir.filePath(QStringLiteral("falta.conf")), "não existe"},
                          {dir.path(), "não pode ser lido"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(c.path));
        try {
            module_settings::rolePassword();
            ADD_FAILURE() << "no error";
        } catch (const ModuleError& e) {
            // The two-argument arg() fills both places in one pass, so a percent sign in the path
            // cannot be taken for a placeholder.
            EXPECT_EQ(e.message(),
                      QStringLiteral("O arquivo de configuração %1 (DESOSSA_CONFIG) %2")
                          .arg(c.path, c.says));
        }
    }
}

TEST(ModuleSettings, PasswordFileOthersCanReachIsRefused) {
    QTemporaryDir dir;
    const QString path =
        writeSettings(dir.filePath(QStringLiteral("desossa.conf")), QStringLiteral("SECRET9"));
    EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
    EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(path));
    // One permission bit for group or others is enough for a refusal, even write alone (0602) or
    // execute alone (0610). Owner read alone (0400) is accepted, as the file is only read.
    const std::pair<mode_t, bool> modes[] = {{0600, true},  {0400, true},  {0640, false},
                                             {0604, false}, {0660, false}, {0666, false},
                                             {0602, false}, {0610, false}};
    for (const auto& [mode, accepted] : modes) {
        SCOPED_TRACE(mode);
        // If the mode could not be set, the case would silently test the previous one, so the test
        // stops here.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        try {
            EXPECT_EQ(module_settings::rolePassword(), QStringLiteral("SECRET9"));
            // Reached only when nothing was thrown, so a mode that should be refused but is let
            // through fails here.
            EXPECT_TRUE(accepted);
        } catch (const ModuleError& e) {
            EXPECT_FALSE(accepted);
            // The message has to name the file and the remedy, but not the password it found
            // there.
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("chmod 600"))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("SECRET9")));
        }
    }
    // A file others can read but that holds no password is no risk: the missing-password
    // message, not a refusal.
    const QString empty = writeSettings(dir.filePath(QStringLiteral("e.conf")), QString());
    ::chmod(QFile::encodeName(empty).constData(), 0644);
    // Replaces the outer DESOSSA_CONFIG until the test ends. It is destroyed first and puts the
    // outer value back, and the outer override then restores the original.
    EnvOverride emptyConfig("DESOSSA_CONFIG", QFile::encodeName(empty));
    try {
        module_settings::rolePassword();
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Senha do papel ZENTA_USER não")));
    }
}

// The file is read with a bound: one far larger than any settings file, or a device that never
// ends, is refused at once, naming the file; one that changes is read anew each time.
TEST(ModuleSettings, AFileTooLargeOrEndlessIsRefusedNamingIt) {
    QTemporaryDir dir;
    EnvOverride env("DESOSSA_ROLE_PASSWORD", std::nullopt);
    const QString path = dir.filePath(QStringLiteral("desossa.conf"));
    // Several cases share one path and a later one may be shorter, so the old content is
    // truncated. ASSERT_TRUE returns from the function it stands in, which is why the lambda gives
    // nothing back and sets the expected permissions itself.
    const auto escreve = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    const QByteArray senha = "[database]\nrole_password=SECRET7\n";
    struct Case {
        const char* what;
        QString config;
        QByteArray bytes;  // written to `path` first
        QString expected;  // the password, or the start of the message
        bool refused;
    };
    // The first two rows write different passwords to one path, so a value kept from the first
    // read would show. In the third, the password text, "; " and the padding add up to 16 * 1024 -
    // 1 = 16383 bytes, one below the bound; the leading semicolon makes the padding an INI
    // comment, so the password is still found. 50 << 20 is 50 MB.
    const Case cases[] = {
        {"small", path, senha, QStringLiteral("SECRET7"), false},
        {"the same path changed", path, "[database]\nrole_password=OUTRA8\n",
         QStringLiteral("OUTRA8"), false},
        {"just below the bound", path, senha + "; " + QByteArray(16 * 1024 - senha.size() - 3, 'x'),
         QStringLiteral("SECRET7"), false},
        {"50 MB", path, senha + "; " + QByteArray(50 << 20, 'x'),
         QStringLiteral("Não foi possível ler o arquivo de configuração %1: tem mais de 16 KB")
             .arg(path),
         true},
        {"endless device",
         QStringLiteral("/dev/zero"),
         {},
         QStringLiteral("O arquivo de configuração /dev/zero (DESOSSA_CONFIG) não pode ser lido"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The device row has no bytes, because there the lookup is pointed at the device itself
        // and not at `path`.
        if (!c.bytes.isEmpty()) escreve(c.bytes);
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(c.config));
        try {
            EXPECT_EQ(module_settings::rolePassword(), c.expected);
            // As in the permissions test, this line is reached only without an exception, so a
            // file that should be refused but is read fails here.
            EXPECT_FALSE(c.refused);
        } catch (const ModuleError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.message(), c.expected);
        }
    }
}

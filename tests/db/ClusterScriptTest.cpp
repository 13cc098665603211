// db/cluster.sh: the private cluster's life cycle and its answers to bad arguments.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace desossa::test {
namespace {

// The result of one run of the script. The exit code stays -1 when the run did not finish, so it
// cannot be taken for success.
struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the script through bash and waits for it to end. The wait gives up after 300000 ms, five
// minutes, or at once if bash cannot be started; the caller then gets -1 and empty texts.
ScriptRun cluster(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral(DESOSSA_SOURCE_DIR "/db/cluster.sh")} + args);
    ScriptRun run;
    if (!process.waitForFinished(300000)) return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file that cannot be opened reads as an empty text, so a missing file shows up as a failed
// comparison in the caller.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The steps build on each other: the cluster is created, brought up again while running, stopped
// twice, restarted and finally removed.
TEST(ClusterScriptTest, LifeCycleOfAPrivateCluster) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Run as root, the server's OS user must be able to reach the folder.
    QFile::setPermissions(
        tmp.path(), QFile::permissions(tmp.path()) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
    // Only a path: the folder does not exist yet, and `up` has to create it.
    const QString dir = tmp.filePath(QStringLiteral("cluster"));
    const QStringList up{QStringLiteral("up"),       dir,
                         QStringLiteral("--scale"),  QStringLiteral("1"),
                         QStringLiteral("--anchor"), QStringLiteral("2026-12-01")};

    const ScriptRun first = cluster(up);
    // Everything below needs the cluster's files, so the test ends here if the first start fails.
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString port = readFile(dir + QStringLiteral("/port")).trimmed();
    // `up` says where the connection text is; the password stays in the file.
    EXPECT_EQ(first.out, QDir(dir).canonicalPath() + QStringLiteral("/connection.txt\n"));
    const QString text = readFile(dir + QStringLiteral("/connection.txt"));
    // The expected text is put together from the port and password files beside it, so these must
    // agree with each other. The path is the canonical one because the temporary folder may be
    // reached through a symbolic link.
    EXPECT_EQ(text, QStringLiteral("SERVER NAME=postgresql:///zenta?host=%1/socket&port=%2\r\n"
                                   "USER NAME=zenta_app\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
                        .arg(QDir(dir).canonicalPath(), port,
                             readFile(dir + QStringLiteral("/app_password")).trimmed()));
    QSettings settings(dir + QStringLiteral("/desossa.conf"), QSettings::IniFormat);
    // The anchors demand exactly 29 characters, all capital letters or digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{29}$"))
                    .match(settings.value(QStringLiteral("database/role_password")).toString())
                    .hasMatch());
    for (const char* secret :
         {"connection.txt", "desossa.conf", "admin_password", "app_password", "role_password"}) {
        // In Qt's permission flags the last two hex digits are the group's and the others' read,
        // write and execute bits. Both must be zero; the owner's bits lie outside the mask.
        EXPECT_EQ(QFileInfo(dir + QLatin1Char('/') + QLatin1String(secret)).permissions() & 0x0077,
                  0)
            << secret << " is readable by others";
    }
    EXPECT_EQ(readFile(dir + QStringLiteral("/scale")).trimmed(), QStringLiteral("1"));

    // Already up: same answer, nothing reloaded.
    const QString loadedAt = QFileInfo(dir + QStringLiteral("/scale")).lastModified().toString();
    const ScriptRun again = cluster(up);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, first.out);
    // A second load would write the scale file again and move its time, which was noted before the
    // second `up`.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/scale")).lastModified().toString(), loadedAt);

    // Stopping twice is no error; up starts it again.
    EXPECT_EQ(cluster({QStringLiteral("stop"), dir}).exitCode, 0);
    EXPECT_EQ(cluster({QStringLiteral("stop"), dir}).exitCode, 0);
    const ScriptRun restarted = cluster(up);
    EXPECT_EQ(restarted.exitCode, 0) << restarted.err.toStdString();
    EXPECT_EQ(restarted.out, first.out);
    // The text was read before the cluster was stopped, so this also shows that the port and
    // password survive a restart.
    EXPECT_EQ(cluster({QStringLiteral("conninfo"), dir}).out, text);

    const ScriptRun removed = cluster({QStringLiteral("remove"), dir});
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(ClusterScriptTest, BadArgumentsAreRefusedWithAMessage) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.filePath(QStringLiteral("cluster"));
    // This file makes the temporary folder non-empty without a cluster in it, the state that the
    // `init` and `remove` cases must refuse.
    QFile other(tmp.filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    struct Case {
        QStringList args;
        const char* message;
    };
    // Arguments with a part of the message each must produce. The anchor 2026-13-01 has the form
    // of a date but names a thirteenth month.
    const Case cases[] = {
        {{QStringLiteral("up"), dir, QStringLiteral("--scale"), QStringLiteral("0")},
         "scale must be a whole number"},
        {{QStringLiteral("up"), dir, QStringLiteral("--scale"), QStringLiteral("x")},
         "scale must be a whole number"},
        {{QStringLiteral("up"), dir, QStringLiteral("--anchor"), QStringLiteral("2026-13-01")},
         "anchor must be a date"},
        {{QStringLiteral("up"), dir, QStringLiteral("--colour")}, "unknown option"},
        {{QStringLiteral("conninfo"), dir}, "no cluster in"},
        {{QStringLiteral("remove"), tmp.path()}, "holds no cluster; not removing it"},
        {{QStringLiteral("init"), tmp.path()}, "is not empty and holds no cluster"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = cluster(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString();
        // The message is checked besides the exit code, so a run that failed for some other reason
        // does not pass.
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message)))
            << c.args.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
    }
    // The refused `remove` must have left the foreign file in place.
    EXPECT_TRUE(other.exists());
    // The refused `up` calls must not have created the folder before rejecting their options.
    EXPECT_FALSE(QFileInfo::exists(dir));
    // Stopping a cluster that was never made is no error.
    EXPECT_EQ(cluster({QStringLiteral("stop"), dir}).exitCode, 0);
}

}  // namespace
}  // namespace desossa::test

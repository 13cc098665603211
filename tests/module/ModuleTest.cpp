/*
 * Tests the module's lifecycle and connection-text handling by calling its functions directly
 * instead of through the loaded library. The fixture loads the module before a test and releases
 * it afterwards, with a scratch database that outlives both steps. A test typically edits the
 * database's connection text with withLine, connects with sync, and then uses ask to query the
 * connection held by Global_Library. That shared connection is what makes the session's user,
 * company and backend process visible to the checks, so ask needs a successful login first.
 */
#include "data/ModuleFormat.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"
#include "module/ModuleLifecycle.h"
#include "module/ReportOpening.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <functional>

using namespace desossa;

namespace {

// Runs on the module's own connection, because the company and user belong to that session and
// another connection would not show them. Returns the first column of the first row.
QVariant ask(const QString& sql) {
    DbQuery q(Global_Library->DBXConnection);
    q.setSql(sql);
    q.exec();
    EXPECT_TRUE(q.next());
    return q.value(0);
}

// The text with the line of `name` replaced by `line` (or removed when `line` is empty).
QString withLine(const QString& text, const QString& name, const QString& line) {
    QStringList out;
    // The match is case-sensitive and includes the equals sign. A name that is not in the text
    // adds nothing, and `line` goes in verbatim, so it may itself hold several lines.
    for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << (l.startsWith(name + u'=') ? line : l);
    // An empty `line` has left an empty entry in place of the match; without this the text would
    // keep a blank line there.
    out.removeAll(QString());
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { moduleLoad(); }
    // Also runs after tests that call moduleExit themselves, so a second release has to be
    // harmless.
    void TearDown() override { moduleExit(); }

    // The Latin-1 bytes are a temporary that lives only until the call returns.
    void sync(const QString& parameters) { moduleDBSyncXE(parameters.toLatin1().constData()); }
    double company() { return ask(QStringLiteral("SELECT pkg_zenta.get_empresa()")).toDouble(); }
    QString sessionUser() { return ask(QStringLiteral("SELECT session_user")).toString(); }
    QString messageOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ModuleError& e) {
            // Only ModuleError is turned into text; another exception type escapes and fails the
            // test.
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    // Declared before `text`, which is initialised from it.
    test::ScratchDatabase db{QStringLiteral("module")};
    const QString text = db.connectionText();
};

}  // namespace

TEST_F(ModuleTest, LoadCreatesTheDataModuleClosedAndSetsTheDatePattern) {
    ASSERT_NE(Global_Library, nullptr);
    EXPECT_FALSE(Global_Library->DBXConnection.isOpen());
    EXPECT_EQ(shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    // Day and month differ on purpose: swapped, 1 February would read 02/01/2024.
    EXPECT_EQ(formatShortDate(QDate(2024, 2, 1)), QStringLiteral("01/02/2024"));
}

TEST_F(ModuleTest, DefaultCompanyLineSetsTheSessionsCompany) {
    const std::pair<QString, double> cases[] = {
        {QStringLiteral("DEFAULT COMPANY=12"), 12},
        {QString(), 0},  // no line
        {QStringLiteral("DEFAULT COMPANY="), 0},
        {QStringLiteral("DEFAULT COMPANY=abc"), 0},
        {QStringLiteral("default company=5"), 5},
        // Texts that read as no finite number are no company either.
        {QStringLiteral("DEFAULT COMPANY=nan"), 0},
        {QStringLiteral("DEFAULT COMPANY=inf"), 0},
        {QStringLiteral("DEFAULT COMPANY=-inf"), 0},
        {QStringLiteral("DEFAULT COMPANY=1e999"), 0},
    };
    // All cases share one loaded module, so the order helps: the case without a line follows
    // company 12 and would show 12 if the old value were carried over.
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line.toStdString());
        sync(withLine(text, QStringLiteral("DEFAULT COMPANY"), line));
        EXPECT_DOUBLE_EQ(company(), expected);
    }
}

TEST_F(ModuleTest, LineEndsAndKeyCaseAreAccepted) {
    const QString lower =
        QString(text).replace(QStringLiteral("SERVER NAME="), QStringLiteral("server name="));
    const QString variants[] = {
        lower, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")),
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
    for (const QString& v : variants) {
        sync(v);
        EXPECT_EQ(sessionUser(), QStringLiteral("zenta_app"));
        // A text without a company line gives 0, so 1 shows that this line was still split off and
        // read.
        EXPECT_DOUBLE_EQ(company(), 1);
    }
}

TEST_F(ModuleTest, BlanksAroundTheEqualsSignLeaveTheDatabaseEmpty) {
    // The blank makes the key "SERVER NAME " with a trailing space, which does not count as SERVER
    // NAME, so the line is reported as absent.
    const QString blanks =
        QString(text).replace(QStringLiteral("SERVER NAME="), QStringLiteral("SERVER NAME = "));
    EXPECT_TRUE(messageOf([&] {
                    sync(blanks);
                }).startsWith(QStringLiteral("Falta a linha SERVER NAME no texto de conexão")));
    EXPECT_EQ(Global_Library->DBXConnection.serverName(), QString());
    EXPECT_TRUE(messageOf([&] {
                    moduleDBSyncXE(nullptr);
                }).startsWith(QStringLiteral("O texto de conexão está vazio")));
}

TEST_F(ModuleTest, PasswordWithEqualsSignsAndTheFirstUserLineWin) {
    // Roles are shared by the whole database cluster, so the process id keeps simultaneous test
    // runs from using the same name.
    const QString role = QStringLiteral("t_eq_%1").arg(QCoreApplication::applicationPid());
    db.exec(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'pa=ss=1'; GRANT "
                           "zenta_user TO %1")
                .arg(role));
    QString twoUsers = withLine(text, QStringLiteral("USER NAME"),
                                QStringLiteral("USER NAME=%1\r\nUSER NAME=zenta_app").arg(role));
    // The value must be cut at the first equals sign only: "PASSWORD=pa=ss=1" has to yield
    // "pa=ss=1", or the login fails.
    twoUsers = withLine(twoUsers, QStringLiteral("PASSWORD"), QStringLiteral("PASSWORD=pa=ss=1"));
    sync(twoUsers);
    EXPECT_EQ(sessionUser(), role);
    EXPECT_DOUBLE_EQ(company(), 1);
    // Ends the role's session before the role is dropped.
    moduleExit();
    db.exec(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_F(ModuleTest, ReconnectingResetsTheCompanyAndOpensANewSession) {
    sync(withLine(text, QStringLiteral("DEFAULT COMPANY"), QStringLiteral("DEFAULT COMPANY=12")));
    const int firstPid = ask(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // Company 7 differs from the text's 12, so the check after reconnecting tells a reset from a
    // kept value.
    moduleSetEmpresa(7);
    EXPECT_DOUBLE_EQ(company(), 7);
    sync(withLine(text, QStringLiteral("DEFAULT COMPANY"), QStringLiteral("DEFAULT COMPANY=12")));
    EXPECT_DOUBLE_EQ(company(), 12);
    // A PostgreSQL session has its own server process, so a different pid means a new session and
    // not the old one reused.
    EXPECT_NE(ask(QStringLiteral("SELECT pg_backend_pid()")).toInt(), firstPid);
}

TEST_F(ModuleTest, WrongPasswordsAndUnreachableServersReachTheCaller) {
    EXPECT_TRUE(
        messageOf([&] {
            sync(withLine(text, QStringLiteral("PASSWORD"), QStringLiteral("PASSWORD=wrong")));
        }).contains(QStringLiteral("password authentication failed for user \"zenta_app\"")));
    EXPECT_FALSE(Global_Library->DBXConnection.isOpen());

    const QString unreachable =
        withLine(text, QStringLiteral("SERVER NAME"),
                 QStringLiteral("SERVER NAME=postgresql:///zenta?host=/nonexistent&port=9"));
    // libpq takes a host that starts with a slash as a socket directory and builds the file name
    // from the port: /nonexistent with port 9 gives /nonexistent/.s.PGSQL.9.
    EXPECT_TRUE(
        messageOf([&] { sync(unreachable); }).contains(QStringLiteral("/nonexistent/.s.PGSQL.9")));

    // A wrong role password: the database's message, and the connection stays open.
    qputenv("DESOSSA_ROLE_PASSWORD", "WRONGROLEPASSWORD1");
    // The message is stored first so that the variable, which is process-wide, is unset before the
    // checks and cannot affect later logins.
    const QString message = messageOf([&] { sync(text); });
    qunsetenv("DESOSSA_ROLE_PASSWORD");
    EXPECT_TRUE(message.contains(QStringLiteral("senha do papel ZENTA_USER inválida")))
        << message.toStdString();
    EXPECT_TRUE(Global_Library->DBXConnection.isOpen());
    // The login itself succeeded, so the session can still be queried; only the role was not
    // enabled.
    EXPECT_FALSE(ask(QStringLiteral("SELECT zenta.papel_zenta_user_habilitado()")).toBool());
}

TEST_F(ModuleTest, LibExitReleasesTheDataModuleAndClosesTheSession) {
    sync(text);
    // Read while the session exists; after moduleExit only the admin connection can look for this
    // process.
    const int pid = ask(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    moduleExit();
    EXPECT_EQ(Global_Library, nullptr);
    EXPECT_EQ(messageOf([] { moduleSetEmpresa(1); }),
              QStringLiteral("Módulo não carregado ou já liberado (LibExit)"));
    // The server ends the backend shortly after the client leaves.
    QSqlQuery q(db.admin());
    // The query runs again on each poll, and a failed one counts as not finished, so the wait ends
    // in success only when the count is 0.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                              .arg(pid)) &&
                   q.next() && q.value(0).toInt() == 0;
        },
        test::kStateBoundMs));
}

/*
 * Exercises DbConnection against a PostgreSQL scratch database: opening, the after-connect hook,
 * closing on a parameter change, failure messages and automatic commit. The tests take the
 * connection text from a ScratchDatabase, put it on a DbConnection with applyConnectionText() and
 * then call open(). The server's process number tells sessions apart. The scratch database is
 * declared before the connections, so it outlives them.
 */
#include "engine/core/ModuleError.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>

using namespace desossa;
using desossa::test::ScratchDatabase;

namespace {

// PostgreSQL serves each session with a process of its own, so two different numbers prove two
// sessions. EXPECT_TRUE is used because the ASSERT macros return without a value and cannot stand
// in a function that returns int.
int backendPid(DbConnection& c) {
    DbQuery q(c);
    q.setSql(QStringLiteral("SELECT pg_backend_pid() AS pid"));
    q.exec();
    EXPECT_TRUE(q.next());
    return q.value(0).toInt();
}

}  // namespace

TEST(DbConnection, OpensRunsTheHookAndReconnectsAfterAnyParameterChange) {
    ScratchDatabase db(QStringLiteral("conn_hook"));
    DbConnection c(QStringLiteral("OracleConnection"));
    applyConnectionText(c, db.connectionText());
    int hookRuns = 0;
    c.setAfterConnect([&](DbConnection& opened) {
        EXPECT_TRUE(opened.isOpen());
        ++hookRuns;
    });
    // Asked before open(), so the dialect must be known without a live session.
    EXPECT_EQ(c.dialect(), SqlDialect::PostgreSql);
    c.open();
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(hookRuns, 1);
    c.open();  // already open: nothing happens
    EXPECT_EQ(hookRuns, 1);
    const int firstPid = backendPid(c);

    // Assigning a parameter closes the connection even with the same value.
    c.setPassword(c.database().password());
    EXPECT_FALSE(c.isOpen());
    // The full text is applied again, so the password in use is the one from the text, whatever
    // database() returned above.
    applyConnectionText(c, db.connectionText());
    c.open();
    EXPECT_EQ(hookRuns, 2);
    // A new process number shows a real reconnection and not just a changed flag.
    EXPECT_NE(backendPid(c), firstPid);

    // A named parameter closes the connection as the password does, and param() finds it again in
    // another case.
    c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.param(QStringLiteral("default company")), QStringLiteral("12"));
}

// The hook runs inside open(), so its error leaves through open() with the server's words and
// SQLSTATE 22012, division by zero. A caller that catches it must not conclude that the connection
// is closed.
TEST(DbConnection, HookErrorPropagatesAndTheConnectionStaysOpen) {
    ScratchDatabase db(QStringLiteral("conn_hookerr"));
    DbConnection c(QStringLiteral("OracleConnection"));
    applyConnectionText(c, db.connectionText());
    c.setAfterConnect([](DbConnection& opened) {
        DbQuery q(opened);
        q.setSql(QStringLiteral("SELECT 1 / 0"));
        q.exec();
    });
    try {
        c.open();
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("division by zero"))) << e.what();
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
    }
    EXPECT_TRUE(c.isOpen());
}

TEST(DbConnection, ConnectionFailuresCarryTheServersMessage) {
    ScratchDatabase db(QStringLiteral("conn_fail"));
    struct Case {
        const char* what;
        QString serverName;
        QString password;
        const char* expected;
    };
    const QString text = db.connectionText();
    // Never opened; it only takes the server name out of the text.
    DbConnection probe(QStringLiteral("probe"));
    applyConnectionText(probe, text);
    const QString server = probe.serverName();
    // Replacing just the database name keeps the rest of the address, so the running server itself
    // refuses. "PRODUCAO" is no postgresql URI and goes to the Oracle driver; that row holds only
    // where Qt has no QOCI driver.
    const Case cases[] = {
        {"wrong password", server, QStringLiteral("wrong"), "password authentication failed"},
        {"missing database", QString(server).replace(db.name(), QStringLiteral("no_such_db")),
         QString(), "does not exist"},
        {"unreachable server",
         QStringLiteral("postgresql:///zenta?host=/nonexistent/socket&port=1"), QString(),
         "/nonexistent/socket"},
        {"no Oracle driver", QStringLiteral("PRODUCAO"), QString(), "Driver Oracle (QOCI)"},
        {"bad uri", QStringLiteral("postgresql:///zenta?port=x"), QString(), "SERVER NAME"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DbConnection c(QStringLiteral("OracleConnection"));
        applyConnectionText(c, text);
        c.setDatabase(k.serverName);
        // A null password means the one from the text stays; an empty but non-null one would
        // replace it.
        if (!k.password.isNull()) c.setPassword(k.password);
        bool hookRan = false;
        c.setAfterConnect([&](DbConnection&) { hookRan = true; });
        try {
            c.open();
            ADD_FAILURE() << "opened";
        } catch (const ModuleError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.expected))) << e.what();
            // "wrong" is the password of the first row: the message must not give it away.
            EXPECT_FALSE(e.message().contains(QStringLiteral("wrong")));
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(hookRan);
    }
}

TEST(DbConnection, AutoCommitsEveryStatement) {
    ScratchDatabase db(QStringLiteral("conn_autocommit"));
    db.exec(
        QStringLiteral("CREATE TABLE public.marca (n integer); GRANT USAGE ON SCHEMA public TO "
                       "PUBLIC; GRANT ALL ON public.marca TO PUBLIC"));
    DbConnection c(QStringLiteral("OracleConnection"));
    applyConnectionText(c, db.connectionText());
    c.open();
    DbQuery q(c);
    q.setSql(QStringLiteral("INSERT INTO public.marca VALUES (:n)"));
    q.bind(QStringLiteral("n"), 5);
    q.exec();
    EXPECT_EQ(q.numRowsAffected(), 1);
    // Another session sees the row at once.
    QSqlQuery check(db.admin());
    // Other sessions cannot see an uncommitted row, so a count of 1 proves the commit, though the
    // test never asks for one.
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT count(*) FROM public.marca WHERE n = 5")));
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toInt(), 1);
}

// Qt drops an existing connection when another is added under the same name, so the given name
// cannot serve as Qt's key unchanged. Both stay open while the process numbers are compared.
TEST(DbConnection, TwoConnectionsMayShareAName) {
    ScratchDatabase db(QStringLiteral("conn_names"));
    DbConnection a(QStringLiteral("OracleConnection"));
    DbConnection b(QStringLiteral("OracleConnection"));
    applyConnectionText(a, db.connectionText());
    applyConnectionText(b, db.connectionText());
    a.open();
    b.open();
    EXPECT_NE(backendPid(a), backendPid(b));
    EXPECT_EQ(a.connectionName(), QStringLiteral("OracleConnection"));
}

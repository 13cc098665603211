// The password-enabled role: a wrong password is refused, the right one opens the tables, and
// the login user alone reads nothing.
#include "AppSession.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QSqlError>

namespace desossa::test {
namespace {

// One database serves all tests of this suite, so rows written by one test stay for the next. The
// tests count on exactly one company row; adding another would break the counts of 1 further down.
// Each test opens its own sessions, because an enabled role belongs to a session.
class RoleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDatabase(QStringLiteral("role"));
        // The row is needed for the refusals as well as for the reads: the tests without a role
        // expect an error from this table, which an empty table might not give.
        scratch_->exec(
            QStringLiteral("INSERT INTO zenta_fis.empresa (codigo_empresa, nome, sif, cidade, uf) "
                           "VALUES (1, 'Frigorífico Teste', '4507', 'Promissão', 'SP')"));
    }
    // Runs after the last test of the suite, when the sessions, being locals of the tests, are
    // already destroyed.
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static ScratchDatabase* scratch_;
};
ScratchDatabase* RoleTest::scratch_ = nullptr;

// Tries an unrelated word, a null string, the password in lower case and the password with one
// character added. The lower-case entry is a wrong password only as long as the real one contains
// an upper-case letter.
TEST_F(RoleTest, WrongPasswordIsRefusedWithAClearMessage) {
    AppSession session(scratch_->connectionText());
    for (const QString& wrong : {QStringLiteral("ERRADA"), QString(), rolePassword().toLower(),
                                 rolePassword() + QStringLiteral("X")}) {
        // All attempts share one session, so each refusal must also leave the connection usable
        // for the next attempt.
        QSqlQuery query(session.db());
        query.prepare(QStringLiteral("SELECT zenta.set_role_zenta_user(:senha)"));
        query.bindValue(QStringLiteral(":senha"), wrong);
        EXPECT_FALSE(query.exec()) << "accepted: " << wrong.toStdString();
        EXPECT_TRUE(
            query.lastError().text().contains(QStringLiteral("senha do papel ZENTA_USER inválida")))
            << query.lastError().text().toStdString();
        // 28P01 is PostgreSQL's code for an invalid password. It separates this refusal from a
        // missing function or a lack of rights.
        EXPECT_EQ(query.lastError().nativeErrorCode(), QStringLiteral("28P01"));
    }
    // Still closed after the refusals.
    EXPECT_FALSE(session.run(QStringLiteral("SELECT nome FROM zenta_fis.empresa")).isActive());
}

TEST_F(RoleTest, RightPasswordOpensTheTables) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    EXPECT_EQ(session.value(QStringLiteral("SELECT nome FROM zenta_fis.empresa")).toString(),
              QStringLiteral("Frigorífico Teste"));
    // Enabling twice is harmless.
    session.enableRole();
    // Shows that the second enabling left the tables open, not just that it raised no error.
    EXPECT_EQ(session.value(QStringLiteral("SELECT count(*) FROM zenta_fis.empresa")).toInt(), 1);
}

// Runs the same check over tables, views, the stored password hash and the IN-list behind the
// session, all without enabling the role.
TEST_F(RoleTest, LoginUserAloneReadsNothing) {
    AppSession session(scratch_->connectionText());
    const QString statements[] = {
        QStringLiteral("SELECT nome FROM zenta_fis.empresa"),
        QStringLiteral("SELECT * FROM zenta_pcp.lote_entrada"),
        QStringLiteral("SELECT codigo_empresa FROM zenta.empresas_permitidas"),
        QStringLiteral("SELECT 1 FROM zenta_pec.destino_abate d WHERE d.tipo_destino = 'D'"),
        QStringLiteral("SELECT * FROM zenta_seg.senha_papel"),
        QStringLiteral("SELECT * FROM zenta.clausula_in_sessao"),
    };
    for (const QString& sql : statements) {
        QSqlQuery query = session.run(sql);
        // Two outcomes count as reading nothing: the statement is refused and the query is
        // inactive, or it runs and returns no row. next() is called only on an active query.
        const bool readRows = query.isActive() && query.next();
        EXPECT_FALSE(readRows) << sql.toStdString();
        // A table with rows answers with an error; an empty one may just return nothing.
        if (sql.contains(QStringLiteral("zenta_fis.empresa"))) {
            EXPECT_TRUE(query.lastError().text().contains(
                QStringLiteral("papel ZENTA_USER não habilitado")))
                << query.lastError().text().toStdString();
            // 42501 is PostgreSQL's code for insufficient privilege. Only the company table is
            // held to it, since the fixture guarantees a row there.
            EXPECT_EQ(query.lastError().nativeErrorCode(), QStringLiteral("42501"));
        }
    }
}

// Covers writing, which the read checks above do not touch. The exact message is left open; the
// insert just has to fail with some error text.
TEST_F(RoleTest, LoginUserAloneCannotWriteTheInList) {
    AppSession session(scratch_->connectionText());
    QSqlQuery query =
        session.run(QStringLiteral("INSERT INTO zenta.clausula_in (chave, numero) VALUES (1, 1)"));
    EXPECT_FALSE(query.isActive());
    EXPECT_FALSE(query.lastError().text().isEmpty());
}

// Reads the stored value through the admin connection, because the login user is refused that
// table. The prefix $2a$ marks a bcrypt hash, and the first check makes sure the password does not
// also appear in clear inside the value.
TEST_F(RoleTest, DatabaseKeepsOnlyAHashOfThePassword) {
    QSqlQuery query(scratch_->admin());
    expectOk(query.exec(QStringLiteral("SELECT hash FROM zenta_seg.senha_papel")), query);
    ASSERT_TRUE(query.next());
    const QString hash = query.value(0).toString();
    EXPECT_FALSE(hash.contains(rolePassword()));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$2a$"))) << hash.toStdString();
}

// A session's token sits in a custom setting that any session may assign, so knowing the token
// must not be enough. The test copies the token of an enabled session into a second one and
// expects that session to stay closed.
TEST_F(RoleTest, TokenOfAnotherSessionDoesNotOpenTheRole) {
    AppSession enabled(scratch_->connectionText());
    enabled.enableRole();
    const QString token =
        enabled.value(QStringLiteral("SELECT current_setting('zenta.sessao')")).toString();
    // Copying an empty token would prove nothing, so the test stops here if there is none.
    ASSERT_FALSE(token.isEmpty());

    AppSession intruder(scratch_->connectionText());
    // The last argument, false, keeps the setting for the whole session. With true it would end
    // with this statement's transaction, and the read below would run without the token.
    QSqlQuery set =
        intruder.run(QStringLiteral("SELECT set_config('zenta.sessao', '%1', false)").arg(token));
    expectOk(set.isActive(), set);
    QSqlQuery read = intruder.run(QStringLiteral("SELECT nome FROM zenta_fis.empresa"));
    EXPECT_FALSE(read.isActive() && read.next());
    EXPECT_EQ(read.lastError().nativeErrorCode(), QStringLiteral("42501"));
}

// A session that enables the role tidies up the registrations of ended sessions. It must
// never take a live one for ended: here A has read the activity list before B even connected,
// B then enables the role and writes an IN-list row, and only then does A enable the role in
// that same transaction. B keeps its role and its row.
TEST_F(RoleTest, EnablingLaterInAnOldTransactionKeepsSessionsThatStartedMeanwhile) {
    // The two levels see B differently. Under READ COMMITTED each statement of A takes a new
    // snapshot, so A can see what B committed meanwhile; under REPEATABLE READ A keeps its first
    // snapshot and B's later rows stay invisible to it.
    for (const char* isolation : {"READ COMMITTED", "REPEATABLE READ"}) {
        SCOPED_TRACE(isolation);
        AppSession a(scratch_->connectionText());
        QSqlQuery begin =
            a.run(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(QLatin1String(isolation)));
        expectOk(begin.isActive(), begin);
        // This read sets up the case and is more than a check: PostgreSQL keeps the activity list
        // it has read until the transaction ends, so A goes on working with a list that lacks B.
        EXPECT_GT(a.value(QStringLiteral("SELECT count(*) FROM pg_stat_activity")).toInt(), 0);

        AppSession b(scratch_->connectionText());
        b.enableRole();
        // B has no open transaction, so the row is committed before A enables the role.
        QSqlQuery write =
            b.run(QStringLiteral("INSERT INTO zenta.clausula_in (chave, numero) VALUES (1, 42)"));
        expectOk(write.isActive(), write);

        a.enableRole();
        QSqlQuery commit = a.run(QStringLiteral("COMMIT"));
        expectOk(commit.isActive(), commit);

        // Read after A's commit, since a deletion made by A would become visible to B only then.
        QSqlQuery read = b.run(QStringLiteral("SELECT numero FROM zenta.clausula_in"));
        expectOk(read.isActive(), read);
        EXPECT_TRUE(read.next() && read.value(0).toInt() == 42);
        EXPECT_EQ(b.value(QStringLiteral("SELECT count(*) FROM zenta_fis.empresa")).toInt(), 1);
        EXPECT_EQ(a.value(QStringLiteral("SELECT count(*) FROM zenta_fis.empresa")).toInt(), 1);
    }
}

// Looks at the plan text without running the query. An InitPlan is evaluated once and its result
// reused, while a check made for each row would show the function's name in a filter line. Plain
// EXPLAIN leaves out output lists; adding VERBOSE could print the name there and fail the test for
// the wrong reason.
TEST_F(RoleTest, RoleCheckRunsOncePerStatementNotPerRow) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    QSqlQuery plan = session.run(QStringLiteral("EXPLAIN SELECT * FROM zenta_pcp.lote_entrada"));
    expectOk(plan.isActive(), plan);
    QString text;
    while (plan.next()) text += plan.value(0).toString() + QLatin1Char('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("InitPlan"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("exige_papel_zenta_user()"))) << text.toStdString();
}

}  // namespace
}  // namespace desossa::test

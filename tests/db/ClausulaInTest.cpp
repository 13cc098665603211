// zenta.clausula_in: each session sees, fills and clears only its own rows.
#include "AppSession.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QTest>
#include <set>
#include <thread>

namespace desossa::test {
namespace {

// One scratch database serves the whole suite. The tests can reuse the same keys because each
// opens its own sessions and a session's rows are hidden from the others.
class ClausulaInTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scratch_ = new ScratchDatabase(QStringLiteral("clausula")); }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // The value is a QVariant so that whole and fractional numbers, such as 1234 and 2.5, go
    // through the same statement.
    static void insertNumber(const AppSession& session, int chave, const QVariant& value) {
        QSqlQuery query(session.db());
        query.prepare(QStringLiteral(
            "INSERT INTO zenta.clausula_in ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"));
        query.bindValue(QStringLiteral(":CHAVE"), chave);
        query.bindValue(QStringLiteral(":DADOS"), value);
        expectOk(query.exec(), query);
    }

    static void clearKey(const AppSession& session, int chave) {
        QSqlQuery query(session.db());
        query.prepare(QStringLiteral("DELETE FROM zenta.clausula_in WHERE CHAVE = :Chave"));
        query.bindValue(QStringLiteral(":Chave"), chave);
        expectOk(query.exec(), query);
    }

    // Returns an ordered set, so the order of the rows does not matter, equal numbers collapse
    // into one, and the ends are the smallest and largest values.
    static std::set<int> numbers(const AppSession& session, int chave) {
        std::set<int> out;
        QSqlQuery query = session.run(
            QStringLiteral("select numero from zenta.clausula_in where chave = %1").arg(chave));
        // run reports no error by itself. A failed statement leaves the query inactive, and
        // without this check it would look like a key without rows.
        expectOk(query.isActive(), query);
        while (query.next()) out.insert(query.value(0).toInt());
        return out;
    }

    static ScratchDatabase* scratch_;
};
ScratchDatabase* ClausulaInTest::scratch_ = nullptr;

TEST_F(ClausulaInTest, TwoSessionsWithTheSameKeySeeOnlyTheirOwnRows) {
    AppSession first(scratch_->connectionText());
    AppSession second(scratch_->connectionText());
    first.enableRole();
    second.enableRole();

    // The inserts alternate between the sessions, so both hold rows under key 1 at the same time.
    insertNumber(first, 1, 1);
    insertNumber(second, 1, 10);
    insertNumber(first, 1, 2);
    insertNumber(second, 1, 20);
    insertNumber(first, 1, 3);

    EXPECT_EQ(numbers(first, 1), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(numbers(second, 1), (std::set<int>{10, 20}));

    clearKey(first, 1);
    EXPECT_TRUE(numbers(first, 1).empty());
    // The other session used the same key, so its rows show that the delete reached only the
    // caller's own.
    EXPECT_EQ(numbers(second, 1), (std::set<int>{10, 20}));
}

TEST_F(ClausulaInTest, SessionsFillingTheSameKeyAtTheSameTime) {
    constexpr int kRows = 300;
    const QString text = scratch_->connectionText();
    // Each thread writes only its own element, and both are read after the joins, so no lock is
    // needed.
    std::set<int> seen[2];
    auto fill = [&](int which) {
        AppSession session(text);  // a connection belongs to the thread that made it
        session.enableRole();
        // The ranges are disjoint: the first thread stores 0 to 299 and the second 100000 to
        // 100299, so a row from the other thread would stand out.
        for (int i = 0; i < kRows; ++i) insertNumber(session, 1, which * 100000 + i);
        seen[which] = numbers(session, 1);
    };
    std::thread a(fill, 0);
    std::thread b(fill, 1);
    a.join();
    b.join();
    for (int which = 0; which < 2; ++which) {
        // 300 different whole numbers whose smallest and largest are 299 apart must be the
        // complete run, with nothing missing and nothing foreign.
        ASSERT_EQ(seen[which].size(), static_cast<size_t>(kRows));
        EXPECT_EQ(*seen[which].begin(), which * 100000);
        EXPECT_EQ(*seen[which].rbegin(), which * 100000 + kRows - 1);
    }
}

TEST_F(ClausulaInTest, ReconnectStartsEmptyAndEndedSessionsLeaveNothing) {
    // The token and process id are needed after the session has ended, so they are declared
    // outside the block whose end closes it.
    QString token;
    int pid = 0;
    {
        AppSession session(scratch_->connectionText());
        session.enableRole();
        insertNumber(session, 1, 42);
        insertNumber(session, 3, 7);
        token = session.value(QStringLiteral("SELECT current_setting('zenta.sessao')")).toString();
        pid = session.value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }
    // Closing the client does not wait for the server process to go.
    QSqlQuery gone(scratch_->admin());
    // Polls until the old process has left pg_stat_activity, for at most kStateBoundMs. Checking
    // for leftover rows earlier could find the session still ending.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            expectOk(
                gone.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                              .arg(pid)),
                gone);
            return gone.next() && gone.value(0).toInt() == 0;
        },
        kStateBoundMs));

    // Uses the keys the ended session had filled, 1 and 3, which must both look empty to a new
    // one.
    AppSession again(scratch_->connectionText());
    again.enableRole();
    EXPECT_TRUE(numbers(again, 1).empty());
    EXPECT_TRUE(numbers(again, 3).empty());

    // Rows left behind would be invisible through clausula_in to any other session, so the admin
    // connection looks in clausula_in_sessao for the old token.
    QSqlQuery left(scratch_->admin());
    expectOk(left.exec(QStringLiteral("SELECT count(*) FROM zenta.clausula_in_sessao "
                                      "WHERE sessao = '%1'")
                           .arg(token)),
             left);
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toInt(), 0);
}

TEST_F(ClausulaInTest, ModuleStatementsWorkAsOnAPlainTable) {
    AppSession session(scratch_->connectionText());
    session.enableRole();

    clearKey(session, 5);  // a key without rows is no error
    insertNumber(session, 5, 1234);
    insertNumber(session, 5, 2.5);

    QSqlQuery text(session.db());
    text.prepare(QStringLiteral(
        "INSERT INTO zenta.clausula_in ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )"));
    text.bindValue(QStringLiteral(":CHAVE"), 3);
    text.bindValue(QStringLiteral(":DADOS"), QStringLiteral("MI"));
    expectOk(text.exec(), text);

    QSqlQuery date(session.db());
    date.prepare(QStringLiteral(
        "INSERT INTO zenta.clausula_in ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )"));
    date.bindValue(QStringLiteral(":CHAVE"), 6);
    date.bindValue(QStringLiteral(":DADOS"), QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)));
    expectOk(date.exec(), date);

    // Sorted by key and then number, the rows come back as key 3, key 5 with 2.5, key 5 with 1234
    // and key 6, which differs from the order of insertion.
    QSqlQuery all = session.run(QStringLiteral(
        "SELECT chave, numero, data, caracter FROM zenta.clausula_in ORDER BY chave, numero"));
    expectOk(all.isActive(), all);
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all.value(0).toInt(), 3);
    EXPECT_EQ(all.value(3).toString(), QStringLiteral("MI"));
    // A text row leaves the number column null.
    EXPECT_TRUE(all.value(1).isNull());
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all.value(1).toDouble(), 2.5);
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all.value(1).toInt(), 1234);
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all.value(2).toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)));
    // No fifth row: clearing the empty key 5 at the start and the four inserts account for
    // everything.
    EXPECT_FALSE(all.next());

    // The data layer fills key 1 server-side in one statement.
    QSqlQuery many =
        session.run(QStringLiteral("INSERT INTO zenta.clausula_in (chave, numero) SELECT 1, g FROM "
                                   "generate_series(1, 20000) g"));
    expectOk(many.isActive(), many);
    EXPECT_EQ(
        session.value(QStringLiteral("SELECT count(*) FROM zenta.clausula_in WHERE chave = 1"))
            .toInt(),
        20000);
    clearKey(session, 1);
    // Only the 20000 rows of key 1 are gone; the four inserted before, one under key 3, two under
    // 5 and one under 6, remain.
    EXPECT_EQ(session.value(QStringLiteral("SELECT count(*) FROM zenta.clausula_in")).toInt(), 4);
}

// The policy reads the session's token once per statement, but still tests every row against it:
// one forged row among the session's own fails the whole statement.
TEST_F(ClausulaInTest, TheSessionColumnCannotBeForged) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    // The first statement consists of one forged row. The second makes 200 rows with the session's
    // real token except for number 150, so testing only the first row would let it through.
    const char* statements[] = {
        "INSERT INTO zenta.clausula_in_sessao (sessao, chave, numero) "
        "VALUES ('00000000-0000-0000-0000-000000000000', 1, 1)",
        "INSERT INTO zenta.clausula_in_sessao (sessao, chave, numero) "
        "SELECT CASE WHEN g = 150 THEN '00000000-0000-0000-0000-000000000000' "
        "ELSE zenta.sessao_atual() END, 1, g FROM generate_series(1, 200) g",
    };
    for (const char* sql : statements) {
        QSqlQuery forged = session.run(QLatin1String(sql));
        // An inactive query means that the statement failed; the next check wants the server's
        // message too.
        EXPECT_FALSE(forged.isActive()) << sql;
        EXPECT_FALSE(forged.lastError().text().isEmpty()) << sql;
    }
    // The 199 rows with the right token must be absent as well, since PostgreSQL undoes a failed
    // statement as a whole.
    EXPECT_EQ(session.value(QStringLiteral("SELECT count(*) FROM zenta.clausula_in")).toInt(), 0);
}

}  // namespace
}  // namespace desossa::test

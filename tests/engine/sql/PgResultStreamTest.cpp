// The libpq reader of the report's statements: the same values as the Qt driver's path, errors
// with the server's message, cancels that really stop the server, and an event loop that keeps
// turning while a statement runs.
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgResultStream.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVariant>

using namespace desossa;
using desossa::test::ScratchDatabase;

namespace {

// Two server sessions are at work in these tests. `connection` runs the statements under test,
// while db.admin() watches that session or holds a lock against it, which a session busy with a
// statement cannot do for itself. Tests that look at the server's side call lePid() first, while
// the module's session is still free.
class PgResultStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection text has to be applied before open().
        applyConnectionText(connection, db.connectionText());
        connection.open();
    }

    // The module's backend as the server sees it: 'active', 'idle', ...
    QString estadoDoServidor() {
        // Asked through the admin session, as the watched one may be busy. Both columns are joined
        // with a slash, as in "active/Lock"; coalesce turns the NULL of a backend that waits for
        // nothing into an empty text, giving "active/". While pid is still 0 no row matches and
        // the result is empty, which fits none of the states the tests look for.
        QSqlQuery q(db.admin());
        test::expectOk(q.exec(QStringLiteral("select state, coalesce(wait_event_type, '') from "
                                             "pg_stat_activity where pid = %1")
                                  .arg(pid)),
                       q);
        return q.next() ? q.value(0).toString() + u'/' + q.value(1).toString() : QString();
    }
    void lePid() {
        // Must run on the module's own connection, because pg_backend_pid() names the backend of
        // the session that asks. A failed ASSERT leaves just this method, so the calling test
        // would go on with pid 0.
        DbQuery q(connection);
        q.setSql(QStringLiteral("select pg_backend_pid()"));
        q.exec();
        ASSERT_TRUE(q.next());
        pid = q.value(0).toInt();
    }
    // Waits (turning the event loop) until the module's statement is seen running.
    bool esperaAtivo() {
        // Compares the beginning only, so any kind of wait passes: a backend inside pg_sleep
        // reports "active/Timeout". The result is false if the state is not seen within the bound,
        // and callers have to check it.
        return QTest::qWaitFor([this] { return estadoDoServidor().startsWith(u"active"); },
                               test::kStateBoundMs);
    }
    // Proves that the session survived what came before: a new statement on the same connection
    // must run and give its known answer. Results left unread or a broken connection would show up
    // here.
    void sessaoUsavel() {
        DbQuery q(connection);
        q.setSql(QStringLiteral("select 41 + 1"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 42);
    }

    // Stays ahead of `connection`: members are destroyed in reverse order, so the connection goes
    // before the database it is opened on.
    ScratchDatabase db{QStringLiteral("stream")};
    DbConnection connection{QStringLiteral("OracleConnection")};
    int pid = 0;
};

// One column per type the report's statements deliver, with NULLs among the values.
const char* const kTipos = R"(
select * from (values
  (1, CAST(12.345 AS numeric(15,3)), CAST(7 AS numeric(2,0)), CAST(1234 AS numeric(4,0)),
   CAST(123456 AS numeric(8,0)), CAST(98765432101 AS numeric), CAST(3 AS numeric(12,0)),
   CAST(2 AS smallint), CAST(9000000000 AS bigint), CAST(0.1 AS double precision),
   DATE '2024-02-29', TIMESTAMP '2024-02-01 00:00:00', TIMESTAMP '2023-12-31 23:59:58.25',
   CAST('Serviço de Inspeção Federal - SIF 1111' AS varchar(60)), 'Ação ç ã é', true,
   CAST(5 AS numeric(1,0)), CAST('PONTA DE AGULHA' AS text), round(CAST(1.0 AS numeric) / 3, 2)),
  (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL),
  (3, CAST(-0.001 AS numeric(15,3)), CAST(-9 AS numeric(2,0)), CAST(-1 AS numeric(4,0)),
   CAST(0 AS numeric(8,0)), CAST(-1.5 AS numeric), CAST(123456789012 AS numeric(12,0)),
   CAST(-2 AS smallint), CAST(-1 AS bigint), CAST(-2.5e300 AS double precision),
   DATE '1999-01-01', TIMESTAMP '2026-12-15 13:40:00', NULL,
   CAST('Serviço de Inspeção Federal - SIF 1111' AS varchar(60)), '', false,
   CAST(0 AS numeric(1,0)), CAST('PONTA DE AGULHA' AS text), NULL),
  (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL)
) v(n, peso, c2, c4, c8, livre, c12, pequeno, grande, dupla, dia, meia_noite, instante,
    sif, acentos, flag, ativo, descricao, media)
order by n)";

// Runs one statement twice over the same connection, first through DbQuery and then through the
// stream, and loads both into the same kind of data set so that they can be compared cell by cell.
TEST_F(PgResultStreamTest, GivesTheSameValuesAsTheDriversPathColumnByColumn) {
    MemDataSet viaQt;
    DbQuery query(connection);
    query.setSql(QString::fromUtf8(kTipos));
    viaQt.open(query);

    PgResultStream stream(connection);
    stream.run(QString::fromUtf8(kTipos));
    MemDataSet viaLibpq;
    // Names and row count are read before takeColumns() hands the columns over. Written as
    // arguments of the same call they could be evaluated after it, since C++ leaves that order
    // open.
    const QStringList nomes = stream.fieldNames();
    const int linhas = int(stream.rowCount());
    viaLibpq.setColumns(nomes, stream.takeColumns(), linhas);

    // The literal 4 keeps two empty results from passing as equal.
    ASSERT_EQ(viaLibpq.rowCount(), 4);
    ASSERT_EQ(viaLibpq.rowCount(), viaQt.rowCount());
    ASSERT_EQ(viaLibpq.fieldCount(), viaQt.fieldCount());
    for (int c = 0; c < viaQt.fieldCount(); ++c) {
        EXPECT_EQ(viaLibpq.fieldName(c), viaQt.fieldName(c));
        for (int r = 0; r < viaQt.rowCount(); ++r) {
            const QVariant a = viaLibpq.value(r, c), b = viaQt.value(r, c);
            const std::string onde = viaQt.fieldName(c).toStdString() + " row " + std::to_string(r);
            // Type and null state are checked apart from the value because QVariant's == overlooks
            // both: in Qt 6 an int 7 equals a double 7.0, and a null int equals 0.
            EXPECT_EQ(a.metaType(), b.metaType())
                << onde << ": " << a.typeName() << " vs " << b.typeName();
            EXPECT_EQ(a.isNull(), b.isNull()) << onde;
            EXPECT_EQ(a, b) << onde << ": " << a.toString().toStdString() << " vs "
                            << b.toString().toStdString();
        }
    }
    // A NULL stays NULL also among texts read before it.
    EXPECT_TRUE(viaLibpq.value(1, viaLibpq.fieldIndex(QStringLiteral("sif"))).isNull());
    EXPECT_EQ(viaLibpq.value(0, viaLibpq.fieldIndex(QStringLiteral("acentos"))).toString(),
              QStringLiteral("Ação ç ã é"));
}

// With no row to look at, the names have to come from the result's own description of its columns.
TEST_F(PgResultStreamTest, EmptyResultStillNamesItsColumns) {
    PgResultStream stream(connection);
    stream.run(QStringLiteral("select 1 as um, 'x' as dois where false"));
    EXPECT_EQ(stream.fieldNames(), (QStringList{QStringLiteral("um"), QStringLiteral("dois")}));
    EXPECT_EQ(stream.rowCount(), 0);
}

TEST_F(PgResultStreamTest, ErrorCarriesTheServersMessageAndStateAndLeavesTheSessionUsable) {
    // The error comes after rows were already sent.
    PgResultStream stream(connection);
    try {
        // g = 1 gives 5 and g = 2 gives 10; g = 3 makes the divisor 0, which PostgreSQL reports as
        // SQLSTATE 22012.
        stream.run(QStringLiteral("select 10 / (3 - g) from generate_series(1, 5) g"));
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("division by zero"))) << e.what();
    }
    sessaoUsavel();
}

// Covers both ways to cancel: a call to cancel() ahead of an event-loop wait, and a callback that
// answers true during a blocking wait. In both the wait must end in an error with SQLSTATE 57014,
// the server's own code for a cancelled statement.
TEST_F(PgResultStreamTest, CancelStopsTheStatementOnTheServer) {
    lePid();
    for (const auto espera : {PgResultStream::Wait::EventLoop, PgResultStream::Wait::Blocking}) {
        PgResultStream stream(connection);
        stream.start(QStringLiteral("select pg_sleep(600)"));
        // A cancel request that reaches an idle backend has no effect, so the statement must be
        // seen running first.
        ASSERT_TRUE(esperaAtivo()) << estadoDoServidor().toStdString();
        bool pediu = false;
        if (espera == PgResultStream::Wait::EventLoop) stream.cancel();
        try {
            // The assignment does two jobs: it records that the callback was asked and returns
            // true, which requests the cancel. The event-loop pass expects `pediu` to stay false,
            // as that cancel was already requested.
            stream.wait(espera, [&pediu] { return pediu = true; });
            FAIL() << "not cancelled";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("57014")) << e.what();
        }
        EXPECT_TRUE(stream.cancelRequested());
        EXPECT_EQ(espera == PgResultStream::Wait::Blocking, pediu);
        // Idle as soon as wait() has thrown: the backend has really ended the 600-second sleep,
        // and the client has not merely stopped listening.
        EXPECT_TRUE(estadoDoServidor().startsWith(u"idle")) << estadoDoServidor().toStdString();
        sessaoUsavel();
    }
}

TEST_F(PgResultStreamTest, EventLoopKeepsTurningWhileAStatementRunsAndRowsArrive) {
    lePid();
    // The statement waits on a lock held here until the loop has been seen turning beside it.
    QSqlQuery trava(db.admin());
    // A session-level lock, held by the admin session until it is unlocked explicitly. The
    // statement below asks for the same key, so it cannot produce rows before the timer releases
    // it.
    test::expectOk(trava.exec(QStringLiteral("select pg_advisory_lock(4242)")), trava);
    int voltasEsperando = 0;
    bool soltou = false;
    qint64 parcial = 0;  // rows seen read while more were still to come
    PgResultStream stream(connection);
    stream.setSliceRows(1000);
    QTimer volta;
    // A zero interval fires each time the loop has dealt with its pending events, so each timeout
    // counts as one turn.
    volta.setInterval(0);
    QObject::connect(&volta, &QTimer::timeout, [&] {
        if (!soltou) {
            // Turns count only while the server shows the statement blocked on the lock. The third
            // releases it and sets `soltou`, after which this branch is not entered again; that is
            // why the count ends at exactly 3.
            if (estadoDoServidor() != u"active/Lock" || ++voltasEsperando < 3) return;
            test::expectOk(trava.exec(QStringLiteral("select pg_advisory_unlock(4242)")), trava);
            soltou = true;
        } else if (stream.rowCount() > 0 && stream.rowCount() < 100000) {
            // A count strictly between 0 and 100,000 can be seen only if the loop turns between
            // two slices. Reading everything in one go would leave this at 0.
            parcial = stream.rowCount();
        }
    });
    volta.start();
    qint64 avisado = 0;
    // Keeps the last figure reported, which must be the full row count once the wait has ended.
    QObject::connect(&stream, &PgResultStream::progress, [&](qint64 n) { avisado = n; });
    stream.start(
        QStringLiteral("select g, repeat('x', 40) from (select pg_advisory_xact_lock(4242)) "
                       "s, generate_series(1, 100000) g"));
    stream.wait(PgResultStream::Wait::EventLoop);
    volta.stop();
    EXPECT_TRUE(soltou);
    EXPECT_EQ(voltasEsperando, 3);
    // Read in slices of at most 1,000 rows, with the loop turning between them.
    EXPECT_GT(parcial, 0);
    EXPECT_EQ(stream.rowCount(), 100000);
    EXPECT_EQ(avisado, 100000);
    sessaoUsavel();
}

}  // namespace

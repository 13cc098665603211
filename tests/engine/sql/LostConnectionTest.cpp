// What the server sends besides results (notices, warnings, the word of its going away) never
// reaches standard error; a statement on a connection the server ended fails with the module's
// Portuguese words and the server's text after them, whichever way it runs.
#include "engine/core/ModuleError.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgResultStream.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>
#include <functional>

using namespace desossa;
using desossa::test::ScratchDatabase;

namespace {

// Standard error of the process, caught in a file for one scope.
class StderrCaught {
public:
    // Redirects the descriptor itself, so output written by C libraries is caught as well as the
    // program's own. Flushing first sends earlier text to the real standard error, and open() must
    // come before handle(), which needs an open file.
    StderrCaught() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Gives standard error back even when a failed ASSERT leaves the test early. The body runs
    // before file_ is destroyed, so the descriptor never outlasts its file.
    ~StderrCaught() { restore(); }
    // A copy would restore and close the same saved descriptor twice.
    StderrCaught(const StderrCaught&) = delete;
    StderrCaught& operator=(const StderrCaught&) = delete;

    // Ends the catching: later output goes to the real standard error again. The file is read by
    // name through a second QFile, from its beginning. An empty result may also mean that it could
    // not be opened.
    QByteArray text() {
        restore();
        QFile f(file_.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    void restore() {
        // -1 marks the work as done, so the destructor does nothing after text().
        if (saved_ < 0) return;
        // Must come before the descriptor is switched back, or buffered text would miss the file.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

int backendPid(DbConnection& c) {
    DbQuery q(c);
    q.setSql(QStringLiteral("SELECT pg_backend_pid() AS pid"));
    q.exec();
    EXPECT_TRUE(q.next());
    return q.value(0).toInt();
}

// Ends the session of `pid` from the administrator's connection and waits until it is gone.
bool terminate(const ScratchDatabase& db, int pid) {
    // pg_terminate_backend() only signals the process and returns at once, so pg_stat_activity is
    // asked every 20 ms until the session is gone. A failed statement or 30 seconds without
    // success give false.
    QSqlQuery q(db.admin());
    if (!q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid))) return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        if (!q.exec(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)))
            return false;
        if (q.next() && q.value(0).toInt() == 0) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

TEST(LostConnection, NoticesStayOffStandardErrorAndALostConnectionIsSaidInPortuguese) {
    ScratchDatabase db(QStringLiteral("conn_lost"));
    struct Case {
        const char* how;
        std::function<void(DbConnection&)> run;
    };
    const QString sql = QStringLiteral("SELECT 1 AS um");
    // Three ways to run a statement: exec(), execSensitive() with a bound value, and
    // PgResultStream::run(). The loss has to be reported alike by them.
    const Case cases[] = {
        {"query",
         [&](DbConnection& c) {
             DbQuery q(c);
             q.setSql(sql);
             q.exec();
         }},
        {"server binds",
         [&](DbConnection& c) {
             DbQuery q(c);
             q.setSql(QStringLiteral("SELECT :n AS n"));
             q.bind(QStringLiteral("n"), 1);
             q.execSensitive();
         }},
        {"result stream",
         [&](DbConnection& c) {
             PgResultStream stream(c);
             stream.run(sql);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        DbConnection c(QStringLiteral("OracleConnection"));
        applyConnectionText(c, db.connectionText());
        c.open();
        StderrCaught caught;
        DbQuery notices(c);
        // libpq prints notices and warnings on standard error unless told otherwise, so this block
        // would leave text in the file if nothing took them over.
        notices.setSql(QStringLiteral(
            "DO $$ BEGIN RAISE NOTICE 'um aviso'; RAISE WARNING 'um alerta'; END $$"));
        notices.exec();
        // The process number is read while the session still lives; the next use of c is the one
        // that meets the loss.
        ASSERT_TRUE(terminate(db, backendPid(c)));
        QString message;
        try {
            k.run(c);
            ADD_FAILURE() << "ran on a lost connection";
        } catch (const ModuleError& e) {
            message = e.message();
        }
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida: ")))
            << message.toStdString();
        EXPECT_TRUE(
            message.contains(QStringLiteral("terminating connection due to administrator command")))
            << message.toStdString();
        // Comes last because text() stops the catching. Google Test reports failures on standard
        // output, so a failed check above adds nothing to the caught text.
        EXPECT_EQ(caught.text().toStdString(), std::string());
    }
}

// A statement's own error on a sound connection keeps its text alone.
TEST(LostConnection, AnErrorOnASoundConnectionIsTheServersAlone) {
    ScratchDatabase db(QStringLiteral("conn_sound"));
    DbConnection c(QStringLiteral("OracleConnection"));
    applyConnectionText(c, db.connectionText());
    c.open();
    DbQuery q(c);
    q.setSql(QStringLiteral("SELECT 1/0"));
    try {
        q.exec();
        ADD_FAILURE() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("division by zero"))) << e.what();
        // "conexão" belongs to the opening words of the lost-connection message; its absence shows
        // that an ordinary error was not taken for a lost session.
        EXPECT_FALSE(e.message().contains(QStringLiteral("conexão"))) << e.what();
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
    }
}

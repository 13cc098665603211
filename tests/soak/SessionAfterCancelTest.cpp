// A statement that waits on a lock and is timed out or cancelled from another session leaves
// the module's session usable: the next statements run and the IN-list keys hold exactly
// what was written after.
#include "data/U_Routines.h"
#include "data/routines/ConnectedModule.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/DbQuery.h"
#include "support/TestCluster.h"
#include "support/Waits.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <atomic>
#include <functional>
#include <thread>

namespace desossa {
namespace {

class SessaoAposCancelamento : public ::testing::Test {
protected:
    QList<double> chave1() {
        DbQuery q(modulo.connection());
        q.setSql(QStringLiteral("select numero from zenta.clausula_in where chave = 1 order by 1"));
        q.exec();
        QList<double> r;
        while (q.next()) r << q.value(0).toDouble();
        return r;
    }
    // Holds the IN-list table locked in a transaction of the admin session.
    void trava() {
        admin.exec(QStringLiteral("BEGIN"));
        test::expectOk(admin.exec(QStringLiteral(
                           "LOCK TABLE zenta.clausula_in_sessao IN ACCESS EXCLUSIVE MODE")),
                       admin);
    }
    void destrava() { admin.exec(QStringLiteral("ROLLBACK")); }
    QString erroDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const ModuleError& e) {
            return e.message();
        }
        return {};
    }
    void confereSessao() {
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 7);
        InsereClausulaIn(1, 9.5);
        EXPECT_EQ(chave1(), QList<double>({7, 9.5}));
    }

    test::ScratchDatabase banco{QStringLiteral("cancel")};
    test::ConnectedModule modulo{banco.connectionText()};
    QSqlQuery admin{banco.admin()};
};

TEST_F(SessaoAposCancelamento, TimedOutStatementLeavesTheSessionUsable) {
    InsereClausulaIn(1, 1);
    modulo.exec(QStringLiteral("SET statement_timeout = '300ms'"));
    trava();
    const QString erro = erroDe([] { InsereClausulaIn(1, 2); });
    EXPECT_TRUE(erro.contains(QStringLiteral("canceling statement due to statement timeout")))
        << erro.toStdString();
    destrava();
    modulo.exec(QStringLiteral("SET statement_timeout = 0"));
    EXPECT_EQ(chave1(), QList<double>({1}));  // the timed-out insert left nothing
    confereSessao();
}

TEST_F(SessaoAposCancelamento, CancelFromAnotherSessionLeavesTheSessionUsable) {
    // Only this test's backend: tests running beside it wait on locks of their own.
    DbQuery pid(modulo.connection());
    pid.setSql(QStringLiteral("select pg_backend_pid()"));
    pid.exec();
    ASSERT_TRUE(pid.next());
    const int backend = pid.value(0).toInt();
    trava();
    std::atomic<bool> cancelado = false;
    // Another session finds the module's backend waiting on the lock and cancels it.
    std::thread outra([nome = banco.name(), backend, &cancelado] {
        const QString conexao = QStringLiteral("cancelador");
        {
            QSqlDatabase db =
                QSqlDatabase::cloneDatabase(QStringLiteral("desossa_test_admin_") + nome, conexao);
            if (db.open()) {
                QSqlQuery q(db);
                for (const QDeadlineTimer limite(test::kStateBoundMs);
                     !cancelado && !limite.hasExpired();) {
                    q.exec(QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_stat_activity "
                                          "WHERE pid = %1 AND wait_event_type = 'Lock'")
                               .arg(backend));
                    cancelado = q.next() && q.value(0).toBool();
                    if (!cancelado) std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
            }
        }
        QSqlDatabase::removeDatabase(conexao);
    });
    const QString erro = erroDe([] { LimpaClausulaIn(1); });
    outra.join();
    destrava();
    ASSERT_TRUE(cancelado);
    EXPECT_TRUE(erro.contains(QStringLiteral("canceling statement due to user request")))
        << erro.toStdString();
    confereSessao();
}

}  // namespace
}  // namespace desossa

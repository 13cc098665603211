// desossa-batch and Ctrl+C: the statement waiting on the server is cancelled, the command says
// "Relatório cancelado." and exits with 130, and no file is written; the next run writes it.
#include "ReportScenario.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace desossa::test {
namespace {

// Polls every 20 ms, for up to 30 s, until some session of this database waits for a lock, and
// returns false when the time runs out. The query names no process, so it relies on the batch
// being the one session that can be blocked here; the admin session holds the lock and does not
// wait.
bool esperaTrava(const QSqlDatabase& admin) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        QSqlQuery q(admin);
        // Inside the lock's transaction the statistics would stay as first read.
        expectOk(q.exec(QStringLiteral("select pg_stat_clear_snapshot()")), q);
        expectOk(q.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                       "current_database() and wait_event_type = 'Lock'")),
                 q);
        if (q.next() && q.value(0).toInt() > 0) return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(BatchInterrupt, CtrlCCancelsTheStatementAndWritesNoFile) {
    exportClusterSettings();
    ScratchDatabase banco(QStringLiteral("batch_ctrl_c"));
    ReportScenario cenario(banco);
    const int produto = cenario.produto({});
    const int ordem = cenario.ordem(cenario.linha());
    cenario.lote({.item = cenario.item({.ordem = ordem, .produto = produto})});

    QTemporaryDir pasta;
    const QString conexao = pasta.filePath(QStringLiteral("conexao.txt"));
    QFile arquivo(conexao);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(banco.connectionText().toLatin1());
    arquivo.close();
    const QString pdf = pasta.filePath(QStringLiteral("saida.pdf"));
    const QStringList args{
        QStringLiteral("--connection"), conexao,
        QStringLiteral("--from"),       ReportScenario::kDia.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("-o"),           pdf};

    // The lock lives as long as this transaction. ACCESS EXCLUSIVE conflicts even with a plain
    // select, so the report stays blocked in the server until the rollback below.
    QSqlDatabase admin = banco.admin();
    ASSERT_TRUE(admin.transaction());
    QSqlQuery trava(admin);
    expectOk(
        trava.exec(QStringLiteral("lock table zenta_pcp.lote_entrada in access exclusive mode")),
        trava);

    QProcess batch;
    batch.start(QStringLiteral(DESOSSA_BATCH_EXE), args);
    ASSERT_TRUE(batch.waitForStarted());
    // The result is kept and asserted after the rollback, so a failed wait still sends the signal
    // and releases the table before the test returns.
    const bool esperou = esperaTrava(admin);
    ::kill(pid_t(batch.processId()), SIGINT);
    // The lock is still held during this wait, so the process cannot end because its statement
    // completed.
    const bool terminou = batch.waitForFinished(30000);
    ASSERT_TRUE(admin.rollback());
    ASSERT_TRUE(esperou) << batch.readAllStandardError().toStdString();
    ASSERT_TRUE(terminou);
    // A process killed by the signal would show as CrashExit. A normal exit with 130, which is 128
    // + 2 for SIGINT, means it handled the signal and ended by itself.
    EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(batch.exitCode(), 130);
    EXPECT_TRUE(QString::fromUtf8(batch.readAllStandardError())
                    .contains(QStringLiteral("Relatório cancelado.")));
    EXPECT_FALSE(QFile::exists(pdf));

    batch.start(QStringLiteral(DESOSSA_BATCH_EXE), args);
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
}  // namespace desossa::test

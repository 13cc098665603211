#pragma once

#include "engine/core/ModuleError.h"
#include "engine/core/ValueColumn.h"
#include "engine/sql/DbConnection.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;
typedef struct pg_result PGresult;

namespace desossa {

class PgResultColumns;

// One statement on a PostgreSQL DbConnection, read through libpq on the connection's own
// session (so it sees that session's IN-list rows): sent without blocking, its rows read one by
// one as they arrive (single-row mode) straight into columns of the values DbQuery would deliver
// (see PgResultColumns), and cancellable on the server at any moment.
//
// While the event loop runs, a socket notifier on the connection drives the reading in slices
// of a few milliseconds, so windows keep painting. wait() serves both kinds of caller: a window
// waits in a nested event loop, a command or a test blocks on the socket itself.
//
// Qt's driver must be idle on the connection while a statement runs here (no DbQuery in use);
// the connection goes back to it blocking and with every result consumed.
class PgResultStream : public QObject {
    Q_OBJECT

public:
    enum class Wait { Blocking, EventLoop };

    explicit PgResultStream(DbConnection& connection, QObject* parent = nullptr);
    ~PgResultStream() override;  // cancels and drains a statement still running

    // Sends `sql` (values already written in, see DbQuery::boundText) and returns at once.
    // Throws ModuleError when it cannot be sent.
    void start(const QString& sql);
    // Returns when the statement has finished. Blocking: `stop` is asked at least every 100 ms
    // and cancels the statement once it answers true. Throws the statement's error (a
    // cancelled statement: the server's message, SQLSTATE 57014).
    void wait(Wait mode, const std::function<bool()>& stop = {});
    // start() and wait(Blocking).
    void run(const QString& sql);

    // Asks the server to stop the running statement; the statement then ends with an error.
    void cancel();
    bool cancelRequested() const { return cancelRequested_; }
    bool isRunning() const { return running_; }

    qint64 rowCount() const;
    // When the first row came, in ms after start(); -1 before it. The server sends it once the
    // statement's last sort is done: what comes after is the transfer.
    qint64 firstRowMs() const { return firstRowMs_; }
    QStringList fieldNames() const;
    // The rows read, column by column; the stream is left without rows.
    QList<ValueColumn> takeColumns();

    // Most rows one slice reads while the event loop runs (at least 1); by default as many as
    // fit in a few milliseconds. Tests set it so that what they see of the slicing does not
    // depend on the machine's speed.
    void setSliceRows(int rows) { sliceRows_ = std::max(1, rows); }

signals:
    // Rows read so far; at most about twenty times a second.
    void progress(qint64 rows);
    void finished();

private:
    // Reads what has arrived; `budgetMs` 0 reads until libpq would block.
    void pump(int budgetMs);
    void take(PGresult* result);
    void finish();
    void fail(const QString& message, const QString& sqlState = {});
    void setNotifiers(bool read, bool write);

    DbConnection& connection_;
    PGconn* conn_ = nullptr;
    PGcancel* cancel_ = nullptr;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    std::unique_ptr<PgResultColumns> columns_;
    std::optional<ModuleError> error_;
    QElapsedTimer sinceProgress_;
    QElapsedTimer sinceStart_;
    qint64 firstRowMs_ = -1;
    bool running_ = false;
    bool flushing_ = false;
    bool continuation_ = false;
    bool cancelRequested_ = false;
    int sliceRows_ = INT_MAX;
};

}  // namespace desossa

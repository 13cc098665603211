#include "engine/sql/PgResultStream.h"

#include "engine/sql/PgConnectionHandle.h"
#include "engine/sql/PgResultColumns.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

namespace desossa {

namespace {

// Longest stretch of reading between two turns of the event loop, in ms.
constexpr int kSliceMs = 8;
// How often progress is reported, in ms.
constexpr int kProgressMs = 50;

QString resultMessage(const PGresult* result, PGconn* conn) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text && *text ? text : PQerrorMessage(conn)).trimmed();
}

}  // namespace

PgResultStream::PgResultStream(DbConnection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

PgResultStream::~PgResultStream() {
    if (!running_) return;
    cancel();
    try {
        wait(Wait::Blocking);
    } catch (const ModuleError&) {
        // The statement was being abandoned; its error is nobody's business now.
    }
}

void PgResultStream::start(const QString& sql) {
    if (running_) throw ModuleError(QStringLiteral("Uma consulta já está em andamento"));
    conn_ = pgConnectionHandle(connection_);
    // Qt's driver reads whole results, so it leaves nothing pending; whatever is left (a
    // forward-only query abandoned half-way) would make libpq refuse the new statement.
    while (PGresult* stale = PQgetResult(conn_)) PQclear(stale);
    columns_.reset();
    error_.reset();
    cancelRequested_ = false;

    if (PQsetnonblocking(conn_, 1) != 0 || !PQsendQuery(conn_, sql.toUtf8().constData())) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQsetnonblocking(conn_, 0);
        throw connection_.failure(ModuleError(message));
    }
    // Without it libpq would hold the whole result in its own memory until the last row.
    PQsetSingleRowMode(conn_);
    cancel_ = PQgetCancel(conn_);
    running_ = true;
    sinceProgress_.start();
    sinceStart_.start();
    firstRowMs_ = -1;

    if (QCoreApplication::instance() && !readNotifier_) {
        const qintptr socket = PQsocket(conn_);
        readNotifier_ = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        writeNotifier_ = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(readNotifier_, &QSocketNotifier::activated, this, [this] { pump(kSliceMs); });
        connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { pump(kSliceMs); });
    }
    flushing_ = true;
    pump(kSliceMs);
}

void PgResultStream::setNotifiers(bool read, bool write) {
    if (readNotifier_) readNotifier_->setEnabled(read);
    if (writeNotifier_) writeNotifier_->setEnabled(write);
}

void PgResultStream::pump(int budgetMs) {
    if (!running_) return;
    continuation_ = false;
    if (flushing_) {
        const int sent = PQflush(conn_);
        if (sent < 0) return fail(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
        if (sent > 0) {
            setNotifiers(true, true);  // the server may answer while we still send
            if (!PQconsumeInput(conn_))
                return fail(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
            return;
        }
        flushing_ = false;
    }
    setNotifiers(true, false);
    if (!PQconsumeInput(conn_)) return fail(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());

    QElapsedTimer slice;
    slice.start();
    int rows = 0;
    while (!PQisBusy(conn_)) {
        PGresult* result = PQgetResult(conn_);
        if (!result) return finish();
        take(result);
        if (budgetMs > 0 && (++rows >= sliceRows_ || slice.elapsed() >= budgetMs)) {
            // Rows already in libpq's buffer wake no socket notifier: come back after the
            // events waiting now.
            continuation_ = true;
            QTimer::singleShot(0, this, [this] {
                if (continuation_) pump(kSliceMs);
            });
            break;
        }
    }
    if (columns_ && sinceProgress_.elapsed() >= kProgressMs) {
        sinceProgress_.restart();
        emit progress(columns_->rowCount());
    }
}

void PgResultStream::take(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    switch (status) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            if (!columns_) columns_ = std::make_unique<PgResultColumns>(result);
            if (firstRowMs_ < 0 && PQntuples(result) > 0) firstRowMs_ = sinceStart_.elapsed();
            columns_->append(result);
            break;
        case PGRES_COMMAND_OK:
        case PGRES_EMPTY_QUERY:
            break;
        default:
            // The first error is the statement's; libpq still hands out the rest of the
            // results, which are read to leave the connection clean.
            if (!error_) {
                const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                error_.emplace(resultMessage(result, conn_),
                               QString::fromLatin1(state ? state : ""));
            }
    }
    PQclear(result);
}

void PgResultStream::fail(const QString& message, const QString& sqlState) {
    if (!error_) error_.emplace(message, sqlState);
    // A broken connection has nothing more to give; otherwise read it to the end.
    if (PQstatus(conn_) != CONNECTION_OK) return finish();
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
    finish();
}

void PgResultStream::finish() {
    running_ = false;
    flushing_ = false;
    continuation_ = false;
    setNotifiers(false, false);
    if (conn_) PQsetnonblocking(conn_, 0);
    if (cancel_) {
        PQfreeCancel(cancel_);
        cancel_ = nullptr;
    }
    if (columns_) emit progress(columns_->rowCount());
    emit finished();
}

void PgResultStream::cancel() {
    if (!running_ || !cancel_) return;
    cancelRequested_ = true;
    char message[256] = {};
    // The request travels on a connection of its own; the statement then ends with 57014.
    PQcancel(cancel_, message, int(sizeof message));
}

void PgResultStream::wait(Wait mode, const std::function<bool()>& stop) {
    if (running_ && mode == Wait::EventLoop) {
        QEventLoop loop;
        connect(this, &PgResultStream::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (running_) setNotifiers(false, false);
    while (running_) {
        if (stop && !cancelRequested_ && stop()) cancel();
        pollfd fd{PQsocket(conn_), short(POLLIN | (flushing_ ? POLLOUT : 0)), 0};
        const int ready = ::poll(&fd, 1, 100);
        if (ready < 0 && errno != EINTR)
            fail(QStringLiteral("poll: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        else
            pump(0);
    }
    if (error_) throw connection_.failure(*error_);
}

void PgResultStream::run(const QString& sql) {
    start(sql);
    wait(Wait::Blocking);
}

qint64 PgResultStream::rowCount() const {
    return columns_ ? columns_->rowCount() : 0;
}

QStringList PgResultStream::fieldNames() const {
    return columns_ ? columns_->names() : QStringList();
}

QList<ValueColumn> PgResultStream::takeColumns() {
    return columns_ ? columns_->takeColumns() : QList<ValueColumn>();
}

}  // namespace desossa

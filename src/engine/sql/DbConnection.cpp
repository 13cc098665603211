#include "engine/sql/DbConnection.h"

#include "engine/core/ModuleError.h"
#include "engine/sql/ServerName.h"
#include "engine/sql/SqlErrors.h"

#include <libpq-fe.h>
#include <QHash>
#include <QSqlDriver>

namespace desossa {

struct DbConnection::Impl {
    QString name;
    QString qtName;  // registry name in QSqlDatabase, unique per process
    QString serverName;
    QString userName;
    QString password;
    QHash<QString, QString> params;  // by upper-case name
    std::function<void(DbConnection&)> afterConnect;
    QSqlDatabase db;
    // The server's last word on ending the session (a shutdown or a terminated backend).
    QString goingAway;

    void release() {
        if (!db.isValid()) return;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName);
    }
};

namespace {

// libpq hands notices to a receiver that, by default, prints them on standard error. Here
// they are dropped, except what the server says of ending the session (SQLSTATE class 57,
// operator intervention), kept for the message of the lost connection.
void noticeReceived(void* arg, const PGresult* notice) {
    const char* state = PQresultErrorField(notice, PG_DIAG_SQLSTATE);
    if (!state || qstrncmp(state, "57", 2) != 0) return;
    const char* text = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
    *static_cast<QString*>(arg) = QString::fromUtf8(text ? text : "");
}

// The libpq connection under Qt's driver, or null.
PGconn* libpqHandle(const QSqlDatabase& db) {
    const QVariant handle = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

QString uniqueQtName(const QString& name) {
    // Two connections may share a component name (a library loaded twice, tests).
    static int counter = 0;
    QString candidate = name;
    while (QSqlDatabase::contains(candidate))
        candidate = QStringLiteral("%1#%2").arg(name).arg(++counter);
    return candidate;
}

}  // namespace

DbConnection::DbConnection(QString connectionName) : d_(std::make_unique<Impl>()) {
    d_->name = std::move(connectionName);
}

DbConnection::~DbConnection() {
    d_->release();
}

// The access layer closes an open connection whenever one of its parameters is assigned, so a
// second hand-over always ends in a new session.
void DbConnection::setDatabase(const QString& serverName) {
    close();
    d_->serverName = serverName;
}

void DbConnection::setUserName(const QString& userName) {
    close();
    d_->userName = userName;
}

void DbConnection::setPassword(const QString& password) {
    close();
    d_->password = password;
}

void DbConnection::setParam(const QString& name, const QString& value) {
    close();
    d_->params.insert(name.toUpper(), value);
}

QString DbConnection::param(const QString& name) const {
    return d_->params.value(name.toUpper());
}

QString DbConnection::serverName() const {
    return d_->serverName;
}
QString DbConnection::userName() const {
    return d_->userName;
}

void DbConnection::setAfterConnect(std::function<void(DbConnection&)> hook) {
    d_->afterConnect = std::move(hook);
}

void DbConnection::open() {
    if (isOpen()) return;
    const ServerName server = parseServerName(d_->serverName);
    if (!QSqlDatabase::isDriverAvailable(server.driver)) {
        if (server.driver == u"QOCI")
            throw ModuleError(
                QStringLiteral("Driver Oracle (QOCI) não disponível nesta instalação do Qt"));
        throw ModuleError(
            QStringLiteral("Driver %1 não disponível nesta instalação do Qt").arg(server.driver));
    }
    d_->release();
    d_->qtName = uniqueQtName(d_->name);
    d_->db = QSqlDatabase::addDatabase(server.driver, d_->qtName);
    d_->db.setHostName(server.host);
    if (server.port > 0) d_->db.setPort(server.port);
    d_->db.setDatabaseName(server.database);
    d_->db.setUserName(d_->userName.isEmpty() ? server.userName : d_->userName);
    d_->db.setPassword(d_->password.isEmpty() ? server.password : d_->password);
    d_->db.setConnectOptions(server.connectOptions);
    // Decimals come back as double (the field-type rules narrow them further), never as text.
    d_->db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!d_->db.open()) {
        const ModuleError error = toModuleError(d_->db.lastError());
        d_->release();
        throw error;
    }
    d_->goingAway.clear();
    if (PGconn* conn = libpqHandle(d_->db))
        PQsetNoticeReceiver(conn, noticeReceived, &d_->goingAway);
    // Auto-commit: Qt's drivers leave every statement in its own transaction unless told
    // otherwise, and this class never calls transaction().
    if (d_->afterConnect) d_->afterConnect(*this);
}

void DbConnection::close() {
    if (d_->db.isValid()) d_->db.close();
}

bool DbConnection::isOpen() const {
    return d_->db.isValid() && d_->db.isOpen();
}

ModuleError DbConnection::failure(const ModuleError& error) const {
    PGconn* conn = libpqHandle(d_->db);
    if (!conn || PQstatus(conn) != CONNECTION_BAD) return error;
    QString said = error.message();
    if (!d_->goingAway.isEmpty() && !said.contains(d_->goingAway))
        said = d_->goingAway + u'\n' + said;
    return ModuleError(QStringLiteral("A conexão com o banco de dados foi perdida: %1").arg(said),
                       error.sqlState());
}

SqlDialect DbConnection::dialect() const {
    return dialectOf(d_->serverName);
}

QSqlDatabase DbConnection::database() const {
    return d_->db;
}

QString DbConnection::connectionName() const {
    return d_->name;
}

}  // namespace desossa

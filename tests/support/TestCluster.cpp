/*
 * Gives tests their PostgreSQL access, using a running cluster described by files in its folder.
 * clusterDir() picks the folder, readClusterFile() supplies port, password and connection text,
 * and openAdmin() turns them into a named Qt connection. ScratchDatabase creates and drops its
 * database over short maintenance connections and keeps one admin connection in between. Failures
 * to connect, create or drop are recorded as non-fatal test failures, so the code after them still
 * runs.
 */
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QThread>

namespace desossa::test {

namespace {

QString readClusterFile(const QString& name) {
    QFile file(QDir(clusterDir()).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Connection names and database names must be unique across the test programs that CTest runs
// in parallel, and across the tests of one program.
QString uniqueSuffix() {
    // The process id separates programs and the counter separates calls within one, as in "4711_1"
    // and then "4711_2".
    static QAtomicInt counter;
    return QStringLiteral("%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddOrdered(1) + 1);
}

QSqlDatabase openAdmin(const QString& connectionName, const QString& databaseName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // libpq takes a host that starts with a slash as the directory of a Unix socket. The port
    // still matters, being part of the socket's file name.
    db.setHostName(QDir(clusterDir()).filePath(QStringLiteral("socket")));
    db.setPort(readClusterFile(QStringLiteral("port")).trimmed().toInt());
    db.setUserName(QStringLiteral("zenta_admin"));
    db.setPassword(readClusterFile(QStringLiteral("admin_password")).trimmed());
    db.setDatabaseName(databaseName);
    if (!db.open()) {
        ADD_FAILURE() << "cannot connect to " << databaseName.toStdString() << " in "
                      << clusterDir().toStdString() << ": " << db.lastError().text().toStdString();
    }
    // The handle is returned even when opening failed, so a caller that needs a session checks
    // isOpen().
    return db;
}

// Runs one statement on a short-lived connection to the maintenance database.
bool execOnMaintenance(const QString& sql, QString* error) {
    const QString connectionName = QStringLiteral("desossa_test_maint_") + uniqueSuffix();
    bool ok = false;
    {
        // The handle and the query live in this inner block because removeDatabase() needs every
        // use of the connection gone first.
        QSqlDatabase db = openAdmin(connectionName, QStringLiteral("postgres"));
        if (db.isOpen()) {
            QSqlQuery query(db);
            // Runs outside an explicit transaction, as CREATE DATABASE and DROP DATABASE require.
            ok = query.exec(sql);
            // A failed connection leaves *error untouched; openAdmin() has already reported it.
            if (!ok && error) *error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

}  // namespace

QString clusterDir() {
    const QString fromEnv = qEnvironmentVariable("DESOSSA_TEST_CLUSTER");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QStringLiteral(DESOSSA_TEST_CLUSTER_DIR);
}

void exportClusterSettings() {
    if (qEnvironmentVariableIsEmpty("DESOSSA_CONFIG")) {
        qputenv("DESOSSA_CONFIG",
                QDir(clusterDir()).filePath(QStringLiteral("desossa.conf")).toUtf8());
    }
}

QString connectionText() {
    return readClusterFile(QStringLiteral("connection.txt"));
}

QString connectionTextFor(const QString& databaseName) {
    // Only the database path of the URI changes: postgresql:///zenta?host=... -> ///<name>?host=...
    QString text = connectionText();
    // Multiline mode lets ^ match at the start of any line of the text. The last part stops at "?"
    // or the line's end, so the query part with the host is kept.
    static const QRegularExpression server(
        QStringLiteral("^(SERVER NAME=postgresql://[^/]*/)[^?\r\n]*"),
        QRegularExpression::MultilineOption);
    text.replace(server, QStringLiteral("\\1") + databaseName);
    return text;
}

QString rolePassword() {
    QSettings settings(QDir(clusterDir()).filePath(QStringLiteral("desossa.conf")),
                       QSettings::IniFormat);
    return settings.value(QStringLiteral("database/role_password")).toString();
}

ScratchDatabase::ScratchDatabase(const QString& hint) {
    // Reduces the hint to characters that need no escaping inside the quoted name and cuts it to
    // 30. PostgreSQL shortens names beyond 63 bytes, which could cost the unique suffix at the
    // end. The hint "cancel" gives a name like "t_cancel_4711_1".
    QString cleanHint = hint.toLower();
    cleanHint.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    name_ = QStringLiteral("t_") + cleanHint.left(30) + QStringLiteral("_") + uniqueSuffix();
    adminConnection_ = QStringLiteral("desossa_test_admin_") + name_;

    // Two CREATE DATABASE from the same template may collide for a moment; retry briefly.
    QString error;
    bool created = false;
    // At most 20 tries with 250 ms after each failure, so about five seconds of pauses in all.
    for (int attempt = 0; attempt < 20 && !created; ++attempt) {
        created = execOnMaintenance(
            QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE zenta_template").arg(name_), &error);
        // Any other error would not pass with waiting. That includes a failed connection, where
        // the text is still empty on the first try.
        if (!created && !error.contains(QStringLiteral("being accessed by other users"))) break;
        if (!created) QThread::msleep(250);
    }
    if (!created) {
        ADD_FAILURE() << "cannot create scratch database " << name_.toStdString() << ": "
                      << error.toStdString();
        return;
    }
    // The returned handle can be dropped: Qt keeps the connection registered under its name, and
    // admin() looks it up there.
    openAdmin(adminConnection_, name_);
}

ScratchDatabase::~ScratchDatabase() {
    if (QSqlDatabase::contains(adminConnection_)) {
        // The false argument keeps the lookup from opening a closed connection. The temporary
        // handle is gone by the end of this statement, before the connection is removed.
        QSqlDatabase::database(adminConnection_, false).close();
        QSqlDatabase::removeDatabase(adminConnection_);
    }
    // IF EXISTS lets the drop succeed when the constructor could not create the database.
    QString error;
    // FORCE ends sessions a test left open on this database.
    if (!execOnMaintenance(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_),
                           &error)) {
        ADD_FAILURE() << "cannot drop scratch database " << name_.toStdString() << ": "
                      << error.toStdString();
    }
}

QString ScratchDatabase::connectionText() const {
    return connectionTextFor(name_);
}

QSqlDatabase ScratchDatabase::admin() const {
    return QSqlDatabase::database(adminConnection_, false);
}

void ScratchDatabase::exec(const QString& sql) const {
    QSqlQuery query(admin());
    if (!query.exec(sql)) {
        ADD_FAILURE() << "fixture SQL failed: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
    }
}

void expectOk(bool ok, const QSqlQuery& query) {
    if (!ok) {
        ADD_FAILURE() << query.lastError().text().toStdString() << " ["
                      << query.lastError().nativeErrorCode().toStdString() << "]\n"
                      << query.lastQuery().toStdString();
    }
}

}  // namespace desossa::test

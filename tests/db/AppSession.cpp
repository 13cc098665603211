/*
 * Opens a PostgreSQL connection through Qt from a connection text and runs statements on it. The
 * object keeps only the connection's name, and each call looks the connection up in Qt's registry.
 * A failed connect is recorded as a test failure and not thrown, so the object still exists and
 * isOpen tells the outcome. enableRole is a separate step after construction.
 */
#include "AppSession.h"

#include "engine/sql/ConnectionText.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace desossa::test {

AppSession::AppSession(const QString& connectionText) {
    static QAtomicInt counter;
    // The counter keeps names distinct within the process; adding a connection under a name in use
    // would replace the earlier one.
    name_ = QStringLiteral("desossa_app_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(counter.fetchAndAddOrdered(1));
    const ConnectionParameters p = parseConnectionText(connectionText);
    const QUrl url(p.serverName);
    const QUrlQuery query(url);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(query.queryItemValue(QStringLiteral("host")));
    db.setPort(query.queryItemValue(QStringLiteral("port")).toInt());
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(p.userName);
    db.setPassword(p.password);
    if (!db.open()) ADD_FAILURE() << "cannot connect: " << db.lastError().text().toStdString();
}

AppSession::~AppSession() {
    // The false keeps the lookup from reopening the connection. The temporary handle ends with
    // this statement, before the name is removed.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

bool AppSession::isOpen() const {
    return db().isOpen();
}

QSqlDatabase AppSession::db() const {
    return QSqlDatabase::database(name_, false);
}

QSqlQuery AppSession::run(const QString& sql) const {
    QSqlQuery query(db());
    query.exec(sql);
    return query;
}

QVariant AppSession::value(const QString& sql) const {
    QSqlQuery query(db());
    expectOk(query.exec(sql), query);
    if (!query.next()) {
        ADD_FAILURE() << "no row from: " << sql.toStdString();
        return {};
    }
    return query.value(0);
}

void AppSession::enableRole() const {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT zenta.set_role_zenta_user(:senha)"));
    query.bindValue(QStringLiteral(":senha"), rolePassword());
    expectOk(query.exec(), query);
    QSqlQuery nls(db());
    expectOk(nls.exec(QStringLiteral("SELECT zenta.set_nls_parameters()")), nls);
}

}  // namespace desossa::test

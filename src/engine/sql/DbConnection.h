#pragma once

#include "engine/core/ModuleError.h"
#include "engine/sql/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace desossa {

// The database connection of the module: a thin wrapper over one QSqlDatabase.
// - "database" is the "SERVER NAME" text: a postgresql:// URI selects QPSQL, anything else is an
//   Oracle connect identifier for QOCI (a missing driver is a ModuleError that names it).
// - Changing database, user or password closes an open connection.
// - open() runs the after-connect hook inside the call; an error of the hook propagates and the
//   connection stays open.
// - Auto-commit: every statement commits on its own; the module never opens a transaction.
// - Errors are thrown as ModuleError with the server's message and SQLSTATE.
// - What a PostgreSQL server sends besides results (notices, warnings, the word of a server
//   going down) never reaches standard error; a connection that went away is said in the
//   module's words, with the server's text after them (failure()).
class DbConnection {
public:
    explicit DbConnection(QString connectionName);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setDatabase(const QString& serverName);
    void setUserName(const QString& userName);
    void setPassword(const QString& password);
    // Extra connection parameters ("DEFAULT COMPANY"), stored and read back unchanged.
    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;
    QString serverName() const;
    QString userName() const;

    void setAfterConnect(std::function<void(DbConnection&)> hook);

    void open();
    void close();
    bool isOpen() const;

    // The error to throw for `error`, a statement's failure with the database's text: when the
    // connection was lost meanwhile, "A conexão com o banco de dados foi perdida: " followed by
    // what the server said of its going (a shutdown's warning) and the text, both unchanged.
    ModuleError failure(const ModuleError& error) const;

    SqlDialect dialect() const;
    // The Qt connection, for queries made through DbQuery only.
    QSqlDatabase database() const;
    QString connectionName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace desossa

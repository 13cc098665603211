#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>

namespace desossa {

class DbConnection;

// A statement on a DbConnection: ":name" parameters (matched without regard to case; a name used
// several times is one parameter), forward-only reads, and the connection's field-type rules
// applied to fetched values (decimals with scale -> double; integers of 1-2 / 3-4 / 5-8 digits ->
// qint8 / qint16 / qint32; timestamps and dates -> QDateTime). Every failure throws ModuleError
// with the server's message. Destroying the query releases it, also after an error.
class DbQuery {
public:
    explicit DbQuery(DbConnection& connection);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    void setSql(const QString& sql);
    // Binds by name; the QVariant's type is the bound type (int, double, QDate/QDateTime, QString).
    // A QVariantList is an array of values: Oracle runs the statement once for each (an array
    // execution, the other values repeated); PostgreSQL gets the array's text, which the
    // statement casts and unnests.
    void bind(const QString& name, const QVariant& value);

    // The PostgreSQL text exec() runs: the bound values written in as literals (PgLiteral.h).
    // For readers of the same statement outside Qt's driver (PgResultStream).
    QString boundText() const;

    // Runs the statement (select or not).
    void exec();
    // Runs a statement whose values must stay out of its text and the server's log (a
    // password). PostgreSQL binds them on the server; rows are discarded. Oracle: as exec().
    void execSensitive();
    bool next();
    QSqlRecord record() const;  // column names in the query's order
    QVariant value(int column) const;
    QVariant value(const QString& column) const;  // case-insensitive
    int numRowsAffected() const;
    // Rows of the result when the driver knows them before reading (PostgreSQL), else -1.
    int size() const;
    // Whether exec() ran and its result is still held.
    bool isActive() const;
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace desossa

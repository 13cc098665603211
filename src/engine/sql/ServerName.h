#pragma once

#include "engine/sql/SqlDialect.h"

#include <QString>

namespace desossa {

// Where a "SERVER NAME" points. A text starting with "postgresql://" is a PostgreSQL URI
// (postgresql://host:port/db or postgresql:///db?host=<socket folder>&port=N, percent-encoded);
// anything else is an Oracle connect identifier, used unchanged as the database name, except
// "postgres://", libpq's other spelling, which is refused with a word on the right one.
struct ServerName {
    SqlDialect dialect = SqlDialect::Oracle;
    QString driver;  // Qt driver name: QPSQL or QOCI
    QString host;    // host name or Unix socket folder; empty: the driver's default
    int port = -1;   // -1: the driver's default
    QString database;
    QString userName;  // from the URI's user info, if any
    QString password;
    QString connectOptions;  // Qt's "key=value;..." options
};

SqlDialect dialectOf(const QString& serverName);
// Throws ModuleError for a malformed URI.
ServerName parseServerName(const QString& serverName);

}  // namespace desossa

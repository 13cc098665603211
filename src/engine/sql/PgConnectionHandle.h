#pragma once

#include "engine/sql/DbConnection.h"

typedef struct pg_conn PGconn;

namespace desossa {

// The libpq connection under an open PostgreSQL DbConnection (Qt's QPSQL handle): the same
// server session, so session state (the IN-list rows, settings) is shared with DbQuery. Throws
// ModuleError when the connection is closed or not PostgreSQL.
PGconn* pgConnectionHandle(const DbConnection& connection);

}  // namespace desossa

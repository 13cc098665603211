#pragma once

#include "engine/sql/DbConnection.h"
#include "engine/sql/NamedParameters.h"

#include <QVariantList>

namespace desossa {

// Runs a statement on a PostgreSQL connection with its values bound on the server (libpq's
// extended protocol), so they appear neither in the statement text nor in the server's log:
// the path for secrets. Rows the statement returns are discarded. Throws ModuleError with the
// server's message and SQLSTATE.
void execWithServerBinds(DbConnection& connection, const NamedParameters& statement,
                         const QVariantList& values);

}  // namespace desossa

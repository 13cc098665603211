/*
 * Takes the libpq connection out of Qt's driver handle, after checking that the handle holds that
 * pointer type and the connection is open.
 */
#include "engine/sql/PgConnectionHandle.h"

#include "engine/core/ModuleError.h"

#include <QSqlDriver>

namespace desossa {

PGconn* pgConnectionHandle(const DbConnection& connection) {
    const QVariant handle =
        connection.database().driver() ? connection.database().driver()->handle() : QVariant();
    // Qt registers the handle under the struct's name.
    const bool libpq =
        qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0;
    if (!handle.isValid() || !libpq || !connection.isOpen())
        throw ModuleError(QStringLiteral("A conexão com o banco de dados não está aberta"));
    // constData() points at the stored pointer, hence the dereference; the driver keeps ownership
    // of the connection.
    return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace desossa

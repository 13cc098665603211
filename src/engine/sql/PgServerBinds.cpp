/*
 * Rewrites a statement with named parameters into libpq's numbered form and executes it in one
 * blocking call on the connection's own session. Values travel as UTF-8 texts or nulls beside the
 * statement, their types left for the server to infer. A command or row result returns quietly;
 * any other status ends in a thrown error.
 */
#include "engine/sql/PgServerBinds.h"

#include "engine/core/ModuleError.h"
#include "engine/sql/PgConnectionHandle.h"

#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace desossa {

void execWithServerBinds(DbConnection& connection, const NamedParameters& statement,
                         const QVariantList& values) {
    PGconn* conn = pgConnectionHandle(connection);
    QStringList placeholders;
    // A repeated name keeps one number: names a, b with occurrences a, b, a give $1, $2, $1.
    // `values` must therefore follow the order of `names`, not of the occurrences.
    for (const QString& name : statement.occurrences)
        placeholders << QStringLiteral("$%1").arg(statement.names.indexOf(name) + 1);
    const QByteArray text = statement.join(placeholders).toUtf8();

    // Qt's QPSQL sets the client encoding to UTF-8.
    std::vector<QByteArray> storage;
    // Borrows the bytes held in `storage`, which must live until the call returns; a null pointer
    // stands for SQL NULL.
    std::vector<const char*> pointers;
    storage.reserve(size_t(values.size()));
    for (const QVariant& v : values) {
        if (v.isNull()) {
            pointers.push_back(nullptr);
            continue;
        }
        storage.push_back(v.toString().toUtf8());
        pointers.push_back(storage.back().constData());
    }
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(conn, text.constData(), int(pointers.size()), nullptr, pointers.data(),
                     nullptr, nullptr, 0),
        &PQclear);
    // libpq returns no result at all when it runs out of memory or cannot send the command.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    // A lost connection's whole story (the server's last message, then libpq's) is in the
    // connection's text; the result holds only its end.
    const bool lost = PQstatus(conn) == CONNECTION_BAD;
    const QString message = QString::fromUtf8(result && !lost ? PQresultErrorMessage(result.get())
                                                              : PQerrorMessage(conn))
                                .trimmed();
    throw connection.failure(ModuleError(message, QString::fromLatin1(state ? state : "")));
}

}  // namespace desossa

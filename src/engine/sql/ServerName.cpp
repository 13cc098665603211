/*
 * Decides from the text of a server name which database it addresses and splits it into the
 * settings a Qt driver needs. Other text goes through whole as an Oracle database name, while a
 * PostgreSQL URI is taken apart in two passes: first its authority and path, then its query
 * options, which override what the first pass found. Problems met on the way are thrown as
 * ModuleError through one helper.
 */
#include "engine/sql/ServerName.h"

#include "engine/core/ModuleError.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace desossa {

namespace {

const QString kScheme = QStringLiteral("postgresql://");

// libpq waits forever for an unreachable host unless told otherwise.
constexpr int kDefaultConnectTimeoutSeconds = 10;

// Options passed on to libpq; their values are restricted to plain words because Qt hands
// them over unquoted.
const QStringList kPassThroughOptions = {
    QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
    QStringLiteral("application_name"), QStringLiteral("target_session_attrs")};

[[noreturn]] void fail(const QString& detail) {
    throw ModuleError(QStringLiteral("SERVER NAME inválido (%1)").arg(detail));
}

// Accepts 1 to 65535; text that is no integer, 0 and 65536 are all refused.
int parsePort(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port <= 0 || port > 65535) fail(QStringLiteral("porta \"%1\"").arg(text));
    return port;
}

}  // namespace

SqlDialect dialectOf(const QString& serverName) {
    return serverName.startsWith(kScheme, Qt::CaseInsensitive) ? SqlDialect::PostgreSql
                                                               : SqlDialect::Oracle;
}

ServerName parseServerName(const QString& serverName) {
    ServerName out;
    // libpq's other spelling of its scheme; never an Oracle connect identifier.
    if (serverName.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive))
        fail(
            QStringLiteral("um endereço PostgreSQL começa com \"postgresql://\", não com "
                           "\"postgres://\""));
    if (dialectOf(serverName) == SqlDialect::Oracle) {
        out.driver = QStringLiteral("QOCI");
        out.database = serverName;
        return out;
    }
    out.dialect = SqlDialect::PostgreSql;
    out.driver = QStringLiteral("QPSQL");

    const QUrl url(serverName, QUrl::StrictMode);
    if (!url.isValid()) fail(url.errorString());
    out.host = url.host(QUrl::FullyDecoded);
    out.port = url.port(-1);
    out.database = url.path(QUrl::FullyDecoded);
    if (out.database.startsWith(u'/')) out.database.remove(0, 1);
    out.userName = url.userName(QUrl::FullyDecoded);
    out.password = url.password(QUrl::FullyDecoded);

    QStringList options;
    bool hasTimeout = false;
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == u"host") {
            out.host = value;
        } else if (key == u"port") {
            out.port = parsePort(value);
        } else if (key == u"dbname") {
            out.database = value;
        } else if (key == u"user") {
            out.userName = value;
        } else if (kPassThroughOptions.contains(key)) {
            // A semicolon in a value would start another option in the joined list below.
            if (!plainWord.match(value).hasMatch()) fail(QStringLiteral("valor de %1").arg(key));
            options << key + u'=' + value;
            hasTimeout = hasTimeout || key == u"connect_timeout";
        } else {
            fail(QStringLiteral("parâmetro desconhecido \"%1\"").arg(key));
        }
    }
    // A timeout given in the URI wins, whatever its value; the default is added only without one.
    if (!hasTimeout)
        options << QStringLiteral("connect_timeout=%1").arg(kDefaultConnectTimeoutSeconds);
    out.connectOptions = options.join(u';');
    // Checked after the loop because the name may come from "dbname" instead of the path.
    if (out.database.isEmpty()) fail(QStringLiteral("falta o nome do banco de dados"));
    return out;
}

}  // namespace desossa

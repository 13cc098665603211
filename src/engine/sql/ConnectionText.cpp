/*
 * Reads the host's NAME=VALUE text and puts it on a DbConnection. parseConnectionText looks up
 * each name through connectionTextValue, which scans the lines afresh every time.
 * connectionTextProblem does its own scan, since a looked-up value cannot tell a missing line from
 * an empty one.
 */
#include "engine/sql/ConnectionText.h"

#include "engine/core/ModuleError.h"
#include "engine/core/Windows1252.h"
#include "engine/sql/DbConnection.h"

#include <QRegularExpression>
#include <optional>

namespace desossa {

QString connectionTextFromAnsi(const char* text) {
    return text ? fromWindows1252(text) : QString();
}

QString connectionTextValue(const QString& text, const QString& name) {
    // CR LF stands first, so the pair counts as one line end.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineEnd)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // "SERVER NAME=a=b" gives "a=b"; "SERVER NAME =x" does not match, as the space belongs to
        // the name.
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

ConnectionParameters parseConnectionText(const QString& text) {
    ConnectionParameters p;
    p.serverName = connectionTextValue(text, QStringLiteral("SERVER NAME"));
    p.userName = connectionTextValue(text, QStringLiteral("USER NAME"));
    p.password = connectionTextValue(text, QStringLiteral("PASSWORD"));
    p.defaultCompany = connectionTextValue(text, QStringLiteral("DEFAULT COMPANY"));
    return p;
}

QString connectionTextProblem(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    static const QString kNames[] = {QStringLiteral("SERVER NAME"), QStringLiteral("USER NAME"),
                                     QStringLiteral("PASSWORD"), QStringLiteral("DEFAULT COMPANY")};
    bool anyName = false;
    // Unset means no such line; set but empty means a line without a value. Each has its own
    // message.
    std::optional<QString> server;
    for (const QString& line : text.split(lineEnd)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QStringView name = QStringView(line).left(eq);
        for (const QString& known : kNames)
            anyName = anyName || name.compare(known, Qt::CaseInsensitive) == 0;
        // Keeps the first line, as connectionTextValue does, so the value judged is the one
        // applied: an empty first line is reported even if a filled one follows.
        if (!server && name.compare(kNames[0], Qt::CaseInsensitive) == 0) server = line.mid(eq + 1);
    }
    if (!anyName && text.trimmed().isEmpty())
        return QStringLiteral(
            "O texto de conexão está vazio: faltam as linhas SERVER NAME, "
            "USER NAME e PASSWORD.");
    if (!anyName)
        return QStringLiteral(
            "O texto recebido não é um texto de conexão: não tem nenhuma linha "
            "SERVER NAME=, USER NAME=, PASSWORD= ou DEFAULT COMPANY=.");
    if (!server)
        return QStringLiteral(
            "Falta a linha SERVER NAME no texto de conexão (escrita "
            "SERVER NAME=<servidor>, sem espaços em volta do =).");
    if (server->isEmpty())
        return QStringLiteral("A linha SERVER NAME do texto de conexão está vazia.");
    // A missing user or password passes: DbConnection::open() then takes those of the parsed
    // server name.
    return {};
}

void applyConnectionText(DbConnection& connection, const QString& text) {
    const ConnectionParameters p = parseConnectionText(text);
    connection.setDatabase(p.serverName);
    connection.setUserName(p.userName);
    connection.setPassword(p.password);
    connection.setParam(QStringLiteral("DEFAULT COMPANY"), p.defaultCompany);
    // Checked after the setters, so even a refused text has closed the old session and replaced
    // its parameters, absent names with empty values.
    const QString problem = connectionTextProblem(text);
    if (!problem.isEmpty()) throw ModuleError(problem);
}

}  // namespace desossa

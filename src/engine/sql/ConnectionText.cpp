#include "engine/sql/ConnectionText.h"

#include "engine/core/Windows1252.h"
#include "engine/sql/DbConnection.h"

#include <QRegularExpression>

namespace desossa {

QString connectionTextFromAnsi(const char* text) {
    return text ? fromWindows1252(text) : QString();
}

QString connectionTextValue(const QString& text, const QString& name) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineEnd)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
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

void applyConnectionText(DbConnection& connection, const QString& text) {
    const ConnectionParameters p = parseConnectionText(text);
    connection.setDatabase(p.serverName);
    connection.setUserName(p.userName);
    connection.setPassword(p.password);
    connection.setParam(QStringLiteral("DEFAULT COMPANY"), p.defaultCompany);
}

}  // namespace desossa

#pragma once

#include "engine/sql/DbConnection.h"

#include <QRegularExpression>
#include <QString>

namespace desossa::test {

// Sets a connection from a cluster connection text (first line of each name).
inline void configureFrom(DbConnection& connection, const QString& text) {
    auto value = [&](const QString& name) {
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            if (line.startsWith(name + u'=')) return line.mid(name.size() + 1);
        return QString();
    };
    connection.setDatabase(value(QStringLiteral("SERVER NAME")));
    connection.setUserName(value(QStringLiteral("USER NAME")));
    connection.setPassword(value(QStringLiteral("PASSWORD")));
}

}  // namespace desossa::test

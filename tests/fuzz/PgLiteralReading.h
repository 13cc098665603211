#pragma once

#include <QString>
#include <optional>

namespace desossa::fuzz {

// Reads an E'...' literal as the server's lexer does for the forms the writer may use (''
// and \\ and \' escapes); anything else, or text after the closing quote, gives nothing.
inline std::optional<QString> readEscapeLiteral(const QString& literal) {
    if (!literal.startsWith(QStringLiteral("E'")) || !literal.endsWith(u'\'') || literal.size() < 3)
        return std::nullopt;
    QString out;
    const qsizetype end = literal.size() - 1;
    for (qsizetype i = 2; i < end; ++i) {
        const QChar c = literal.at(i);
        if (c == u'\'' || c == u'\\') {
            if (i + 1 >= end) return std::nullopt;
            const QChar next = literal.at(i + 1);
            if (c == u'\'' && next != u'\'') return std::nullopt;
            if (c == u'\\' && next != u'\\' && next != u'\'') return std::nullopt;
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace desossa::fuzz

/*
 * Splits a statement at its named parameters in one pass from left to right and joins it again
 * with replacements. The scanner jumps over quoted text, comments, dollar-quoted bodies and casts
 * as whole units, so a colon inside them is never examined. Skipped text is not copied at once: it
 * stays part of the current piece, which is cut when the next parameter or the end is reached.
 */
#include "engine/sql/NamedParameters.h"

namespace desossa {

namespace {

// Digits cannot start a name, so the colon of an array slice such as a[1:2] stays in the text.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Index just past a quoted run that starts at `from` (the opening quote). A doubled quote
// stays inside; with `backslash` a backslash escapes the next character (E'...' strings).
qsizetype skipQuoted(const QString& s, qsizetype from, QChar quote, bool backslash) {
    qsizetype i = from + 1;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (backslash && c == u'\\') {
            i += 2;
            continue;
        }
        if (c == quote) {
            if (i + 1 < s.size() && s.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unterminated quote swallows the rest of the text, and no parameter is found after it.
    return s.size();
}

// "$tag$" opening a dollar-quoted body at `from`, or an empty string.
QString dollarTag(const QString& s, qsizetype from) {
    qsizetype i = from + 1;
    while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == u'_')) ++i;
    if (i < s.size() && s.at(i) == u'$') {
        const QString tag = s.mid(from, i - from + 1);
        // "$$" is a tag, but "$1$" is not, since a tag cannot begin with a digit.
        if (tag.size() == 2 || !tag.at(1).isDigit()) return tag;
    }
    return {};
}

}  // namespace

NamedParameters parseNamedParameters(const QString& sql) {
    NamedParameters out;
    qsizetype pieceStart = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto skipTo = [&](qsizetype end) { i = end; };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'') {
            // The E must stand alone to be a prefix: in LIKE'x' it ends a word, so backslashes in
            // that string stay ordinary characters.
            const bool escaped = i > 0 && (sql.at(i - 1) == u'E' || sql.at(i - 1) == u'e') &&
                                 (i < 2 || !isIdentChar(sql.at(i - 2)));
            skipTo(skipQuoted(sql, i, c, escaped));
        } else if (c == u'"') {
            skipTo(skipQuoted(sql, i, c, false));
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            skipTo(end < 0 ? n : end);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            skipTo(end < 0 ? n : end + 2);
        } else if (c == u'$' && (i == 0 || !isIdentChar(sql.at(i - 1))) &&
                   !dollarTag(sql, i).isEmpty()) {
            const QString tag = dollarTag(sql, i);
            const qsizetype end = sql.indexOf(tag, i + tag.size());
            skipTo(end < 0 ? n : end + tag.size());
        } else if (c == u':' && next == u':') {
            // Both colons are consumed together; otherwise the second one in "x::date" would start
            // a parameter named date.
            skipTo(i + 2);
        } else if (c == u':' && isIdentStart(next) && (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype end = i + 1;
            while (end < n && isIdentChar(sql.at(end))) ++end;
            const QString name = sql.mid(i + 1, end - i - 1).toLower();
            // For "a = :x and b = :X" the pieces are "a = ", " and b = " and an empty one, the
            // occurrences x and x, the names just x.
            out.pieces << sql.mid(pieceStart, i - pieceStart);
            pieceStart = end;
            out.occurrences << name;
            if (!out.names.contains(name)) out.names << name;
            i = end;
        } else {
            skipTo(i + 1);
        }
    }
    // Added even when empty, which keeps pieces one longer than occurrences.
    out.pieces << sql.mid(pieceStart);
    return out;
}

// Callers pass one entry per occurrence, as a missing one becomes empty text. Inserted values are
// not scanned again, so a ":y" inside a value stays as it is.
QString NamedParameters::join(const QStringList& values) const {
    QString text = pieces.value(0);
    for (qsizetype k = 0; k < occurrences.size(); ++k)
        text += values.value(k) + pieces.value(k + 1);
    return text;
}

}  // namespace desossa

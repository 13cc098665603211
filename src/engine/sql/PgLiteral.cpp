/*
 * Writes a QVariant as SQL text chosen by its type. Nulls are handled first, then lists, then
 * single values. A list is escaped twice: arrayElement() applies the array syntax to each entry,
 * and stringLiteral() then quotes the joined text as an SQL string.
 */
#include "engine/sql/PgLiteral.h"

#include "engine/core/ModuleError.h"

#include <QDateTime>
#include <cmath>

namespace desossa {

namespace {

// Negative numbers are parenthesised: "x-:n" with n = -1 must not become the comment "x--1".
QString signedNumber(const QString& digits) {
    return digits.startsWith(u'-') ? u'(' + digits + u')' : digits;
}

QString stringLiteral(const QString& text) {
    if (text.contains(QChar(0)))
        throw ModuleError(QStringLiteral("Texto com caractere nulo não pode ser gravado"));
    QString out;
    out.reserve(text.size() + 3);
    out += QStringLiteral("E'");
    for (const QChar c : text) {
        // Quotes and backslashes are doubled, since E'' interprets both: it's becomes E'it''s'.
        if (c == u'\'' || c == u'\\') out += c;
        out += c;
    }
    out += u'\'';
    return out;
}

QString doubleLiteral(double value) {
    if (!std::isfinite(value))
        throw ModuleError(QStringLiteral("Valor numérico inválido: %1").arg(value));
    // 17 significant digits bring back the same double when read; 0.1 is written as
    // 0.10000000000000001.
    QString text = QString::number(value, 'g', 17);
    // A decimal point keeps it numeric: 5 / 2 must stay 2.5 as with Oracle's numbers.
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return signedNumber(text);
}

// One element of an array's text: numbers bare, everything else double-quoted with its
// quotes and backslashes escaped, as PostgreSQL's array input reads them.
QString arrayElement(const QVariant& value) {
    // Unquoted NULL is a null entry; in double quotes it would be the four-letter text.
    if (value.isNull()) return QStringLiteral("NULL");
    QString text;
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return value.toString();
        case QMetaType::Float:
        case QMetaType::Double:
            if (!std::isfinite(value.toDouble()))
                throw ModuleError(
                    QStringLiteral("Valor numérico inválido: %1").arg(value.toDouble()));
            // No added ".0" or parentheses here: the text sits inside a string, and the
            // statement's cast decides the element type.
            return QString::number(value.toDouble(), 'g', 17);
        case QMetaType::QDate:
            text = value.toDate().toString(Qt::ISODate);
            break;
        case QMetaType::QDateTime:
            text = value.toDateTime().toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            break;
        default:
            text = value.toString();
    }
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        // The entry a"b becomes "a\"b" here; stringLiteral() then doubles the backslash, and the
        // server's string parser undoes that before the array is read.
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

}  // namespace

QString pgLiteral(const QVariant& value) {
    // Tested before the type, so a null of any type becomes plain NULL.
    if (value.isNull()) return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        QStringList elements;
        elements.reserve(list.size());
        // The list 1, null, "a" ends up as E'{1,NULL,"a"}'.
        for (const QVariant& v : list) elements << arrayElement(v);
        return stringLiteral(u'{' + elements.join(u',') + u'}');
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // The one-byte types go through toLongLong(), because toString() would give a character
        // instead of the number.
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return signedNumber(QString::number(value.toLongLong()));
        // Kept apart from the signed types: a value above the qint64 maximum would otherwise turn
        // negative.
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QString::number(value.toULongLong());
        case QMetaType::Float:
        case QMetaType::Double:
            return doubleLiteral(value.toDouble());
        case QMetaType::QDate:
            return QStringLiteral("DATE '%1'").arg(value.toDate().toString(Qt::ISODate));
        case QMetaType::QTime:
            return QStringLiteral("TIME '%1'")
                .arg(value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        case QMetaType::QDateTime: {
            // Oracle dates carry no time zone: the local wall-clock time is the value.
            const QDateTime local = value.toDateTime().toLocalTime();
            return QStringLiteral("TIMESTAMP '%1'")
                .arg(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        }
        case QMetaType::QByteArray:
            // Hex digits need no escaping, so arbitrary bytes can travel in the text: 01 FF
            // becomes decode('01ff', 'hex').
            return QStringLiteral("decode('%1', 'hex')")
                .arg(QString::fromLatin1(value.toByteArray().toHex()));
        default:
            return stringLiteral(value.toString());
    }
}

}  // namespace desossa

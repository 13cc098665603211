/*
 * Turns libpq text results into typed columns. The constructor describes each column as QPSQL
 * would, derives the field-type rules from that and picks a text decoder per column. append() can
 * then be called for one result after another with the same columns; a cell equal to the one above
 * it is repeated without decoding, others pass through decode(). takeColumns() hands over what has
 * been gathered and leaves the object ready for more rows. The per-column state in meta_ changes
 * with nearly every cell, so calls must not overlap.
 */
#include "engine/sql/PgResultColumns.h"

#include <libpq-fe.h>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace desossa {

namespace {

// Type oids of the server's catalogue, as QPSQL maps them.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kRegproc = 24;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kXid = 28;
constexpr Oid kCid = 29;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kAbstime = 702;
constexpr Oid kReltime = 703;
constexpr Oid kDate = 1082;
constexpr Oid kTime = 1083;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kTimeTz = 1266;
constexpr Oid kBit = 1560;
constexpr Oid kVarbit = 1562;
constexpr Oid kNumeric = 1700;
// Type modifiers of variable-length types include this offset: varchar(20) reports 24.
constexpr int kVarHdrSz = 4;

QMetaType::Type qtTypeOf(Oid type) {
    switch (type) {
        case kBool:
            return QMetaType::Bool;
        case kInt8:
            return QMetaType::LongLong;
        case kInt2:
        case kInt4:
        case kOid:
        case kRegproc:
        case kXid:
        case kCid:
            return QMetaType::Int;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            return QMetaType::Double;
        case kAbstime:
        case kReltime:
        case kDate:
            return QMetaType::QDate;
        case kTime:
        case kTimeTz:
            return QMetaType::QTime;
        case kTimestamp:
        case kTimestampTz:
            return QMetaType::QDateTime;
        case kBytea:
            return QMetaType::QByteArray;
        default:
            return QMetaType::QString;
    }
}

// The field as QPSQL describes it: digits in length(), scale in precision().
QSqlField fieldOf(const PGresult* result, int i) {
    const Oid type = PQftype(result, i);
    QSqlField f(QString::fromUtf8(PQfname(result, i)), QMetaType(qtTypeOf(type)));
    // PQfsize() is negative for variable-length types and PQfmod() is -1 when the type has no
    // modifier; the cases below rework both.
    int length = PQfsize(result, i);
    int precision = PQfmod(result, i);
    switch (type) {
        case kTimestamp:
        case kTimestampTz:
            // QDateTime keeps milliseconds, hence three decimals.
            precision = 3;
            break;
        case kNumeric:
            // numeric(10,2) has the modifier 655366, that is 10 * 65536 + 2 + 4: the shift gives
            // 10, and removing the 4 and masking gives 2. Without a modifier the scale stays -1,
            // which the rules deliver unchanged.
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - kVarHdrSz) & 0xffff;
            }
            break;
        case kBit:
        case kVarbit:
            // For bit types the modifier is the length itself, with no offset.
            length = precision;
            precision = -1;
            break;
        default:
            if (length == -1 && precision >= kVarHdrSz) {
                length = precision - kVarHdrSz;
                precision = -1;
            }
    }
    f.setLength(length);
    f.setPrecision(precision);
    // deliveryOf() reads this oid back through typeID() to recognise numeric columns.
    f.setSqlType(int(type));
    return f;
}

// Returns -1 at the first character that is not a digit. It checks no length, so callers make sure
// that n characters are there.
int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD" as the server writes it with DateStyle ISO; anything else (BC, infinity) goes
// through Qt's parser, which QPSQL uses.
QDate isoDate(const char* raw, int length) {
    // The length is tested first, so the fixed positions are read only when they exist.
    if (length >= 10 && raw[4] == '-' && raw[7] == '-') {
        const int y = digits(raw, 4), m = digits(raw + 5, 2), d = digits(raw + 8, 2);
        if (y > 0 && m > 0 && d > 0) return QDate(y, m, d);
    }
    return QDate::fromString(QString::fromLatin1(raw, length), Qt::ISODate);
}

double toDouble(const char* raw, int length) {
    double value = 0;
    // from_chars() ignores the locale, so the point is always the decimal sign. A value counts
    // only when the whole text was consumed.
    const auto [end, error] = std::from_chars(raw, raw + length, value);
    if (error != std::errc() || end != raw + length) {
        // "Infinity", "-Infinity", "NaN" of float columns.
        if (qstrnicmp(raw, "-inf", 4) == 0) return -qInf();
        if (qstrnicmp(raw, "inf", 3) == 0) return qInf();
        return qQNaN();
    }
    return value;
}

}  // namespace

PgResultColumns::PgResultColumns(const PGresult* description) {
    const int count = PQnfields(description);
    QSqlRecord record;
    for (int i = 0; i < count; ++i) record.append(fieldOf(description, i));
    rules_ = FieldTypeRules::forRecord(record);
    meta_.resize(count);
    columns_.resize(count);
    for (int i = 0; i < count; ++i) {
        names_ << record.fieldName(i);
        Column& c = meta_[i];
        // Remembered per column so that decode() can skip apply() for values that need no
        // conversion.
        c.asIs = rules_.columns.value(i) == FieldDelivery::AsIs;
        // Taken from the rewritten record, so a null has the same type as the column's other
        // values.
        c.nullType = rules_.record.field(i).metaType();
        // The decoder follows the server's type, not the delivered one: numeric(4,0) is read as a
        // double, and apply() then makes it a qint16.
        switch (record.field(i).metaType().id()) {
            case QMetaType::Bool:
                c.text = Text::Bool;
                break;
            case QMetaType::Int:
                c.text = Text::Int;
                break;
            case QMetaType::LongLong:
                c.text = Text::Int64;
                break;
            case QMetaType::Double:
                c.text = Text::Double;
                break;
            case QMetaType::QDate:
                c.text = Text::Date;
                break;
            case QMetaType::QTime:
                c.text = Text::Time;
                break;
            case QMetaType::QDateTime:
                c.text = Text::DateTime;
                break;
            case QMetaType::QByteArray:
                c.text = Text::Bytes;
                break;
            default:
                c.text = Text::String;
        }
    }
}

QVariant PgResultColumns::timestamp(Column& c, const char* raw, int length) {
    // "YYYY-MM-DD HH:MM:SS[.ffffff][+zz]": the wall-clock time, without a time-zone round trip.
    const QDate date = isoDate(raw, length);
    // Midnight stands when the text has no time part.
    QTime time(0, 0);
    int zoneAt = length;
    if (length >= 19 && raw[10] == ' ' && raw[13] == ':' && raw[16] == ':') {
        int ms = 0;
        int i = 19;
        if (i < length && raw[i] == '.') {
            // The weights run 100, 10, 1 and then 0, so ".5" gives 500 ms and ".123456" gives 123:
            // further digits are cut, not rounded.
            int scale = 100;
            for (++i; i < length && raw[i] >= '0' && raw[i] <= '9'; ++i, scale /= 10)
                ms += (raw[i] - '0') * scale;
        }
        // Whatever follows the seconds or their fraction is taken as the zone offset; zoneAt equal
        // to length means there is none.
        zoneAt = i;
        time = QTime(digits(raw + 11, 2), digits(raw + 14, 2), digits(raw + 17, 2), ms);
    }
    if (zoneAt < length) {
        // timestamptz: the server's offset, shown in the local zone as QPSQL does.
        QString text = QString::fromLatin1(raw, length);
        // "+02" is completed to "+02:00", while "+05:30" has a colon at that position and is left
        // alone.
        if (text.size() > 3 &&
            (text.at(text.size() - 3) == u'+' || text.at(text.size() - 3) == u'-'))
            text += QStringLiteral(":00");
        return QDateTime::fromString(text.replace(u' ', u'T'), Qt::ISODate).toLocalTime();
    }
    // Text such as "infinity" has no valid date and becomes a null date-time; this comes before
    // the key, which needs a real Julian day.
    if (!date.isValid()) return QVariant(QDateTime());
    // Milliseconds counted from Julian day 0, so each distinct moment has its own key; 01:00 adds
    // 3600000 to its day.
    const qint64 key = date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
    constexpr qsizetype kMaxMoments = 4096;
    const auto it = c.moments.constFind(key);
    if (it != c.moments.cend()) return *it;
    if (c.moments.size() >= kMaxMoments) c.moments.clear();
    return *c.moments.insert(key, QVariant(QDateTime(date, time)));
}

// Called for non-null cells only. raw belongs to the PGresult, so the values built here must not
// keep pointing into it.
QVariant PgResultColumns::decode(int column, const char* raw, int length) {
    Column& c = meta_[column];
    QVariant value;
    switch (c.text) {
        case Text::String:
            value = QString::fromUtf8(raw, length);
            break;
        case Text::Bool:
            value = raw[0] == 't';
            break;
        case Text::Int:
            value = int(std::strtol(raw, nullptr, 10));
            break;
        case Text::Int64:
            // QPSQL reads positive bigints as unsigned; the rules make them qint64.
            value = QByteArray::fromRawData(raw, length).toLongLong();
            break;
        case Text::Double:
            value = toDouble(raw, length);
            break;
        case Text::Date:
            value = isoDate(raw, length);
            break;
        case Text::Time:
            value = QTime::fromString(QString::fromLatin1(raw, length), Qt::ISODate);
            break;
        case Text::DateTime:
            value = timestamp(c, raw, length);
            break;
        case Text::Bytes: {
            size_t size = 0;
            // Undoes the server's text escaping into a buffer allocated by libpq. The size is
            // returned separately because the bytes may contain zeros; QByteArray copies them
            // before the buffer is freed.
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &size);
            value = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
            PQfreemem(bytes);
            break;
        }
    }
    return c.asIs ? value : rules_.apply(column, value);
}

void PgResultColumns::append(const PGresult* result) {
    const int rows = PQntuples(result);
    const int count = int(meta_.size());
    // The row count is unknown until the end: grow in steps rather than doubling, so a large
    // result does not hold up to twice its columns before they are squeezed. The columns take
    // their steps in turn, one every `stride` rows: growing them all in the same row copied every
    // column within one slice of the reader, a stall of 60-200 ms at 131,072 and 196,608 rows.
    constexpr int kStep = 65536;
    // With 4 columns the stride is 16384: the columns grow at rows 16384, 32768, 49152 and 65536,
    // and the first is due again at 81920, exactly where its reserve ends. The inner max() avoids
    // dividing by zero for a result without columns.
    const int stride = std::max(1, kStep / std::max(1, count));
    for (int r = 0; r < rows; ++r) {
        if (count > 0 && rows_ > 0 && rows_ % stride == 0)
            columns_[(rows_ / stride - 1) % count].reserve(rows_ + kStep);
        for (int i = 0; i < count; ++i) {
            Column& c = meta_[i];
            // The null flag has to be asked for separately, as PQgetvalue() gives an empty string
            // for a null as well as for an empty text.
            const bool null = PQgetisnull(result, r, i);
            const char* raw = PQgetvalue(result, r, i);
            const int length = PQgetlength(result, r, i);
            // Reports repeat a column's value row after row: those cost a comparison.
            if (c.hasLast && null == c.lastNull &&
                (null || (length == c.lastRaw.size() &&
                          std::memcmp(raw, c.lastRaw.constData(), size_t(length)) == 0))) {
                // The previous cell may come from an earlier append() call, since the comparison
                // state lives in meta_ and not in the result.
                columns_[i].appendLast();
                continue;
            }
            columns_[i].append(null ? QVariant(c.nullType) : decode(i, raw, length));
            c.hasLast = true;
            c.lastNull = null;
            // Resizing keeps the buffer: no allocation per new value.
            c.lastRaw.resize(null ? 0 : length);
            if (!null) std::memcpy(c.lastRaw.data(), raw, size_t(length));
        }
        ++rows_;
    }
}

// Gives the gathered columns away and starts again with empty ones; names, rules and the cache of
// moments are kept for the next rows.
QList<ValueColumn> PgResultColumns::takeColumns() {
    // Returns the spare room reserved by append(), up to 65536 entries per column.
    for (auto& column : columns_) column.squeeze();
    // Without this, a first new cell equal to the last old one would call appendLast() on an empty
    // column.
    for (auto& c : meta_) c.hasLast = false;
    QList<ValueColumn> out = std::move(columns_);
    columns_ = QList<ValueColumn>(meta_.size());
    rows_ = 0;
    return out;
}

}  // namespace desossa

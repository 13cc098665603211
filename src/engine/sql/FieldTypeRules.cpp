/*
 * Decides once per column how a driver's values are to be delivered, then converts the values one
 * by one. forRecord() stores a FieldDelivery per column and rewrites the record's types to match,
 * so that the record and the values from apply() agree. apply() is const but fills a date cache
 * inside the object, so one instance must not be used from two threads at once.
 */
#include "engine/sql/FieldTypeRules.h"

#include <QDateTime>
#include <QSqlField>

namespace desossa {

namespace {

// PostgreSQL's numeric type oid, as QPSQL reports it in QSqlField::typeID().
constexpr int kPgNumeric = 1700;

FieldDelivery deliveryOf(const QSqlField& field) {
    const int type = field.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) return FieldDelivery::DateTime;
    // QPSQL reports bigint as qlonglong but hands out qulonglong values.
    if (type == QMetaType::LongLong) return FieldDelivery::Int64;
    // The oid test recognises a numeric column even when the driver gives the field a type other
    // than Double.
    const bool decimal = field.typeID() == kPgNumeric || type == QMetaType::Double;
    if (!decimal) return FieldDelivery::AsIs;
    // Both QPSQL and QOCI report a decimal's digits as length() and its scale as precision().
    const int digits = field.length();
    const int scale = field.precision();
    // numeric(10,2) becomes Double, numeric(4,0) Int16 and numeric(12,0) stays AsIs, as does a
    // scale of -1. Each integer type holds its widest value: 99 in qint8, 9999 in qint16, 99999999
    // in qint32.
    if (scale >= 1 && scale <= 38) return FieldDelivery::Double;
    if (scale == 0 && digits >= 0 && digits <= 2) return FieldDelivery::Int8;
    if (scale == 0 && digits >= 3 && digits <= 4) return FieldDelivery::Int16;
    if (scale == 0 && digits >= 5 && digits <= 8) return FieldDelivery::Int32;
    return FieldDelivery::AsIs;
}

// Used for the record and for null values alike, which keeps a null's type equal to its column's.
QMetaType metaTypeOf(FieldDelivery delivery, QMetaType driverType) {
    switch (delivery) {
        case FieldDelivery::Double:
            return QMetaType(QMetaType::Double);
        case FieldDelivery::Int8:
            return QMetaType::fromType<qint8>();
        case FieldDelivery::Int16:
            return QMetaType::fromType<qint16>();
        case FieldDelivery::Int32:
            return QMetaType::fromType<qint32>();
        case FieldDelivery::Int64:
            return QMetaType::fromType<qint64>();
        case FieldDelivery::DateTime:
            return QMetaType(QMetaType::QDateTime);
        case FieldDelivery::AsIs:
            break;
    }
    return driverType;
}

}  // namespace

FieldTypeRules FieldTypeRules::forRecord(const QSqlRecord& driverRecord) {
    FieldTypeRules rules;
    rules.record = driverRecord;
    rules.columns.reserve(driverRecord.count());
    for (int i = 0; i < driverRecord.count(); ++i) {
        QSqlField field = driverRecord.field(i);
        const FieldDelivery delivery = deliveryOf(field);
        rules.columns << delivery;
        field.setMetaType(metaTypeOf(delivery, field.metaType()));
        // field is a copy, so the changed type takes effect only once it is written back at the
        // same position.
        rules.record.replace(i, field);
    }
    return rules;
}

QVariant FieldTypeRules::dateTimeOf(int column, const QDate& date) const {
    constexpr qsizetype kMaxCachedDates = 4096;
    // Sized for all columns on first use. column must be below columns.size(), which holds because
    // apply() treats any other number as AsIs and returns earlier.
    if (dateCache_.size() <= column) dateCache_.resize(columns.size());
    QHash<qint64, QVariant>& cache = dateCache_[column];
    const auto it = cache.constFind(date.toJulianDay());
    if (it != cache.cend()) return *it;
    // A full cache is emptied as a whole, which bounds the memory without tracking which dates are
    // in use.
    if (cache.size() >= kMaxCachedDates) cache.clear();
    return *cache.insert(date.toJulianDay(), QVariant(date.startOfDay()));
}

QVariant FieldTypeRules::apply(int column, const QVariant& raw) const {
    const FieldDelivery delivery = columns.value(column, FieldDelivery::AsIs);
    if (delivery == FieldDelivery::AsIs) return raw;
    // Nulls leave before the conversions, which would turn them into 0; a null numeric(10,2) comes
    // out as a null double.
    if (raw.isNull()) return QVariant(metaTypeOf(delivery, raw.metaType()));
    switch (delivery) {
        case FieldDelivery::Double:
            return raw.toDouble();
        case FieldDelivery::Int8:
            return QVariant::fromValue(static_cast<qint8>(raw.toLongLong()));
        case FieldDelivery::Int16:
            return QVariant::fromValue(static_cast<qint16>(raw.toLongLong()));
        case FieldDelivery::Int32:
            return QVariant::fromValue(static_cast<qint32>(raw.toLongLong()));
        case FieldDelivery::Int64:
            return QVariant::fromValue(raw.toLongLong());
        case FieldDelivery::DateTime:
            // Only plain dates go through the cache; a value that already has a time is returned
            // as it is.
            if (raw.typeId() != QMetaType::QDate) return raw.toDateTime();
            return dateTimeOf(column, raw.toDate());
        case FieldDelivery::AsIs:
            break;
    }
    return raw;
}

}  // namespace desossa

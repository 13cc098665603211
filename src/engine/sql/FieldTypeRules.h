#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QVariant>

namespace desossa {

// The connection's field-type rules, decided once per column after a query has run:
//   decimal with scale 1-38                  -> double
//   decimal with scale 0, 1-2 / 3-4 / 5-8 digits -> qint8 / qint16 / qint32
//   date and timestamp                       -> QDateTime
//   anything else                            -> the driver's own type
// Note: QVariant::toString() of a qint8 yields a character; read those values with toInt().
enum class FieldDelivery : quint8 { AsIs, Double, Int8, Int16, Int32, Int64, DateTime };

struct FieldTypeRules {
    QList<FieldDelivery> columns;
    QSqlRecord record;  // the query's record with each field's delivered type

    static FieldTypeRules forRecord(const QSqlRecord& driverRecord);
    QVariant apply(int column, const QVariant& raw) const;

private:
    QVariant dateTimeOf(int column, const QDate& date) const;

    // Dates already turned into date-times, per column: the local-time conversion is costly
    // and report columns repeat a few dates over many rows.
    mutable QList<QHash<qint64, QVariant>> dateCache_;
};

}  // namespace desossa

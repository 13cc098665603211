#pragma once

#include "engine/core/ValueColumn.h"
#include "engine/sql/FieldTypeRules.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

typedef struct pg_result PGresult;

namespace desossa {

// The columns of one PostgreSQL result, read from libpq's text values straight into the values
// DbQuery delivers for the same statement: the same types as Qt's QPSQL driver reports
// them, the same field-type rules (FieldTypeRules), typed nulls, and equal texts of a column
// sharing one buffer (ValueColumn). Differences, on purpose: a timestamp is read as the wall-clock
// time the server wrote (QPSQL takes it for UTC and moves it into the local zone), which is the
// same value wherever the workstation's zone is UTC.
class PgResultColumns {
public:
    // Takes the columns (names, types, type modifiers) from any result of the statement.
    explicit PgResultColumns(const PGresult* description);

    // Appends every row of `result` (one row in libpq's single-row mode).
    void append(const PGresult* result);

    const QStringList& names() const { return names_; }
    int rowCount() const { return rows_; }
    // The columns read so far; the reader is left empty.
    QList<ValueColumn> takeColumns();

private:
    enum class Text : quint8 { String, Bool, Int, Int64, Double, Date, Time, DateTime, Bytes };
    struct Column {
        Text text = Text::String;
        bool asIs = true;  // no field-type rule applies
        QMetaType nullType;
        QByteArray lastRaw;
        bool lastNull = true;
        bool hasLast = false;
        QHash<qint64, QVariant> moments;  // timestamps already built, by wall-clock msecs
    };

    QVariant decode(int column, const char* raw, int length);
    QVariant timestamp(Column& c, const char* raw, int length);

    QStringList names_;
    FieldTypeRules rules_;
    QList<Column> meta_;
    QList<ValueColumn> columns_;
    int rows_ = 0;
};

}  // namespace desossa

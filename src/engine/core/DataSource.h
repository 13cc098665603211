#pragma once

#include <QString>
#include <QVariant>

namespace desossa {

// A read-only table of rows: what the report engine and the JSON writer read. Knows nothing of
// SQL; the in-memory data set implements it.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    // Field names in the order of the query's columns.
    virtual QString fieldName(int field) const = 0;
    // Case-insensitive; -1 when there is no such field.
    virtual int fieldIndex(const QString& name) const = 0;
    // A null QVariant of the field's type for SQL NULL.
    virtual QVariant value(int row, int field) const = 0;
};

}  // namespace desossa

/*
 * Serves rows held in memory through the DataSource interface, so a test can feed a report without
 * a database.
 */
#pragma once

#include "engine/core/DataSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace desossa::test {

// A table of rows given in the test: the smallest real DataSource.
class RowTable : public DataSource {
public:
    RowTable(QStringList fields, QList<QVariantList> rows)
        : fields_(std::move(fields)), rows_(std::move(rows)) {}

    void append(const QVariantList& row) { rows_.append(row); }

    int rowCount() const override { return int(rows_.size()); }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int field) const override { return fields_.value(field); }
    // Ignores case and returns the first match, or -1 for an unknown name.
    int fieldIndex(const QString& name) const override {
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    // Indexes directly, so row and field must be in range and a row needs a value for each field
    // that is read.
    QVariant value(int row, int field) const override { return rows_[row][field]; }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
};

}  // namespace desossa::test

/*
 * Holds a table in memory column by column and walks it with a row cursor. Data comes in through
 * setRows, which turns rows into columns, or setColumns, which takes finished ones; both check the
 * shape, drop the old contents with close and place the cursor with first. Rows count from 0, and
 * the end is flagged in eof_ rather than by a position past the last row. ValueColumn does no
 * range checks, so cell access by index is checked here first.
 */
#include "engine/data/MemDataSet.h"

#include "engine/core/ModuleError.h"

namespace desossa {

MemDataSet::MemDataSet() = default;
MemDataSet::~MemDataSet() = default;

// The shape is checked before close, so a row of the wrong length throws with the former data and
// cursor still in place.
void MemDataSet::setRows(const QStringList& fieldNames, QList<QVariantList> rows) {
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != fieldNames.size())
            throw ModuleError(QStringLiteral("Row %1 has %2 values for %3 fields")
                                  .arg(r)
                                  .arg(rows[r].size())
                                  .arg(fieldNames.size()));
    }
    close();
    QList<ValueColumn> columns(fieldNames.size());
    for (auto& column : columns) column.reserve(rows.size());
    for (const auto& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) columns[i].append(row[i]);
    }
    for (auto& column : columns) column.squeeze();
    fields_ = fieldNames;
    columns_ = std::move(columns);
    rows_ = int(rows.size());
    // Zero rows still make an active data set, one that is at eof from the start.
    active_ = true;
    first();
}

void MemDataSet::setColumns(const QStringList& fieldNames, QList<ValueColumn> columns,
                            int rowCount) {
    if (columns.size() != fieldNames.size())
        throw ModuleError(
            QStringLiteral("%1 columns for %2 fields").arg(columns.size()).arg(fieldNames.size()));
    for (const auto& column : columns) {
        if (column.size() != rowCount)
            throw ModuleError(QStringLiteral("A column has %1 values for %2 rows")
                                  .arg(column.size())
                                  .arg(rowCount));
    }
    close();
    fields_ = fieldNames;
    columns_ = std::move(columns);
    rows_ = rowCount;
    active_ = true;
    first();
}

void MemDataSet::close() {
    fields_.clear();
    columns_.clear();
    rows_ = 0;
    current_ = 0;
    eof_ = true;
    active_ = false;
}

bool MemDataSet::isActive() const {
    return active_;
}

void MemDataSet::first() {
    current_ = 0;
    eof_ = rows_ == 0;
}

// With three rows, two calls after first reach row 2 and the third sets eof_ there.
void MemDataSet::next() {
    // As with a data-aware cursor: moving past the last row sets eof and stays on the last row.
    if (current_ + 1 < rows_)
        ++current_;
    else
        eof_ = true;
}

bool MemDataSet::eof() const {
    return eof_;
}

int MemDataSet::recNo() const {
    return current_;
}

// Moving to a row clears eof_, so reading can resume after the end. An empty set has no valid row
// and throws.
void MemDataSet::setRecNo(int row) {
    if (row < 0 || row >= rows_)
        throw ModuleError(
            QStringLiteral("Record %1 out of range (%2 records)").arg(row).arg(rows_));
    current_ = row;
    eof_ = false;
}

// The name is checked before the row count: an unknown field throws even on an empty set, while a
// known one gives an invalid QVariant there. After eof the last row is still read.
QVariant MemDataSet::fieldByName(const QString& name) const {
    const int field = fieldIndex(name);
    if (field < 0) throw ModuleError(QStringLiteral("Field '%1' not found").arg(name));
    if (rows_ == 0) return {};
    return columns_[field].at(current_);
}

void MemDataSet::setValue(int row, int field, const QVariant& value) {
    checkCell(row, field);
    columns_[field].set(row, value);
}

int MemDataSet::rowCount() const {
    return rows_;
}

int MemDataSet::fieldCount() const {
    return int(fields_.size());
}

QString MemDataSet::fieldName(int field) const {
    if (field < 0 || field >= fields_.size())
        throw ModuleError(QStringLiteral("Field index %1 out of range").arg(field));
    return fields_[field];
}

// The first match wins, so when names differ only in case or repeat, the later columns are
// reachable only by index.
int MemDataSet::fieldIndex(const QString& name) const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

QVariant MemDataSet::value(int row, int field) const {
    checkCell(row, field);
    return columns_[field].at(row);
}

// After close there are no fields left, so the field test already refuses whatever index is given.
void MemDataSet::checkCell(int row, int field) const {
    if (field < 0 || field >= fields_.size())
        throw ModuleError(QStringLiteral("Field index %1 out of range").arg(field));
    if (row < 0 || row >= rows_)
        throw ModuleError(
            QStringLiteral("Record %1 out of range (%2 records)").arg(row).arg(rows_));
}

}  // namespace desossa

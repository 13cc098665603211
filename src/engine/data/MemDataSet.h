#pragma once

#include "engine/core/DataSource.h"
#include "engine/core/ValueColumn.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace desossa {

class DbQuery;

// The in-memory data set: opening runs the query once, fetches every row and closes the query.
// Rows can be walked, a value can be changed in memory; nothing is written back.
class MemDataSet : public DataSource {
public:
    MemDataSet();
    ~MemDataSet() override;

    // Executes `query` (already prepared and bound), reads every row, closes it.
    void open(DbQuery& query);
    // Fills the set from rows made elsewhere (tests, other producers); each row has one value
    // per field name.
    void setRows(const QStringList& fieldNames, QList<QVariantList> rows);
    // Takes over columns read elsewhere (a result read straight from the server): one list per
    // field name, each of `rowCount` values.
    void setColumns(const QStringList& fieldNames, QList<ValueColumn> columns, int rowCount);
    void close();
    bool isActive() const;

    // Walking: a current row, as a data-aware consumer sees it.
    void first();
    void next();
    bool eof() const;
    int recNo() const;  // 0-based
    void setRecNo(int row);
    QVariant fieldByName(const QString& name) const;  // current row; throws ModuleError if unknown

    void setValue(int row, int field, const QVariant& value);

    int rowCount() const override;
    int fieldCount() const override;
    QString fieldName(int field) const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    void checkCell(int row, int field) const;

    QStringList fields_;
    // Column-major, eight bytes a cell (ValueColumn): report rows repeat the same texts many
    // times (company, process title, user), and equal texts of a column share one buffer.
    QList<ValueColumn> columns_;
    int rows_ = 0;
    int current_ = 0;
    bool eof_ = true;
    bool active_ = false;
};

}  // namespace desossa

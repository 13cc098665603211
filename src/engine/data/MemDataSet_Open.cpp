#include "engine/data/MemDataSet.h"

#include "engine/sql/DbQuery.h"

#include <QSqlRecord>

// Filling from a query lives apart so that users of rows made in memory need no database code.

namespace desossa {

void MemDataSet::open(DbQuery& query) {
    close();
    // The query is closed on every path, also when fetching fails half-way.
    struct Closer {
        DbQuery& q;
        ~Closer() { q.close(); }
    } closer{query};

    query.exec();
    const QSqlRecord record = query.record();
    const int count = record.count();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) names << record.fieldName(i);

    QList<ValueColumn> columns(count);
    if (const int expected = query.size(); expected > 0)
        for (auto& column : columns) column.reserve(expected);
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < count; ++i) columns[i].append(query.value(i));
        ++rows;
    }
    for (auto& column : columns) column.squeeze();

    fields_ = std::move(names);
    columns_ = std::move(columns);
    rows_ = rows;
    active_ = true;
    first();
}

}  // namespace desossa

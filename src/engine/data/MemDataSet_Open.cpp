#include "engine/data/MemDataSet.h"

#include "engine/sql/DbQuery.h"

#include <QSet>
#include <QSqlRecord>

// Filling from a query lives apart so that users of rows made in memory need no database code.

namespace desossa {

namespace {

// Shares the buffer of equal texts within one column. Columns whose values are mostly distinct
// stop interning after a sample, so unique texts do not pay for a hash set they never use.
class StringInterner {
public:
    void intern(QVariant& value) {
        if (!enabled_ || value.typeId() != QMetaType::QString) return;
        ++seen_;
        const QString text = value.toString();
        // Sorted results repeat a column's value row after row: no hashing for those.
        if (text == last_) {
            value = QVariant(last_);
            return;
        }
        auto it = pool_.constFind(text);
        if (it != pool_.cend()) {
            last_ = *it;
            value = QVariant(last_);
            return;
        }
        last_ = *pool_.insert(text);
        if (seen_ >= kSample && pool_.size() * 2 > seen_) {
            enabled_ = false;
            pool_.clear();
            last_.clear();
        }
    }

private:
    static constexpr qsizetype kSample = 256;
    QSet<QString> pool_;
    QString last_;
    qsizetype seen_ = 0;
    bool enabled_ = true;
};

}  // namespace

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

    QList<QList<QVariant>> columns(count);
    if (const int expected = query.size(); expected > 0)
        for (auto& column : columns) column.reserve(expected);
    QList<StringInterner> interners(count);
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < count; ++i) {
            QVariant v = query.value(i);
            interners[i].intern(v);
            columns[i].append(std::move(v));
        }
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

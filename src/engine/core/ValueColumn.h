#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace desossa {

// One column of rows, held in eight bytes a row: numbers and dates in place (a typed NULL as a
// bit), every other value (texts, date-times) once per distinct value with the row holding its
// index. A QVariant per cell would take 32 bytes, and report rows repeat their texts: equal texts
// of a column share one buffer. Values come back exactly as they were appended (type, null).
class ValueColumn {
public:
    qsizetype size() const { return qsizetype(slots_.size()); }
    void reserve(qsizetype rows) { slots_.reserve(size_t(rows)); }
    void append(const QVariant& value);
    // The value appended last, once more (the column must not be empty).
    void appendLast();
    QVariant at(qsizetype row) const;
    void set(qsizetype row, const QVariant& value);
    // Drops spare room and what only appending needs; appending still works afterwards.
    void squeeze();

private:
    enum class Kind : quint8 { Empty, Plain, Shared };

    // Whether values of `type` fit a slot as they are.
    static bool plain(QMetaType type);
    bool fitsPlain(const QVariant& value) const;
    quint64 plainSlot(const QVariant& value) const;
    void makeShared();
    quint64 shareCode(const QVariant& value);
    void setNull(qsizetype row, bool null);

    Kind kind_ = Kind::Empty;
    QMetaType type_;                 // Plain: the values' type
    std::vector<quint64> slots_;     // Plain: the value's bytes; Shared: an index into values_
    std::vector<bool> nulls_;        // Plain: typed NULLs; empty while there are none
    QList<QVariant> values_;         // Shared: the distinct values
    QHash<QString, quint32> texts_;  // Shared, while appending: where a text already is
    QHash<qint64, quint32> moments_;
    qsizetype looked_ = 0;  // texts looked up so far
    bool lookup_ = true;    // false once a column's texts proved mostly distinct
};

}  // namespace desossa

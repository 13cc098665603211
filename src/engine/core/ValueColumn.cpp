/*
 * Stores a column as 8-byte slots plus, where needed, a table of values. The first value appended
 * fixes the layout: a small fixed-size type is kept in the slot itself, while other types go
 * through shareCode, which returns an index into values_. When a value of another type reaches a
 * plain column, makeShared rewrites the earlier slots as indexes, and the column does not go back.
 * Entries of values_ are neither changed nor removed, so indexes held by rows and by the lookup
 * hashes stay valid.
 */
#include "engine/core/ValueColumn.h"

#include <bit>
#include <cstring>

namespace desossa {

namespace {

// Texts looked up before a column whose texts are mostly distinct stops looking them up.
constexpr qsizetype kSample = 256;

// The same value as the caller gave: same type, same nullness, equal, and for texts and
// date-times also a null text stays null and a time keeps its zone.
bool identical(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
    if (a.isNull()) return true;
    switch (a.typeId()) {
        case QMetaType::QString: {
            const QString& x = *static_cast<const QString*>(a.constData());
            const QString& y = *static_cast<const QString*>(b.constData());
            return x.isNull() == y.isNull() && x == y;
        }
        // Equal date-times can be one instant in different zones, so spec and offset count too;
        // otherwise 12:00 at +00:00 could come back as 09:00 at -03:00.
        case QMetaType::QDateTime: {
            const QDateTime& x = *static_cast<const QDateTime*>(a.constData());
            const QDateTime& y = *static_cast<const QDateTime*>(b.constData());
            return x == y && x.timeSpec() == y.timeSpec() &&
                   (!x.isValid() || x.offsetFromUtc() == y.offsetFromUtc());
        }
        default:
            return a == b;
    }
}

}  // namespace

bool ValueColumn::plain(QMetaType type) {
    switch (type.id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::QDate:
        case QMetaType::QTime:
            return type.sizeOf() <= qsizetype(sizeof(quint64));
        default:
            return false;
    }
}

bool ValueColumn::fitsPlain(const QVariant& value) const {
    return value.metaType() == type_;
}

// The bytes go to the start of a zeroed slot, so a 2-byte type leaves the other six at zero. A
// NULL also gives 0, and only nulls_ tells it from a real zero.
quint64 ValueColumn::plainSlot(const QVariant& value) const {
    quint64 slot = 0;
    if (!value.isNull()) std::memcpy(&slot, value.constData(), size_t(type_.sizeOf()));
    return slot;
}

// Creates nulls_ at the first NULL, sized by slots_, so the row's slot must already exist: a NULL
// as third value gives false, false, true.
void ValueColumn::setNull(qsizetype row, bool null) {
    if (nulls_.empty()) {
        if (!null) return;
        nulls_.assign(slots_.size(), false);
    }
    nulls_[size_t(row)] = null;
}

void ValueColumn::append(const QVariant& value) {
    if (kind_ == Kind::Empty) {
        if (plain(value.metaType())) {
            kind_ = Kind::Plain;
            type_ = value.metaType();
        } else {
            kind_ = Kind::Shared;
        }
    }
    if (kind_ == Kind::Plain && !fitsPlain(value)) makeShared();
    if (kind_ == Kind::Plain) {
        slots_.push_back(plainSlot(value));
        if (!nulls_.empty()) nulls_.push_back(false);
        setNull(size() - 1, value.isNull());
        return;
    }
    slots_.push_back(shareCode(value));
}

void ValueColumn::appendLast() {
    slots_.push_back(slots_.back());
    if (!nulls_.empty()) nulls_.push_back(nulls_.back());
}

// Returns the index the new row should hold, adding the value when no reusable entry is found. It
// must run before that row's slot is pushed, because slots_.back() stands for the row above.
quint64 ValueColumn::shareCode(const QVariant& value) {
    // Sorted rows repeat a value row after row: the row above first.
    if (!slots_.empty() && identical(values_[qsizetype(slots_.back())], value))
        return slots_.back();
    const auto add = [this, &value] {
        values_.append(value);
        return quint32(values_.size() - 1);
    };
    if (!lookup_ || value.isNull()) return add();
    if (value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        // A null and an empty QString compare equal and would meet in the hash, which could return
        // the wrong one, so neither is looked up.
        if (text.isEmpty()) return add();
        ++looked_;
        const auto it = texts_.constFind(text);
        if (it != texts_.cend()) return *it;
        const quint32 code = add();
        texts_.insert(text, code);
        // Tested when a new text is added: at the 256th lookup 129 distinct texts end the lookups,
        // 128 do not. Date-times lose theirs as well.
        if (looked_ >= kSample && texts_.size() * 2 > looked_) {
            lookup_ = false;
            texts_ = {};
            moments_ = {};
        }
        return code;
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime& moment = *static_cast<const QDateTime*>(value.constData());
        if (!moment.isValid()) return add();
        const qint64 key = moment.toMSecsSinceEpoch();
        const auto it = moments_.constFind(key);
        // The key is the instant alone, so the stored value may carry another zone; the new one is
        // then added and takes over the key.
        if (it != moments_.cend() && identical(values_[*it], value)) return *it;
        const quint32 code = add();
        moments_.insert(key, code);
        return code;
    }
    return add();
}

// slots_ is emptied first because shareCode reads its last entry as an index, not as raw bytes.
// Integers 5, 5, 7 become values_ 5, 7 and slots 0, 0, 1.
void ValueColumn::makeShared() {
    std::vector<quint64> plainSlots;
    plainSlots.swap(slots_);
    std::vector<bool> nulls;
    nulls.swap(nulls_);
    const QMetaType type = type_;
    kind_ = Kind::Shared;
    type_ = QMetaType();
    slots_.reserve(plainSlots.capacity());
    for (size_t row = 0; row < plainSlots.size(); ++row) {
        const bool null = !nulls.empty() && nulls[row];
        slots_.push_back(shareCode(null ? QVariant(type) : QVariant(type, &plainSlots[row])));
    }
}

QVariant ValueColumn::at(qsizetype row) const {
    const quint64 slot = slots_[size_t(row)];
    if (kind_ == Kind::Shared) return values_[qsizetype(slot)];
    if (!nulls_.empty() && nulls_[size_t(row)]) return QVariant(type_);
    if (type_.id() == QMetaType::Double) return QVariant(std::bit_cast<double>(slot));
    return QVariant(type_, &slot);
}

// The row must already exist. On a shared column each call adds an entry without a lookup, so
// repeated sets make values_ grow.
void ValueColumn::set(qsizetype row, const QVariant& value) {
    if (kind_ == Kind::Plain && !fitsPlain(value)) makeShared();
    if (kind_ == Kind::Plain) {
        slots_[size_t(row)] = plainSlot(value);
        setNull(row, value.isNull());
        return;
    }
    // The value it replaces may be shared with other rows: it stays.
    values_.append(value);
    slots_[size_t(row)] = quint64(values_.size() - 1);
}

// With 1000 rows a capacity of 1200 is kept, while 1300 is asked to shrink. Once lookup_ is off, a
// later text shares an entry only with the row above.
void ValueColumn::squeeze() {
    // A copy of a large column costs more than a little room: only a quarter is worth it.
    if (slots_.capacity() - slots_.size() > slots_.size() / 4) slots_.shrink_to_fit();
    nulls_.shrink_to_fit();
    values_.squeeze();
    texts_ = {};
    moments_ = {};
    lookup_ = false;
}

}  // namespace desossa

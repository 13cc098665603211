#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

namespace desossa {

// Shares the buffer of equal texts within one column. Columns whose values are mostly distinct
// stop interning after a sample, so unique texts do not pay for a hash set they never use.
class StringInterner {
public:
    void intern(QVariant& value) {
        // A NULL stays NULL: QVariant(QString()) is no null variant in Qt 6.
        if (!enabled_ || value.isNull() || value.typeId() != QMetaType::QString) return;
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

}  // namespace desossa

#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace desossa::ui {

// Text as the find bar compares it: lower case, accents dropped ("União" → "uniao").
// Appends the folded form of `text` to `out`; when `origins` is given, it gets, for every
// character appended, the index in `text` it came from plus `base`.
void foldForSearch(QStringView text, QString& out, std::vector<int>* origins = nullptr,
                   int base = 0);

inline QString foldForSearch(QStringView text) {
    QString out;
    foldForSearch(text, out);
    return out;
}

}  // namespace desossa::ui

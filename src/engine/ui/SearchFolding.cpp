/*
 * Reduces text to the form in which searches compare it, one UTF-16 unit at a time: decompose,
 * drop the marks, case-fold the rest. ASCII is folded inline, other characters below kTableEnd
 * come from a table built on first use, and the remainder are decomposed on the spot. The result
 * is appended, and each unit written can carry its source index, so a match can be mapped back.
 */
#include "engine/ui/SearchFolding.h"

#include <array>

namespace desossa::ui {

namespace {

// Characters below this are folded through a table: Latin-1, the Latin extensions and the
// combining accents, which is every character a Portuguese report prints.
constexpr char16_t kTableEnd = 0x370;

struct Folded {
    char16_t chars[2] = {0, 0};
    quint8 length = 0;
};

// Canonical decomposition splits U+00C3 into A and U+0303; the mark is skipped and "a" is
// appended. A character that is itself a mark appends nothing.
void foldOne(char16_t c, QString& out) {
    const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_D);
    for (const QChar d : decomposed) {
        const QChar::Category category = d.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Mark_SpacingCombining)
            continue;
        out += d.toCaseFolded();
    }
}

const std::array<Folded, kTableEnd>& table() {
    static const std::array<Folded, kTableEnd> folded = [] {
        std::array<Folded, kTableEnd> t{};
        QString buffer;
        for (char16_t c = 0; c < kTableEnd; ++c) {
            buffer.clear();
            foldOne(c, buffer);
            t[c].length = quint8(std::min<qsizetype>(buffer.size(), 2));
            for (int i = 0; i < t[c].length; ++i) t[c].chars[i] = buffer[i].unicode();
        }
        return t;
    }();
    return folded;
}

}  // namespace

// `text` must not be a view of `out`, because the resize may move that buffer.
void foldForSearch(QStringView text, QString& out, std::vector<int>* origins, int base) {
    const auto& folded = table();
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2);  // room for the widest case; trimmed below
    QChar* write = out.data() + start;
    QString other;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t* chars;
        qsizetype length;
        if (c < 0x80) {
            // Plain ASCII, the bulk of a report's texts.
            *write++ = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
            if (origins) origins->push_back(base + int(i));
            continue;
        }
        if (c < kTableEnd) {
            chars = folded[c].chars;
            length = folded[c].length;
        } else {
            other.clear();
            foldOne(c, other);
            chars = reinterpret_cast<const char16_t*>(other.utf16());
            length = std::min<qsizetype>(other.size(), 2);
        }
        // A lone mark has length 0 and writes nothing, so origins can jump: "a", U+0303, "o" with
        // base 10 gives "ao" and 10, 12.
        for (qsizetype k = 0; k < length; ++k) {
            *write++ = QChar(chars[k]);
            if (origins) origins->push_back(base + int(i));
        }
    }
    out.resize(write - out.data());
}

}  // namespace desossa::ui

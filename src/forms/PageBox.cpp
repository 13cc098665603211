/*
 * Turns key presses, typed text and held values into page moves and page numbers, and works out
 * how wide the page box must be. The functions are static and keep no state. The sizing ones
 * chain: largest() gives the number, textWidth() measures it and width() adds the frame.
 */
#include "forms/PageBox.h"

#include "engine/core/ModuleError.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <climits>

namespace desossa {

PageBox::Move PageBox::moveFor(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Move::GoToTyped;
        case Qt::Key_PageUp:
            return Move::ScreenUp;
        case Qt::Key_PageDown:
            return Move::ScreenDown;
        case Qt::Key_End:
            return ctrlAlone ? Move::LastPage : Move::PageBottom;
        case Qt::Key_Home:
            return ctrlAlone ? Move::FirstPage : Move::PageTop;
        case Qt::Key_Left:
            return Move::Left;
        case Qt::Key_Up:
            return Move::LineUp;
        case Qt::Key_Right:
            return Move::Right;
        case Qt::Key_Down:
            return Move::LineDown;
        default:
            return Move::None;
    }
}

int PageBox::pageOf(long double value) {
    // With 15 significant digits, 12 reads "12" and passes, while 2.5 stays "2.5" and 3000000000
    // overflows an int; both of those throw.
    const QString text = QString::number(double(value), 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) throw ModuleError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return page;
}

std::optional<int> PageBox::roomFor(const QString& typed, bool generating) {
    if (!generating) return std::nullopt;
    bool ok = false;
    const int page = typed.toInt(&ok);
    if (!ok || page <= 0) return std::nullopt;
    return page;
}

int PageBox::largest(int pageCount, int typed, long double held) {
    // Clamped before the cast, since converting an out-of-range value to int is undefined:
    // 3000000000 becomes 2147483647, and -5 becomes 0, which the 1 below then lifts.
    const long double clamped = std::clamp(held, 0.0L, static_cast<long double>(INT_MAX));
    return std::max({1, pageCount, typed, int(clamped)});
}

int PageBox::textWidth(int largest, const QFontMetrics& metrics, const QLocale& locale) {
    QChar widest = QLatin1Char('0');
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    QString shown = locale.toString(qlonglong(largest));
    int digits = 0;
    // Swaps digits only and leaves the separators: if 8 is the widest, 1234 shown as 1.234 is
    // measured as 8.888 and as 8888.
    for (QChar& c : shown) {
        if (c.isDigit()) {
            c = widest;
            ++digits;
        }
    }
    return std::max(metrics.horizontalAdvance(shown),
                    metrics.horizontalAdvance(QString(digits, widest)));
}

int PageBox::width(int textWidth, int frameWidth) {
    // The frame on both sides, 2 pixels of text margin a side and the caret, as the box
    // measures what fits; 2 more so the last digit is not against the frame.
    const int frame = 2 * frameWidth + 2 * 2 + 1;
    // With a 1-pixel frame, 20 pixels of text need 20 + 7 + 2 = 29 and stay at 34; 40 pixels give
    // 49.
    return std::max(kDesignedWidth, textWidth + frame + 2);
}

}  // namespace desossa

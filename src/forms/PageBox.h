#pragma once

#include <QString>
#include <Qt>
#include <optional>

class QFontMetrics;
class QLocale;

namespace desossa {

// The preview's go-to-page box apart from its painting: which page it names, what it takes
// while the pages are being made, how wide it is, and which keys it passes on to the pages.
class PageBox {
public:
    // The box's width as the window describes it, in pixels; it grows from there.
    static constexpr int kDesignedWidth = 34;

    // What a key pressed in the box does to the pages shown.
    enum class Move {
        None,
        GoToTyped,   // Enter: the page typed
        ScreenUp,    // PgUp: a screen up, or the bottom of the page before
        ScreenDown,  // PgDn: a screen down, or the top of the page after
        FirstPage,   // Ctrl+Home
        LastPage,    // Ctrl+End
        PageTop,     // Home
        PageBottom,  // End
        LineUp,
        LineDown,
        Left,
        Right,
    };
    // Ctrl counts only alone (the keypad's flag aside): Ctrl+Shift+End is the page's bottom.
    static Move moveFor(int key, Qt::KeyboardModifiers modifiers);

    // The page the box's value names, read through the general number text as an integer: a
    // value too large for one throws ModuleError "'<text>' não é um valor inteiro válido".
    static int pageOf(long double value);

    // A page typed while the pages are being made: the box makes room for any page the report
    // could reach, shown once it exists. None when nothing is being made or the text is no page.
    static std::optional<int> roomFor(const QString& typed, bool generating);

    // The largest number the box must show whole: the page count, the page typed, the number it
    // holds (clamped to an int), at least 1.
    static int largest(int pageCount, int typed, long double held);

    // Pixels for `largest` shown grouped in `locale` or typed as plain digits, each digit
    // counted as the font's widest.
    static int textWidth(int largest, const QFontMetrics& metrics, const QLocale& locale);
    // The box's width for a text that wide: its frame (`frameWidth` a side, as the style says),
    // text margins and caret, never under the designed width.
    static int width(int textWidth, int frameWidth);
};

}  // namespace desossa

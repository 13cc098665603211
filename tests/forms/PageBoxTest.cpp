/*
 * Checks the page box's calculations through static functions, without building the widget. They
 * turn a key into a page move, a held value into a page number, and typed text into the room to
 * reserve while pages are still being made. The last two tests follow the sizing: the largest
 * number to show gives a text width, and the text width and frame give the width of the box.
 */
#include "forms/PageBox.h"

#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <climits>

using namespace desossa;

TEST(PageBox, KeysPassedOnToThePages) {
    using Move = PageBox::Move;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        Move move;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    for (const Case c : {
             Case{Qt::Key_Return, {}, Move::GoToTyped},
             Case{Qt::Key_Enter, Qt::KeypadModifier, Move::GoToTyped},
             Case{Qt::Key_PageUp, {}, Move::ScreenUp},
             Case{Qt::Key_PageDown, {}, Move::ScreenDown},
             Case{Qt::Key_Home, {}, Move::PageTop},
             Case{Qt::Key_Home, ctrl, Move::FirstPage},
             Case{Qt::Key_End, {}, Move::PageBottom},
             Case{Qt::Key_End, ctrl, Move::LastPage},
             // Ctrl only counts alone; the keypad's flag is no modifier of its own.
             Case{Qt::Key_End, ctrl | Qt::ShiftModifier, Move::PageBottom},
             Case{Qt::Key_Home, ctrl | Qt::AltModifier, Move::PageTop},
             Case{Qt::Key_End, ctrl | Qt::KeypadModifier, Move::LastPage},
             Case{Qt::Key_Up, {}, Move::LineUp},
             Case{Qt::Key_Down, {}, Move::LineDown},
             Case{Qt::Key_Left, {}, Move::Left},
             Case{Qt::Key_Right, {}, Move::Right},
             Case{Qt::Key_Tab, {}, Move::None},
             Case{Qt::Key_5, {}, Move::None},
         }) {
        // Move::None stands for keys that do not move the pages, such as Tab and the digits.
        EXPECT_EQ(PageBox::moveFor(c.key, c.modifiers), c.move) << c.key << " " << c.modifiers;
    }
}

TEST(PageBox, PageOfTheValueHeld) {
    struct Case {
        long double value;
        int page;
    };
    // Zero and negative values come through unchanged, so pageOf() does not limit the result to
    // existing pages. 2147483647 is the last value that fits an int.
    for (const Case c :
         {Case{1, 1}, Case{1482, 1482}, Case{0, 0}, Case{-3, -3}, Case{2147483647.0L, INT_MAX}}) {
        EXPECT_EQ(PageBox::pageOf(c.value), c.page) << double(c.value);
    }
    // Too large for an integer: refused with the number as the general text writes it.
    try {
        // The message must show all the digits, with neither an exponent nor grouping dots.
        PageBox::pageOf(1e10L);
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'10000000000' não é um valor inteiro válido"));
    }
    // This would fit an unsigned 32-bit integer, so it shows that the signed limit applies.
    EXPECT_THROW(PageBox::pageOf(3000000000.0L), ModuleError);
}

TEST(PageBox, RoomOnlyForPagesTypedWhileThePagesAreMade) {
    struct Case {
        const char* typed;
        bool generating;
        std::optional<int> room;
    };
    // No room results once generation has ended, nor for zero, empty, negative or overflowing
    // text. "1.400" is refused too: the grouping dot is not accepted in typed text.
    for (const Case c : {Case{"1400", true, 1400}, Case{"1400", false, std::nullopt},
                         Case{"0", true, std::nullopt}, Case{"", true, std::nullopt},
                         Case{"-5", true, std::nullopt}, Case{"99999999999", true, std::nullopt},
                         Case{"1.400", true, std::nullopt}}) {
        EXPECT_EQ(PageBox::roomFor(QString::fromLatin1(c.typed), c.generating), c.room)
            << c.typed << " " << c.generating;
    }
}

TEST(PageBox, LargestNumberToShowWhole) {
    struct Case {
        int pageCount;
        int typed;
        long double held;
        int largest;
    };
    // The result is the greatest of the three numbers, but at least 1 and at most INT_MAX. So 4
    // pages with 1400 typed give 1400, a held -7 leaves 1482, and 1e20 is cut to INT_MAX.
    for (const Case c :
         {Case{0, 0, 0, 1}, Case{4, 0, 1, 4}, Case{4, 1400, 1, 1400}, Case{4, 0, 12345, 12345},
          Case{1482, 0, -7, 1482}, Case{1, 0, 1e20L, INT_MAX}}) {
        EXPECT_EQ(PageBox::largest(c.pageCount, c.typed, c.held), c.largest)
            << c.pageCount << " " << c.typed << " " << double(c.held);
    }
}

TEST(PageBox, WideEnoughForTheGroupedAndThePlainNumber) {
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // This locale groups thousands with a dot, so 1482 is shown as "1.482" and needs more room
    // than its four digits.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const int digit = metrics.horizontalAdvance(QStringLiteral("0"));
    struct Case {
        int largest;
        QString shown;
    };
    for (const Case& c : {Case{4, QStringLiteral("4")}, Case{1482, QStringLiteral("1.482")},
                          Case{123456, QStringLiteral("123.456")}}) {
        const int width = PageBox::textWidth(c.largest, metrics, brasil);
        EXPECT_GE(width, metrics.horizontalAdvance(c.shown)) << c.largest;
        // Every digit room for the widest.
        EXPECT_GE(width, int(QString::number(c.largest).size()) * digit) << c.largest;
    }
    // More digits, more room.
    EXPECT_GT(PageBox::textWidth(1482, metrics, brasil), PageBox::textWidth(99, metrics, brasil));

    struct Box {
        int text;
        int frame;
        int width;
    };
    // Frame on both sides, text margins, caret and a spare pixel pair; never under the design.
    for (const Box b : {Box{0, 1, PageBox::kDesignedWidth}, Box{20, 2, PageBox::kDesignedWidth},
                        Box{40, 1, 40 + 2 + 4 + 1 + 2}, Box{50, 2, 50 + 4 + 4 + 1 + 2}}) {
        // Text 40 with frame 1 gives 40 + 2 + 4 + 1 + 2 = 49. Text 20 with frame 2 would give only
        // 31, so the designed width is used instead.
        EXPECT_EQ(PageBox::width(b.text, b.frame), b.width) << b.text << " " << b.frame;
    }
}

/*
 * Types into the focused box and checks the text, the caret and the number of beeps, once per
 * locale. A table holds the typing rules: one loop prepares the box from a row, sends the row's
 * keys and compares the outcome. The other tests cover what does not fit a row, such as the width
 * limit, a handler that changes keys, undo and the read-only state. A refused key leaves the text
 * alone and beeps once, so the beep count tells how many keys were turned down.
 */
#include "NumEditFixture.h"

namespace desossa::test {
namespace {

// One keystroke sequence on a prepared box. Texts use ',' as decimal and '.' as thousands
// separator and are translated to the locale under test. In `keys`, '\b' is Backspace and
// '\r' is Enter; other characters are typed as they are.
struct KeyCase {
    const char* name;
    quint8 decimals;
    const char* text;
    int caret;           // before typing (ignored when a selection is given)
    // Start and length are in characters; a row with a start of 0 or more uses them in place of
    // the caret.
    int selectionStart;  // -1: no selection
    int selectionLength;
    const char* keys;
    const char* expected;
    int expectedCaret;  // -1: not checked
    // One for each refused key: typing "a x" gives 3, as the space is refused too.
    int expectedBeeps;
};

// With the decimals full, a digit typed among them pushes the last one out: 1,23 with the caret at
// 2 takes a 5 and becomes 1,52. At the end there is nothing to push out, so the key is refused. A
// new separator cuts what exceeds the decimals, 1234 becoming 1,23, while one typed before an
// existing separator only moves the caret behind it. Minus toggles the sign wherever the caret
// stands, and the caret keeps its place between the digits: 15 with the caret at 1 becomes -15
// with it at 2.
const KeyCase kKeyCases[] = {
    {"digits into an empty box", 2, "", 0, -1, 0, "123", "123", 3, 0},
    {"comma is the decimal separator", 2, "12", 2, -1, 0, ",", "12,", 3, 0},
    {"dot is the decimal separator", 2, "12", 2, -1, 0, ".", "12,", 3, 0},
    {"comma refused without decimals", 0, "12", 2, -1, 0, ",", "12", 2, 1},
    {"dot refused without decimals", 0, "12", 2, -1, 0, ".", "12", 2, 1},
    {"full decimals, digit in the middle", 2, "1,23", 2, -1, 0, "5", "1,52", 3, 0},
    {"full decimals, digit at the end", 2, "1,23", 4, -1, 0, "5", "1,23", 4, 1},
    {"decimals not full yet", 2, "1,2", 3, -1, 0, "3", "1,23", 4, 0},
    {"integer digits before a full decimal part", 2, "1,23", 1, -1, 0, "4", "14,23", 2, 0},
    {"full decimals, selection replaced", 2, "1,23", 0, 2, 1, "9", "1,93", 3, 0},
    {"backspace inside the decimals", 2, "1,23", 3, -1, 0, "\b", "1,3", 2, 0},
    {"backspace at the end", 2, "1,23", 4, -1, 0, "\b", "1,2", 3, 0},
    {"separator before existing digits", 2, "1234", 1, -1, 0, ",", "1,23", 2, 0},
    {"separator leaving few digits behind", 2, "1234", 3, -1, 0, ",", "123,4", 4, 0},
    {"separator jumps behind the existing one", 2, "12,34", 0, -1, 0, ",", "12,34", 3, 0},
    {"separator typed over the existing one", 2, "12,34", 0, 2, 1, ",", "12,34", 3, 0},
    {"separator replaces a whole selection", 2, "12,34", 0, 0, 5, ",", ",", 1, 0},
    {"minus makes a number negative", 2, "5", 1, -1, 0, "-", "-5", 2, 0},
    {"minus makes a number positive", 2, "-5", 2, -1, 0, "-", "5", 1, 0},
    {"minus keeps the caret between its digits", 2, "15", 1, -1, 0, "-", "-15", 2, 0},
    {"minus keeps the caret, negative", 2, "-15", 2, -1, 0, "-", "15", 1, 0},
    {"minus from the start of a negative", 2, "-5", 0, -1, 0, "-", "5", 0, 0},
    {"minus twice restores", 2, "7,5", 1, -1, 0, "--", "7,5", 1, 0},
    {"minus leaves zero alone", 2, "0", 1, -1, 0, "-", "0", 1, 0},
    {"minus replaces a whole selection", 2, "123", 0, 0, 3, "-", "-", 1, 0},
    {"minus into an empty box", 2, "", 0, -1, 0, "-5", "-5", 2, 0},
    {"minus with a partial selection toggles", 2, "123", 0, 1, 1, "-", "-123", 2, 0},
    {"digit refused before the minus", 2, "-5", 0, -1, 0, "1", "-5", 0, 1},
    {"separator refused before the minus", 2, "-5", 0, -1, 0, ",", "-5", 0, 1},
    {"backspace refused before the minus", 2, "-5", 0, -1, 0, "\b", "-5", 0, 1},
    {"digit after the minus", 2, "-5", 1, -1, 0, "1", "-15", 2, 0},
    {"digit over a selection at the minus", 2, "-5", 0, 0, 2, "8", "8", 1, 0},
    {"enter refused", 2, "12", 2, -1, 0, "\r", "12", 2, 1},
    {"letters and space refused", 2, "12", 2, -1, 0, "a x", "12", 2, 3},
    {"plus refused", 2, "12", 2, -1, 0, "+", "12", 2, 1},
    {"digit replaces a whole selection", 2, "123", 0, 0, 3, "7", "7", 1, 0},
};

class NumEditKeys : public testing::TestWithParam<LocaleParam> {};

void typeKeys(QWidget* target, const char* keys) {
    // Sends one click per char, so the sequences must be plain ASCII; a multi-byte UTF-8 character
    // would be split.
    for (const char* k = keys; *k != '\0'; ++k) {
        if (*k == '\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (*k == '\r')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, *k);
    }
}

TEST_P(NumEditKeys, TypingFollowsTheRules) {
    const QLocale& locale = GetParam().locale;
    NumEditWindow w(locale);
    ASSERT_TRUE(w.active);
    w.edit->setFocus();
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // Must come before setText: on a focused box SetDecimals rewrites the text and selects it,
        // so a row starting from 1,2 could turn into 1,20 before any key is typed.
        w.edit->SetDecimals(c.decimals);
        w.edit->setText(localised(c.text, locale));
        if (c.selectionStart >= 0)
            w.edit->setSelection(c.selectionStart, c.selectionLength);
        else
            w.edit->setCursorPosition(c.caret);
        // Only the keys of this row may count, not the preparation or an earlier row, since all
        // rows share one window.
        w.beeps->clear();

        // The keys are not localised, so comma and dot both reach the box in either locale and
        // each has to produce that locale's decimal separator.
        typeKeys(w.edit, c.keys);

        EXPECT_EQ(w.edit->text(), localised(c.expected, locale));
        if (c.expectedCaret >= 0) {
            EXPECT_EQ(w.edit->cursorPosition(), c.expectedCaret);
        }
        EXPECT_EQ(w.beeps->count(), c.expectedBeeps);
    }
}

TEST_P(NumEditKeys, CannotTypeBeyondTheVisibleWidth) {
    NumEditWindow w(GetParam().locale);
    ASSERT_TRUE(w.active);
    w.edit->setFixedWidth(60);
    // Without decimals no digit can be refused for a full decimal part, which leaves the width as
    // the only limit.
    w.edit->SetDecimals(0);
    w.edit->setFocus();
    w.edit->setText(QString());
    typeKeys(w.edit, "11111111111111111111111111111111111111111111111111");
    const int typed = static_cast<int>(w.edit->text().size());
    // How many digits fit depends on the font, so the test asks only that some do and some do not.
    EXPECT_GT(typed, 0);
    EXPECT_LT(typed, 50);
    // Each of the 50 keys either goes in or beeps: if 7 fit, 43 beeps are due.
    EXPECT_EQ(w.beeps->count(), 50 - typed);
    // what did get in fits inside the box
    EXPECT_LT(w.edit->fontMetrics().horizontalAdvance(w.edit->text()), w.edit->width());
    // deleting makes room again
    w.beeps->clear();
    typeKeys(w.edit, "\b1");
    // All digits are the same, so the deleted one frees just the room that the new one needs.
    EXPECT_EQ(w.edit->text().size(), typed);
    EXPECT_EQ(w.beeps->count(), 0);
    // the sign needs room as well: either it fits or it is refused
    typeKeys(w.edit, "-");
    const bool signed_ = w.edit->text().startsWith(QLatin1Char('-'));
    // The space left over depends on the font as well, so both outcomes are accepted, but text and
    // beep must agree: a sign without a beep, or a beep without a sign.
    EXPECT_EQ(w.beeps->count(), signed_ ? 0 : 1);
    EXPECT_LT(w.edit->fontMetrics().horizontalAdvance(w.edit->text()), w.edit->width());
}

TEST_P(NumEditKeys, KeyPressHandlerMayChangeOrClearTheKey) {
    const QLocale& locale = GetParam().locale;
    NumEditWindow w(locale);
    ASSERT_TRUE(w.active);
    w.edit->setFocus();
    w.edit->setText(QString());
    // The handler gets the key by reference and runs before the box's own filter, so what it
    // writes is what the filter sees. A null key ends the matter silently.
    QObject::connect(w.edit, &TNumEdit::OnKeyPress, w.edit, [](QObject*, QChar& key) {
        if (key == QLatin1Char('x')) key = QLatin1Char('7');  // mapped before the filter
        if (key == QChar(13)) key = QChar();                  // swallowed: no beep
    });
    // Without the handler x and Enter would each be refused with a beep. Here x goes in as 7,
    // Enter vanishes and 1 is typed as usual, giving 71.
    typeKeys(w.edit, "x\r1");
    EXPECT_EQ(w.edit->text(), QStringLiteral("71"));
    EXPECT_EQ(w.beeps->count(), 0);
}

TEST_P(NumEditKeys, EditingCommandsStillWork) {
    const QLocale& locale = GetParam().locale;
    NumEditWindow w(locale);
    ASSERT_TRUE(w.active);
    w.edit->setFocus();
    w.edit->setText(localised("12,34", locale));
    w.edit->setCursorPosition(5);
    QTest::keyClick(w.edit, Qt::Key_Home);
    // Removes the leading 1 only if Home has moved the caret from the end to the start.
    QTest::keyClick(w.edit, Qt::Key_Delete);
    EXPECT_EQ(w.edit->text(), localised("2,34", locale));
    QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);  // undo
    EXPECT_EQ(w.edit->text(), localised("12,34", locale));
    // copying a full decimal part must not change it
    w.edit->setCursorPosition(3);
    // The caret stands among full decimals, where a typed digit pushes the last one out. A
    // shortcut mistaken for typing would show in the text or as a beep.
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), localised("12,34", locale));
    EXPECT_EQ(w.beeps->count(), 0);
    // the sign toggle can be undone like typing
    typeKeys(w.edit, "-");
    EXPECT_EQ(w.edit->text(), localised("-12,34", locale));
    // A single undo has to restore the number, so the toggle must be one undo step and not a
    // deletion followed by an insertion.
    QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), localised("12,34", locale));
}

TEST_P(NumEditKeys, ReadOnlyBoxIgnoresTyping) {
    const QLocale& locale = GetParam().locale;
    NumEditWindow w(locale);
    ASSERT_TRUE(w.active);
    w.edit->setFocus();
    w.edit->setText(localised("12,34", locale));
    w.edit->setReadOnly(true);
    w.edit->setCursorPosition(3);
    // Tries the sign, a digit, the separator and Backspace. Only the text is compared; whether the
    // box beeps is left open.
    typeKeys(w.edit, "-5,\b");
    EXPECT_EQ(w.edit->text(), localised("12,34", locale));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditKeys, testing::ValuesIn(bothLocales()), localeName);

}  // namespace
}  // namespace desossa::test

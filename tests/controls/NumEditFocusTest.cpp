/*
 * Moves the focus into and out of the numeric box by call, Tab, click and window activation, and
 * checks the text, selection, focus widget and signals that result, once per locale. The fixture
 * parks the focus in the plain edit beside the box, so that a test's first move into the box is a
 * true entry. Entering rewrites the text with fixed decimals and selects it; leaving runs the
 * range check, which either lets the focus go or brings it back with the text selected.
 */
#include "NumEditFixture.h"

#include <QApplication>

namespace desossa::test {
namespace {

class NumEditFocus : public testing::TestWithParam<LocaleParam> {
protected:
    void SetUp() override {
        w = std::make_unique<NumEditWindow>(GetParam().locale);
        // Focus changes need an active window. A fatal failure here makes googletest skip the test
        // body, so no test runs with the spies below still null.
        ASSERT_TRUE(w->active);
        // the window gives its first control the focus; start outside the box
        w->other->setFocus(Qt::TabFocusReason);
        // Created only after the focus has been parked outside, so both counts start at zero and
        // leave out the focus changes of showing the window.
        entered = std::make_unique<QSignalSpy>(w->edit, &TNumEdit::OnEnter);
        exited = std::make_unique<QSignalSpy>(w->edit, &TNumEdit::OnExit);
    }
    QString inLocale(const char* text) const { return localised(text, GetParam().locale); }
    void enter() { w->edit->setFocus(Qt::TabFocusReason); }
    void leave() { w->other->setFocus(Qt::TabFocusReason); }
    // The empty check matters: an empty box has an empty selection too, and the plain comparison
    // would call that fully selected.
    bool wholeTextSelected() const {
        return !w->edit->text().isEmpty() && w->edit->selectedText() == w->edit->text();
    }

    std::unique_ptr<NumEditWindow> w;
    std::unique_ptr<QSignalSpy> entered;
    std::unique_ptr<QSignalSpy> exited;
};

TEST_P(NumEditFocus, EnteringRewritesFixedTextAndSelectsIt) {
    w->edit->setText(inLocale("1.234,5"));
    enter();
    // No test step sets the decimals, so this also pins the default of two: 1234,5 gains a zero
    // and loses its thousands separator.
    EXPECT_EQ(w->edit->text(), inLocale("1234,50"));
    EXPECT_TRUE(wholeTextSelected());
    EXPECT_EQ(entered->count(), 1);
}

TEST_P(NumEditFocus, EmptyBoxEntersAsZero) {
    enter();
    EXPECT_EQ(w->edit->text(), inLocale("0,00"));
    EXPECT_TRUE(wholeTextSelected());
}

TEST_P(NumEditFocus, LeavingKeepsTheTypedText) {
    enter();
    // Entry selected the whole text, so the digits replace it instead of being inserted into 0,00.
    QTest::keyClicks(w->edit, "12");
    leave();
    // Unlike entering, leaving does not pad the decimals: 12 must not become 12,00.
    EXPECT_EQ(w->edit->text(), QStringLiteral("12"));
    EXPECT_EQ(w->edit->Value(), 12.0L);
    EXPECT_EQ(exited->count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->other);
}

TEST_P(NumEditFocus, RangeCheckOnLeaving) {
    struct Case {
        const char* name;
        long double min;
        long double max;
        const char* text;
        bool passes;
    };
    // The range is off only when both bounds are zero. With 0 and 10 the zero minimum counts, so
    // -1 is refused; with 5 and 0 the zero maximum counts, so 6 is refused although it lies above
    // the minimum.
    const Case cases[] = {
        {"no range, negative", 0, 0, "-5", true},
        {"no range, large", 0, 0, "1.000.000", true},
        {"below", 1, 10, "0", false},
        {"above", 1, 10, "11", false},
        {"lower bound", 1, 10, "1", true},
        {"upper bound", 1, 10, "10", true},
        {"inside", 1, 10, "5,5", true},
        {"just above", 1, 10, "10,01", false},
        {"only a maximum refuses negatives", 0, 10, "-1", false},
        {"only a maximum", 0, 10, "3", true},
        {"only a minimum still caps at zero", 5, 0, "6", false},
    };
    int outOfRangeCalls = 0;
    QObject::connect(w->edit, &TNumEdit::OnOutOfRange, w->edit, [&](QObject* sender) {
        EXPECT_EQ(sender, w->edit);
        ++outOfRangeCalls;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->edit->SetMinValue(c.min);
        w->edit->SetMaxValue(c.max);
        enter();
        // Set after entering, because entering rewrites the text: 0 would become 0,00 and the
        // check that a refused text stays as typed would compare the wrong string.
        w->edit->setText(inLocale(c.text));
        // Reset right before the exit under test, so that entering and the clean-up of the
        // previous case do not count.
        outOfRangeCalls = 0;
        exited->clear();
        w->beeps->clear();

        leave();

        EXPECT_EQ(outOfRangeCalls, c.passes ? 0 : 1);
        EXPECT_EQ(w->beeps->count(), 0) << "a receiver replaces the beep";
        EXPECT_EQ(exited->count(), c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(QApplication::focusWidget(), w->other);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), w->edit);
            EXPECT_TRUE(w->edit->hasFocus());
            EXPECT_EQ(w->edit->text(), inLocale(c.text)) << "the typed text stays";
            EXPECT_TRUE(wholeTextSelected());
        }
        leave();  // out of the box for the next case, range or not
        // After a refused case the text is still out of range, so the leave above can be refused
        // as well. With both bounds at zero the check is off and the next leave gets out;
        // otherwise the following enter() would find the box focused already and would be no
        // entry.
        w->edit->SetMinValue(0);
        w->edit->SetMaxValue(0);
        leave();
    }
}

TEST_P(NumEditFocus, OutOfRangeWithoutReceiverBeeps) {
    w->edit->SetMinValue(1);
    w->edit->SetMaxValue(10);
    enter();
    w->edit->setText(QStringLiteral("11"));
    leave();
    EXPECT_EQ(w->beeps->count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->edit);
    EXPECT_TRUE(wholeTextSelected());
    // corrected, the focus may go
    QTest::keyClicks(w->edit, "9");
    // The refusal left 11 selected, so the 9 replaced it instead of making 119, and 9 lies within
    // 1 to 10.
    leave();
    EXPECT_EQ(QApplication::focusWidget(), w->other);
    // One exit for two attempts: a refused one must not emit OnExit.
    EXPECT_EQ(exited->count(), 1);
}

TEST_P(NumEditFocus, TabOutOfRangeStaysInTheBox) {
    w->edit->SetMinValue(1);
    w->edit->SetMaxValue(10);
    enter();
    QTest::keyClicks(w->edit, "0");
    // Sent to the window, not to the box, so Qt's own focus chain does the moving and the range
    // check has to hold against it.
    QTest::keyClick(w->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->edit);
    EXPECT_EQ(w->beeps->count(), 1);
    // typing goes on in the box
    QTest::keyClicks(w->edit, "4");
    // The refused 0 was selected again, so the 4 takes its place and does not give 04.
    EXPECT_EQ(w->edit->text(), QStringLiteral("4"));
}

TEST_P(NumEditFocus, ClickIntoUnfocusedBoxSelectsEverything) {
    w->edit->SetValue(1234.5L);
    ASSERT_FALSE(w->edit->hasFocus());
    const QPoint inside(w->edit->width() / 2, w->edit->height() / 2);
    // The press gives the focus, but in a plain QLineEdit it also places the caret, which would
    // drop the selection made on entry. The whole text must still be selected after the release.
    QTest::mouseClick(w->edit, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(w->edit->hasFocus());
    EXPECT_EQ(w->edit->text(), inLocale("1234,50"));
    EXPECT_TRUE(wholeTextSelected());
    // a second click, now focused, places the caret
    QTest::mouseClick(w->edit, Qt::LeftButton, {}, QPoint(w->edit->width() - 4, inside.y()));
    EXPECT_FALSE(w->edit->hasSelectedText());
}

TEST_P(NumEditFocus, WindowSwitchIsNotAFocusChange) {
    w->edit->SetMinValue(1);
    w->edit->SetMaxValue(10);
    enter();
    // Outside 1 to 10 on purpose: if the window switch ran the range check, it would show as a
    // beep.
    QTest::keyClicks(w->edit, "99");
    QWidget otherWindow;
    otherWindow.show();
    otherWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
    EXPECT_EQ(w->beeps->count(), 0) << "no range check when another window takes over";
    EXPECT_EQ(exited->count(), 0);

    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    EXPECT_EQ(QApplication::focusWidget(), w->edit);
    EXPECT_EQ(w->edit->text(), QStringLiteral("99")) << "the typed text is not rewritten";
    // Still the count from enter() above; coming back to the window must not add another.
    EXPECT_EQ(entered->count(), 1);
}

TEST_P(NumEditFocus, WindowShownAgainEntersAnew) {
    enter();
    QTest::keyClicks(w->edit, "7");
    w->window()->hide();
    QWidget main;
    main.show();
    main.activateWindow();
    // Waiting for the other window makes sure that the activation has really moved before the
    // first window is shown again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    w->window()->show();
    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    ASSERT_EQ(QApplication::focusWidget(), w->edit);
    // Hiding the window ends the stay in the box, which a mere window switch does not. Showing it
    // again is therefore a second entry, and the typed 7 is rewritten as 7,00.
    EXPECT_EQ(entered->count(), 2);
    EXPECT_EQ(w->edit->text(), inLocale("7,00"));
    EXPECT_TRUE(wholeTextSelected());
}

TEST_P(NumEditFocus, SettersSelectTheTextWhenFocused) {
    enter();
    // Placing the caret drops the selection made on entry. It is repeated before the later setters
    // too, so that each check proves the setter itself selected the text.
    w->edit->setCursorPosition(0);
    w->edit->SetValue(3.0L);
    EXPECT_TRUE(wholeTextSelected());
    w->edit->setCursorPosition(0);
    w->edit->SetDecimals(1);
    EXPECT_EQ(w->edit->text(), inLocale("3,0"));
    EXPECT_TRUE(wholeTextSelected());
    w->edit->setCursorPosition(0);
    w->edit->SetAlignment(TNumEdit::taCenter);
    EXPECT_TRUE(wholeTextSelected());
    // The mask leaves out the vertical flags, which the alignment value may carry as well.
    EXPECT_EQ(w->edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    w->edit->SetAlignment(TNumEdit::taLeftJustify);
    EXPECT_EQ(w->edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditFocus, testing::ValuesIn(bothLocales()), localeName);

}  // namespace
}  // namespace desossa::test

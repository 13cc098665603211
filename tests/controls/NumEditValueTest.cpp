/*
 * Checks how a numeric edit turns its text into a value and a value back into text, running each
 * test once per locale from bothLocales(). Expected texts are written once, with a comma for
 * decimals and dots for thousands, and inLocale() converts them to the separators of the locale
 * under test. SetUp gives each fresh control its name and locale before the test body runs.
 */
#include "NumEditFixture.h"

namespace desossa::test {
namespace {

class NumEditValue : public testing::TestWithParam<LocaleParam> {
protected:
    // The name matters because text equal to it reads as zero; "NumEdit1" matches none of the
    // texts used by the other tests.
    void SetUp() override {
        edit.setObjectName(QStringLiteral("NumEdit1"));
        edit.setLocale(GetParam().locale);
    }
    QString inLocale(const char* text) const { return localised(text, GetParam().locale); }

    TNumEdit edit;
};

TEST_P(NumEditValue, StartsEmptyWithDefaults) {
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(edit.Value(), 0.0L);
    EXPECT_EQ(edit.Decimals(), 2);
    EXPECT_EQ(edit.Alignment(), TNumEdit::taRightJustify);
    EXPECT_TRUE(edit.ShowSeparator());
    EXPECT_EQ(edit.MinValue(), 0.0L);
    EXPECT_EQ(edit.MaxValue(), 0.0L);
    EXPECT_EQ(edit.displayText(), inLocale("0,00"));
}

TEST_P(NumEditValue, ReadsTheText) {
    struct Case {
        const char* text;
        long double value;
    };
    // Digits and the first decimal separator count, other characters are skipped, and a minus
    // counts only in front: "12-3" reads as 123, and "1,2,3" loses its second comma and reads as
    // 1.23.
    const Case cases[] = {
        {"", 0.0L},       {"1.234,5", 1234.5L}, {"12-3", 123.0L},         {"-", 0.0L},
        {"1,2,3", 1.23L}, {"-0,00", 0.0L},      {"-1.234,56", -1234.56L}, {"x9y", 9.0L},
        {",75", 0.75L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.setText(inLocale(c.text));
        EXPECT_EQ(edit.Value(), c.value);
    }
}

TEST_P(NumEditValue, ItsOwnNameReadsAsZero) {
    edit.setObjectName(QStringLiteral("9"));
    edit.setText(QStringLiteral("9"));
    EXPECT_EQ(edit.Value(), 0.0L);
}

TEST_P(NumEditValue, WritingRoundsToDecimals) {
    struct Case {
        long double value;
        quint8 decimals;
        const char* text;
        long double readBack;
    };
    // Ties go away from zero, so 1.235 becomes 1,24 and -1.235 becomes -1,24. A value that rounds
    // to nothing loses its sign: -0.004 is written 0,00. Reading back gives the rounded number,
    // not the one passed in.
    const Case cases[] = {
        {1.234L, 2, "1,23", 1.23L},        {1.235L, 2, "1,24", 1.24L},
        {-1.235L, 2, "-1,24", -1.24L},     {1234567.5L, 0, "1234568", 1234568.0L},
        {0.004L, 2, "0,00", 0.0L},         {-0.004L, 2, "0,00", 0.0L},
        {1234.5L, 3, "1234,500", 1234.5L}, {7.0L, 0, "7", 7.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // SetValue rounds with the decimals in force, so they are set first.
        edit.SetDecimals(c.decimals);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), inLocale(c.text));
        EXPECT_EQ(edit.Value(), c.readBack);
    }
}

TEST_P(NumEditValue, DecimalsReformatTheText) {
    edit.setText(inLocale("1.234,567"));
    // Each change rounds what the text holds at that moment, so lost digits stay lost: 1234,567
    // becomes 1234,6, then 1235, and three decimals bring back only zeros.
    edit.SetDecimals(1);
    EXPECT_EQ(edit.text(), inLocale("1234,6"));
    edit.SetDecimals(0);
    EXPECT_EQ(edit.text(), inLocale("1235"));
    edit.SetDecimals(3);
    EXPECT_EQ(edit.text(), inLocale("1235,000"));
}

TEST_P(NumEditValue, DisplayFollowsShowSeparator) {
    edit.SetValue(1234567.891L);
    EXPECT_EQ(edit.displayText(), inLocale("1.234.567,89"));
    edit.SetShowSeparator(false);
    EXPECT_EQ(edit.displayText(), inLocale("1234567,89"));
    // the text being edited is never grouped
    EXPECT_EQ(edit.text(), inLocale("1234567,89"));
}

TEST_P(NumEditValue, LocaleChangeRereadsSeparators) {
    edit.SetValue(1.5L);
    const QString before = edit.text();
    // New separators apply to formatting from here on, but text already in the control is not
    // rewritten.
    edit.setLocale(QLocale::c());
    EXPECT_EQ(edit.fixedText(1.5L), QStringLiteral("1.50"));
    EXPECT_EQ(edit.text(), before) << "the text itself is left alone";
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditValue, testing::ValuesIn(bothLocales()), localeName);

}  // namespace
}  // namespace desossa::test

/*
 * Pins down both conversions between long double and number text. formatFixed runs one table
 * through two opposite pairs of separators, so each row checks the rounding and also that the
 * marks come from the argument. parseNumberText goes the other way and needs only the decimal
 * separator, because thousands marks are dropped with the other stray characters. Non-finite
 * values and digit runs beyond the range of the type have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/NumberText.h"

namespace desossa {
namespace {

// The decimal mark comes first, then the thousands mark; swapping them would exchange the two
// expected columns.
const NumberSeparators kComma{QLatin1Char(','), QLatin1Char('.')};
const NumberSeparators kDot{QLatin1Char('.'), QLatin1Char(',')};

struct FormatCase {
    long double value;
    int decimals;
    bool grouped;
    const char* comma;  // expected with ',' decimal / '.' thousands
    const char* dot;    // expected with '.' decimal / ',' thousands
};

class FormatFixedTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, WritesLocaleText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, kComma, c.grouped), QString::fromUtf8(c.comma));
    EXPECT_EQ(formatFixed(c.value, c.decimals, kDot, c.grouped), QString::fromUtf8(c.dot));
}

// A long double cannot hold 1.005 exactly, so rounding the binary value could go either way; the
// table demands 1,01. The 20-digit row shows that 18 significant digits are kept:
// 12345678901234567890 ends in 7900. In exponent form neither the decimals nor the grouping apply,
// so 1.5e20 with two decimals is 1,5E+20.
INSTANTIATE_TEST_SUITE_P(
    NumberText, FormatFixedTest,
    testing::Values(
        FormatCase{0.0L, 2, false, "0,00", "0.00"}, FormatCase{0.0L, 0, false, "0", "0"},
        FormatCase{1234567.891L, 2, false, "1234567,89", "1234567.89"},
        FormatCase{1234567.891L, 2, true, "1.234.567,89", "1,234,567.89"},
        FormatCase{-1234.5L, 2, true, "-1.234,50", "-1,234.50"},
        FormatCase{999.0L, 0, true, "999", "999"}, FormatCase{1000.0L, 0, true, "1.000", "1,000"},
        FormatCase{123456.0L, 1, true, "123.456,0", "123,456.0"},
        // half away from zero on the decimal digits
        FormatCase{1.005L, 2, false, "1,01", "1.01"}, FormatCase{2.5L, 0, false, "3", "3"},
        FormatCase{-2.5L, 0, false, "-3", "-3"}, FormatCase{0.5L, 0, false, "1", "1"},
        FormatCase{0.4L, 0, false, "0", "0"}, FormatCase{0.005L, 2, false, "0,01", "0.01"},
        // carry through every digit, and a new digit in front
        FormatCase{999.995L, 2, true, "1.000,00", "1,000.00"},
        FormatCase{9.96L, 1, false, "10,0", "10.0"},
        // what rounds to zero carries no sign
        FormatCase{-0.004L, 2, false, "0,00", "0.00"}, FormatCase{-0.0L, 2, false, "0,00", "0.00"},
        FormatCase{0.001L, 3, false, "0,001", "0.001"},
        FormatCase{123.456L, 5, false, "123,45600", "123.45600"},
        FormatCase{1e-30L, 2, false, "0,00", "0.00"},
        // 20 integer digits stay fixed, 21 go to exponent form
        FormatCase{12345678901234567890.0L, 0, false, "12345678901234567900",
                   "12345678901234567900"},
        FormatCase{1.5e20L, 2, true, "1,5E+20", "1.5E+20"},
        FormatCase{-1e25L, 2, false, "-1E+25", "-1E+25"}));

// Decimals, separators and grouping have no effect on these texts; infinity keeps its sign.
TEST(NumberText, NonFiniteValuesHaveAText) {
    EXPECT_EQ(formatFixed(std::numeric_limits<long double>::quiet_NaN(), 2, kComma, true),
              QStringLiteral("NAN"));
    EXPECT_EQ(formatFixed(std::numeric_limits<long double>::infinity(), 2, kComma, true),
              QStringLiteral("INF"));
    EXPECT_EQ(formatFixed(-std::numeric_limits<long double>::infinity(), 2, kComma, true),
              QStringLiteral("-INF"));
}

struct ParseCase {
    const char* text;
    QChar separator;
    long double expected;
};

class ParseNumberTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTextTest, KeepsDigitsAndFirstSeparator) {
    const ParseCase& c = GetParam();
    const long double value = parseNumberText(QString::fromUtf8(c.text), c.separator);
    // The comparison is exact, so parsing has to give the same long double as the literal.
    EXPECT_EQ(value, c.expected);
    // Negative zero compares equal to zero, so the check above would let it pass; the sign bit
    // tells them apart. The rows "-" and "-0,00" need this.
    EXPECT_FALSE(std::signbit(value) && value == 0) << "negative zero";
}

// A minus counts only before the first digit: "- 7" gives -7 but "7-" gives 7. The letter E is
// dropped like other letters, so "1E+20" reads as 120 and exponent text from formatFixed does not
// read back as the same number.
INSTANTIATE_TEST_SUITE_P(
    NumberText, ParseNumberTextTest,
    testing::Values(
        ParseCase{"", QLatin1Char(','), 0.0L}, ParseCase{"1.234,5", QLatin1Char(','), 1234.5L},
        ParseCase{"1,234.5", QLatin1Char('.'), 1234.5L},
        ParseCase{"12-3", QLatin1Char(','), 123.0L}, ParseCase{"-", QLatin1Char(','), 0.0L},
        ParseCase{"1,2,3", QLatin1Char(','), 1.23L}, ParseCase{"1.2.3", QLatin1Char('.'), 1.23L},
        ParseCase{"-0,00", QLatin1Char(','), 0.0L}, ParseCase{"-12,5", QLatin1Char(','), -12.5L},
        ParseCase{"- 7", QLatin1Char(','), -7.0L}, ParseCase{"7-", QLatin1Char(','), 7.0L},
        ParseCase{"abc", QLatin1Char(','), 0.0L}, ParseCase{",5", QLatin1Char(','), 0.5L},
        ParseCase{"5,", QLatin1Char(','), 5.0L}, ParseCase{"1E+20", QLatin1Char(','), 120.0L}));

TEST(NumberText, HugeDigitRunsDoNotWrapToZero) {
    // 6000 nines exceed the largest value of the common long double formats, which is near 1e4932
    // at most, so the result has to be infinity.
    const QString huge = QString(6000, QLatin1Char('9'));
    EXPECT_TRUE(std::isinf(parseNumberText(huge, QLatin1Char(','))));
    // This is 1e-6001, too small for those formats, and it has to underflow to zero.
    const QString tiny =
        QStringLiteral("0,") + QString(6000, QLatin1Char('0')) + QStringLiteral("1");
    EXPECT_EQ(parseNumberText(tiny, QLatin1Char(',')), 0.0L);
}

}  // namespace
}  // namespace desossa

/*
 * Checks the text DisplayFormat makes from a pattern, a locale and a QVariant. The larger tests
 * hold tables of pattern, value and expected text and build a new formatter for each row. The
 * others change one thing at a time: the locale, or numbers too large for a 64-bit integer.
 */
#include "engine/core/Currency.h"
#include "engine/report/DisplayFormat.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using desossa::report::DisplayFormat;

namespace {

struct FormatCase {
    const char* pattern;
    QVariant value;
    const char* expected;
};

}  // namespace

TEST(ReportDisplayFormat, BrazilianSeparators) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // A third section of a pattern serves zero. Null values print as empty text, and a string that
    // is no number passes through unchanged. Under a date pattern a plain number counts days from
    // 30 December 1899, so 45323 is 01/02/2024, and mm after hh means minutes. An empty pattern
    // picks a default form by the value's type.
    const FormatCase cases[] = {
        {"#,0;-#,0", 0, "0"},
        {"#,0;-#,0", 7, "7"},
        {"#,0;-#,0", 1234, "1.234"},
        {"#,0;-#,0", -1234, "-1.234"},
        {"#,0;-#,0", 1234567890LL, "1.234.567.890"},
        {"#,0;-#,0", 999.5, "1.000"},
        {"#,0;-#,0", -0.4, "0"},
        {"#,0;-#,0", QString("42"), "42"},
        {"#,0.000;-#,0.000", 1234.5678, "1.234,568"},
        {"#,0.000;-#,0.000", -1234.5, "-1.234,500"},
        {"#,0.000;-#,0.000", 0.0, "0,000"},
        {"#,0.000;-#,0.000", 0.0005, "0,001"},
        {"#,0.000;-#,0.000", -0.0004, "0,000"},
        {"#,0.000;-#,0.000", 12.0, "12,000"},
        {"#,0.000;-#,0.000", QVariant::fromValue(desossa::Currency{123456789}), "12.345,679"},
        {"0.00", 3.14159, "3,14"},
        {"0.##", 2.5, "2,5"},
        {"#,0.00 'kg'", 1500.0, "1.500,00 kg"},
        {"#,0;(#,0);zero", -5, "(5)"},
        {"#,0;(#,0);'zero'", 0, "zero"},
        {"#,0;-#,0", QVariant(), ""},
        {"#,0;-#,0", QString("abc"), "abc"},
        {"dd/mm/yyyy", QDate(2024, 2, 1), "01/02/2024"},
        {"dd/mm/yyyy", QDateTime(QDate(2024, 12, 31), QTime(23, 59)), "31/12/2024"},
        {"dd/mm/yyyy hh:nn", QDateTime(QDate(2024, 2, 1), QTime(8, 5)), "01/02/2024 08:05"},
        {"hh:mm", QDateTime(QDate(2024, 2, 1), QTime(8, 5)), "08:05"},
        {"dd/mm/yyyy", 45323.0, "01/02/2024"},
        {"dd/mm/yyyy", QVariant(QMetaType(QMetaType::QDate)), ""},
        {"", 1234567, "1234567"},
        {"", 1234.5, "1234,5"},
        {"", QDate(2024, 2, 1), "01/02/2024"},
        {"", QDateTime(QDate(2024, 2, 1), QTime(10, 30, 5)), "01/02/2024 10:30:05"},
        {"", QString("Traseiro"), "Traseiro"},
        {"", QVariant::fromValue(desossa::Currency{15000}), "1,5"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.value.toString().toStdString());
        EXPECT_EQ(DisplayFormat(QString::fromUtf8(c.pattern), br).format(c.value).toStdString(),
                  c.expected);
    }
}

// The comma and point in a pattern mark the places for grouping and decimals; the locale supplies
// the characters. The same pattern gives -1.234,500 in the Brazilian table and -1,234.500 here.
TEST(ReportDisplayFormat, SeparatorsFollowTheLocale) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DisplayFormat("#,0.000;-#,0.000", us).format(-1234.5), "-1,234.500");
    EXPECT_EQ(DisplayFormat("#,0;-#,0", us).format(1234567), "1,234,567");
    EXPECT_EQ(DisplayFormat("", us).format(0.25), "0.25");
}

// 1e20 and -2.5e19 lie outside the signed 64-bit range of about 9.2e18, so they must print without
// passing through such an integer. Optional decimals vanish together with their separator, and
// infinity prints as inf.
TEST(ReportDisplayFormat, HugeNumbersStillPrint) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(DisplayFormat("#,0;-#,0", br).format(1e20), "100.000.000.000.000.000.000");
    EXPECT_EQ(DisplayFormat("0.000", br).format(1e20), "100000000000000000000,000");
    EXPECT_EQ(DisplayFormat("0.###", br).format(-2.5e19), "-25000000000000000000");
    EXPECT_EQ(DisplayFormat("#,0;-#,0", br).format(std::numeric_limits<double>::infinity()), "inf");
}

// Required digits beyond what a 64-bit integer holds pad with zeros, grouped or not.
TEST(ReportDisplayFormat, ManyRequiredIntegerDigits) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString zeros52(52, u'0');
    const QString grouped52 = QStringLiteral("#,") + zeros52;
    // 52 digits, grouped in threes from the right: one group of one, then 17 of three.
    QString grouped = QStringLiteral("0");
    for (int i = 0; i < 17; ++i) grouped += QStringLiteral(".000");
    struct Case {
        QString pattern;
        QVariant value;
        QString expected;
    };
    // Padding fills what the number leaves free: 7 takes one of 52 places and leaves 51 zeros,
    // 1e20 has 21 digits and leaves 31. A minus goes before the padding. In the grouped row,
    // chopped(7) removes the last 000.000 to make room for 001.234.
    const Case cases[] = {
        {zeros52, 0, zeros52},
        {zeros52, 7, QString(51, u'0') + u'7'},
        {zeros52 + QStringLiteral("1225164403>snf05 "), 0,
         zeros52 + QStringLiteral("1225164403>snf05 ")},
        {zeros52 + QStringLiteral(".00"), -12.5,
         u'-' + QString(50, u'0') + QStringLiteral("12,50")},
        {zeros52, 1e20, QString(31, u'0') + QStringLiteral("100000000000000000000")},
        {grouped52, 0, grouped},
        {grouped52, 1234, grouped.chopped(7) + QStringLiteral("001.234")},
        {QString(41, u'0') + QStringLiteral(".0"), 0.5, QString(41, u'0') + QStringLiteral(",5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString() + " / " + c.value.toString().toStdString());
        EXPECT_EQ(DisplayFormat(c.pattern, br).format(c.value), c.expected);
    }
}

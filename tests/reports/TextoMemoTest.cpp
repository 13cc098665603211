/*
 * Checks the three helpers that turn memo text into values: linhasDoMemo splits it into lines,
 * apara trims a line and paraInteiro converts one to a 32-bit integer. They differ in what they
 * forgive, so a caller that wants stray blanks ignored has to trim before converting.
 */
#include "engine/core/ModuleError.h"
#include "reports/TextoMemo.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

// Leading spaces, a sign and leading zeros are accepted. The lowest value is written as
// -2147483647 - 1 because the literal 2147483648 does not fit an int.
TEST(ParaInteiro, AcceptsWhatTheStandardConversionAccepts) {
    const std::pair<const char*, int> casos[] = {
        {"0", 0},
        {"123", 123},
        {"  42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [texto, valor] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(paraInteiro(QString::fromLatin1(texto)), valor);
    }
}

// Blanks are forgiven only in front and only as spaces: "  42" converts, while "12 " and a tab
// before 5 do not. The message quotes the text untrimmed.
TEST(ParaInteiro, RefusesOtherTextWithTheLineAsTyped) {
    const char* casos[] = {"12 ", "1a",  "a1",  "",           " ",           "-",
                           "+",   "1.5", "1,5", "2147483648", "-2147483649", "99999999999999999999",
                           "1 2", "\t5"};
    for (const char* texto : casos) {
        SCOPED_TRACE(texto);
        try {
            paraInteiro(QString::fromLatin1(texto));
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value")
                                       .arg(QString::fromLatin1(texto)));
        }
    }
}

TEST(LinhasDoMemo, SplitsOnEveryKindOfLineBreak) {
    EXPECT_EQ(linhasDoMemo(QStringLiteral("1\r\n2\n3\r4")), QStringList({"1", "2", "3", "4"}));
    // An empty line in the middle is kept, but the final break opens no further line: three lines,
    // not four.
    EXPECT_EQ(linhasDoMemo(QStringLiteral("1\n\n2\n")), QStringList({"1", "", "2"}));
    EXPECT_TRUE(linhasDoMemo(QString()).isEmpty());
}

TEST(Apara, TrimsBlanksAndControlCharacters) {
    EXPECT_EQ(apara(QStringLiteral(" \t0\r\n ")), QStringLiteral("0"));
    // Only the ends are trimmed; the blank between the letters stays.
    EXPECT_EQ(apara(QStringLiteral(" a b ")), QStringLiteral("a b"));
    EXPECT_TRUE(apara(QStringLiteral("\n \n")).isEmpty());
    // A paste from a spreadsheet brings no-break spaces.
    EXPECT_EQ(apara(QStringLiteral("\u00a0MI\u00a0\t")), QStringLiteral("MI"));
}

}  // namespace
}  // namespace desossa

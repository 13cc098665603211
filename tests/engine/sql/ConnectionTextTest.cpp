#include "engine/sql/ConnectionText.h"

#include <gtest/gtest.h>

using namespace desossa;

TEST(ConnectionText, FollowsTheLineAndNameRules) {
    struct Case {
        const char* what;
        QString text;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("SERVER NAME=db\r\nUSER NAME=u\r\n"), "SERVER NAME", "db"},
        {"name in lower case", QStringLiteral("server name=db"), "SERVER NAME", "db"},
        {"asked in mixed case", QStringLiteral("USER NAME=u"), "User Name", "u"},
        {"blanks around =", QStringLiteral("SERVER NAME = db"), "SERVER NAME", ""},
        {"blanks kept in the value", QStringLiteral("PASSWORD= a b "), "PASSWORD", " a b "},
        {"= inside the value", QStringLiteral("PASSWORD=a=b=="), "PASSWORD", "a=b=="},
        {"first line wins", QStringLiteral("USER NAME=first\r\nuser name=second"), "USER NAME",
         "first"},
        {"lone CR", QStringLiteral("SERVER NAME=db\rUSER NAME=u\rPASSWORD=p"), "USER NAME", "u"},
        {"lone LF", QStringLiteral("SERVER NAME=db\nUSER NAME=u\nPASSWORD=p"), "PASSWORD", "p"},
        {"CR LF leaves no CR", QStringLiteral("SERVER NAME=db\r\nUSER NAME=u"), "SERVER NAME",
         "db"},
        {"absent", QStringLiteral("SERVER NAME=db"), "DEFAULT COMPANY", ""},
        {"line without =", QStringLiteral("DEFAULT COMPANY\r\nDEFAULT COMPANY=3"),
         "DEFAULT COMPANY", "3"},
        {"empty value counts as present", QStringLiteral("DEFAULT COMPANY=\r\nDEFAULT COMPANY=3"),
         "DEFAULT COMPANY", ""},
        {"empty text", QString(), "SERVER NAME", ""},
        {"other names ignored", QStringLiteral("FOO=1\r\nSERVER NAMES=x\r\nSERVER NAME=db"),
         "SERVER NAME", "db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(connectionTextValue(c.text, QString::fromLatin1(c.name)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ConnectionText, ReadsAnsiTextAndNull) {
    EXPECT_EQ(connectionTextFromAnsi(nullptr), QString());
    EXPECT_EQ(connectionTextFromAnsi("PASSWORD=a\xe7\xe3o"), QStringLiteral("PASSWORD=ação"));
    // Windows-1252, not Latin-1: its 0x80..0x9F are printable (euro, quotes, dashes).
    EXPECT_EQ(connectionTextFromAnsi("PASSWORD=\x80\x96\x9c\x81"),
              QStringLiteral("PASSWORD=€–œ\u0081"));
    const ConnectionParameters p = parseConnectionText(connectionTextFromAnsi(
        "SERVER NAME=s\r\nUSER NAME=u\r\nPASSWORD=p=q\r\nDEFAULT COMPANY= 12"));
    EXPECT_EQ(p.serverName, QStringLiteral("s"));
    EXPECT_EQ(p.userName, QStringLiteral("u"));
    EXPECT_EQ(p.password, QStringLiteral("p=q"));
    EXPECT_EQ(p.defaultCompany, QStringLiteral(" 12"));
}

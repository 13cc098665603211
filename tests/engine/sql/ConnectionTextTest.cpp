/*
 * Checks how a connection text, made of NAME=value lines, is decoded, searched, judged and put on
 * a connection. connectionTextFromAnsi() turns 8-bit text into a QString, from which
 * connectionTextValue() looks up one name and parseConnectionText() fills the parameters together.
 * connectionTextProblem() returns a sentence for a text that cannot work, and
 * applyConnectionText() throws that same sentence as a ModuleError. Nothing here opens a
 * connection, so no server is needed.
 */
#include "engine/sql/ConnectionText.h"

#include "engine/core/ModuleError.h"
#include "engine/sql/DbConnection.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace desossa;

// The name is what stands before the first '=', compared without regard to case but with its
// blanks: "SERVER NAME = db" holds the name "SERVER NAME " and is not found. Splitting at the
// first '=' alone keeps "a=b==" whole. The first line with the name ends the search even if its
// value is empty, while a line without '=' is passed over.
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
        // A null and an empty QString compare equal, so an absent name and an empty value look the
        // same here.
        EXPECT_EQ(connectionTextValue(c.text, QString::fromLatin1(c.name)),
                  QString::fromUtf8(c.expected));
    }
}

// 0x81 has no character in Windows-1252 and must come through as U+0081, neither dropped nor
// replaced.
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

// A text that cannot be right says what is wrong with it, before any driver is looked for.
TEST(ConnectionText, SaysWhatIsWrongWithATextThatCannotBeRight) {
    QByteArray lixo(4096, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gerador(7);
    // The upper bound is exclusive, giving 1 to 255: a zero byte would end the text early, since
    // connectionTextFromAnsi() gets a bare pointer without a length.
    for (char& c : lixo) c = char(gerador.bounded(1, 256));
    const QString vazio = QStringLiteral("O texto de conexão está vazio");
    const QString naoE = QStringLiteral("O texto recebido não é um texto de conexão");
    const QString falta = QStringLiteral("Falta a linha SERVER NAME");
    const QString semValor = QStringLiteral("A linha SERVER NAME do texto de conexão está vazia");
    struct Case {
        const char* what;
        QString text;
        QString expected;  // the start of the sentence; empty: nothing wrong seen
    };
    // The faults are told apart in steps: blank text, no known name, known names without SERVER
    // NAME, SERVER NAME without a value. With blanks around '=', USER NAME is still recognised, so
    // the answer is the missing line.
    const Case cases[] = {
        {"null", connectionTextFromAnsi(nullptr), vazio},
        {"empty", QString(), vazio},
        {"blank lines", QStringLiteral("\r\n \n\r"), vazio},
        {"4 KB of random bytes", connectionTextFromAnsi(lixo.constData()), naoE},
        {"a URI alone", QStringLiteral("postgresql:///zenta"), naoE},
        {"other names only", QStringLiteral("HOST=a\r\nDB=b"), naoE},
        {"no server line", QStringLiteral("USER NAME=u\r\nPASSWORD=p"), falta},
        {"blanks around =", QStringLiteral("SERVER NAME = db\r\nUSER NAME=u"), falta},
        {"empty server", QStringLiteral("SERVER NAME=\r\nUSER NAME=u"), semValor},
        {"first server line wins", QStringLiteral("SERVER NAME=\r\nSERVER NAME=db"), semValor},
        {"good", QStringLiteral("SERVER NAME=db\r\nUSER NAME=u\r\nPASSWORD=p"), QString()},
        {"server only", QStringLiteral("server name=PRODUCAO"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = connectionTextProblem(c.text);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(problem, QString());
        } else {
            EXPECT_TRUE(problem.startsWith(c.expected)) << problem.toStdString();
        }
        // A new connection for each row, so that a server name left from the row before cannot
        // satisfy the last check.
        DbConnection connection(QStringLiteral("ConnectionTextTest"));
        try {
            applyConnectionText(connection, c.text);
            EXPECT_TRUE(c.expected.isEmpty());
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), problem);
        }
        // The parameters are set all the same, as the text gives them.
        EXPECT_EQ(connection.serverName(), parseConnectionText(c.text).serverName);
    }
}

#include "engine/sql/SqlErrors.h"

#include <gtest/gtest.h>
#include <QSqlError>

namespace desossa {
namespace {

TEST(SqlErrors, TheServersMessageWithoutQtsCodeLine) {
    struct Caso {
        const char* texto;
        const char* codigo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"ERROR:  relation \"x\" does not exist\n(42P01)", "42P01",
         "ERROR:  relation \"x\" does not exist"},
        // A lost connection sends no code: Qt still adds its empty brackets.
        {"server closed the connection unexpectedly\n()", "",
         "server closed the connection unexpectedly"},
        {"no code at all", "", "no code at all"},
        // Brackets that are the message's own stay.
        {"valor (a)", "", "valor (a)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QSqlError erro(QStringLiteral("driver"), QString::fromUtf8(c.texto),
                             QSqlError::StatementError, QString::fromUtf8(c.codigo));
        EXPECT_EQ(serverMessage(erro), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(toModuleError(erro).sqlState(), QString::fromUtf8(c.codigo));
    }
}

}  // namespace
}  // namespace desossa

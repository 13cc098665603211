#include "engine/core/ModuleError.h"
#include "engine/sql/ServerName.h"

#include <gtest/gtest.h>

using namespace desossa;

TEST(ServerName, ReadsPostgreSqlUrisAndOracleIdentifiers) {
    struct Case {
        const char* text;
        SqlDialect dialect;
        const char* driver;
        const char* host;
        int port;
        const char* database;
    };
    // A port of -1 stands for none given. Oracle names keep host and port inside `database`, and a
    // dbname option in a URI wins over the path: /x?dbname=other gives "other".
    const Case cases[] = {
        {"postgresql:///zenta?host=/tmp/pg%20dir/socket&port=5433", SqlDialect::PostgreSql, "QPSQL",
         "/tmp/pg dir/socket", 5433, "zenta"},
        {"postgresql://db.example.com:6000/zenta", SqlDialect::PostgreSql, "QPSQL",
         "db.example.com", 6000, "zenta"},
        {"PostgreSQL://localhost/my%2Fdb", SqlDialect::PostgreSql, "QPSQL", "localhost", -1,
         "my/db"},
        {"postgresql://h/x?dbname=other", SqlDialect::PostgreSql, "QPSQL", "h", -1, "other"},
        {"PRODUCAO", SqlDialect::Oracle, "QOCI", "", -1, "PRODUCAO"},
        {"//oraserver:1521/ORCL", SqlDialect::Oracle, "QOCI", "", -1, "//oraserver:1521/ORCL"},
        {"", SqlDialect::Oracle, "QOCI", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServerName s = parseServerName(QString::fromUtf8(c.text));
        EXPECT_EQ(s.dialect, c.dialect);
        EXPECT_EQ(dialectOf(QString::fromUtf8(c.text)), c.dialect);
        EXPECT_EQ(s.driver, QString::fromUtf8(c.driver));
        EXPECT_EQ(s.host, QString::fromUtf8(c.host));
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.database, QString::fromUtf8(c.database));
    }
}

TEST(ServerName, PostgreSqlOptionsAndTimeout) {
    // Without options a connect_timeout of 10 is supplied; a value in the URI replaces it. Options
    // are joined with semicolons.
    EXPECT_EQ(parseServerName(QStringLiteral("postgresql://h/d")).connectOptions,
              QStringLiteral("connect_timeout=10"));
    EXPECT_EQ(parseServerName(QStringLiteral("postgresql://h/d?connect_timeout=3&sslmode=require"))
                  .connectOptions,
              QStringLiteral("connect_timeout=3;sslmode=require"));
}

TEST(ServerName, RefusesMalformedUris) {
    // The value "a;b" must be refused because a semicolon separates connect options, so "b" would
    // become an option of its own. Ports fail both as non-numbers and above 65535.
    for (const char* text :
         {"postgresql:///zenta?port=abc", "postgresql:///zenta?port=70000",
          "postgresql:///zenta?bogus=1", "postgresql:///zenta?sslmode=a;b", "postgresql://host/",
          "postgresql://h:99999999/d", "postgres:///zenta?host=/tmp", "POSTGRES://h/d"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseServerName(QString::fromUtf8(text)), ModuleError);
    }
    try {
        parseServerName(QStringLiteral("postgres://h/zenta"));
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("SERVER NAME inválido (um endereço PostgreSQL começa "
                                              "com \"postgresql://\", não com \"postgres://\")"));
    }
}

/*
 * Exercises the session set-up that runs when the library's connection opens, against a real
 * scratch database. The fixture fills in the connection, sets the company parameter and opens it;
 * the tests then ask the server what the session holds. The role password is looked up in the
 * environment or a settings file, so the failure tests override those variables for one scope and
 * expect a ModuleError. The last two tests check text helpers and need no database.
 */
#include "EnvOverride.h"
#include "data/U_Global_Library.h"
#include "engine/core/ModuleError.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace desossa;
using desossa::test::EnvOverride;

namespace {

// Returns the first column of the first row; a query that gives no row marks the test as failed.
QVariant ask(DbConnection& c, const QString& sql) {
    DbQuery q(c);
    q.setSql(sql);
    q.exec();
    EXPECT_TRUE(q.next());
    return q.value(0);
}

class GlobalLibraryTest : public ::testing::Test {
protected:
    // The company parameter has to be set before open(), because the set-up that runs on opening
    // takes the session's company from it. A second call on the same library starts a new session.
    void connect(const QString& defaultCompany) {
        DbConnection& c = library.DBXConnection;
        applyConnectionText(c, db.connectionText());
        c.setParam(QStringLiteral("DEFAULT COMPANY"), defaultCompany);
        c.open();
    }
    double company() {
        return ask(library.DBXConnection, QStringLiteral("SELECT pkg_zenta.get_empresa()"))
            .toDouble();
    }
    bool roleEnabled() {
        return ask(library.DBXConnection,
                   QStringLiteral("SELECT zenta.papel_zenta_user_habilitado()"))
            .toBool();
    }

    // Members are destroyed in reverse order, so the library and its connection go before the
    // database they use.
    test::ScratchDatabase db{QStringLiteral("global_library")};
    TGlobal_Library library;
};

}  // namespace

TEST_F(GlobalLibraryTest, IsCreatedClosedWithItsNames) {
    EXPECT_EQ(library.objectName(), QStringLiteral("Global_Library"));
    EXPECT_EQ(library.DBXConnection.connectionName(), QStringLiteral("OracleConnection"));
    EXPECT_FALSE(library.DBXConnection.isOpen());
}

TEST_F(GlobalLibraryTest, SessionSetUpEnablesTheRoleDatesAndCompany) {
    // Text that is not a number gives company 0 instead of stopping the connection, while
    // fractions and negative numbers pass through.
    const std::pair<const char*, double> cases[] = {
        {"12", 12}, {"", 0}, {"abc", 0}, {"12.5", 12.5}, {"-3", -3}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        connect(QString::fromUtf8(text));
        EXPECT_TRUE(roleEnabled());
        EXPECT_DOUBLE_EQ(company(), expected);
        // The national-language settings read dd/mm/yyyy.
        EXPECT_TRUE(ask(library.DBXConnection,
                        QStringLiteral("SELECT CAST('01/02/2024' AS date) = DATE '2024-02-01'"))
                        .toBool());
    }
}

TEST_F(GlobalLibraryTest, SetEmpresaLastsUntilTheNextConnection) {
    connect(QStringLiteral("12"));
    // The company lives in the session: 7 and then 2.5 replace 12, and the next connection brings
    // 12 back from the parameter, which SetEmpresa leaves alone.
    library.SetEmpresa(7);
    EXPECT_DOUBLE_EQ(company(), 7);
    library.SetEmpresa(2.5);
    EXPECT_DOUBLE_EQ(company(), 2.5);
    connect(QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(company(), 12);
    EXPECT_EQ(library.DBXConnection.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("12"));
}

TEST_F(GlobalLibraryTest, WrongRolePasswordReachesTheCallerAndLeavesTheConnectionOpen) {
    // Unique per run, so that the server log check below sees only this attempt.
    const QByteArray wrong = "WRONG" + QByteArray::number(QCoreApplication::applicationPid()) +
                             "X" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    EnvOverride password("DESOSSA_ROLE_PASSWORD", wrong);
    try {
        connect(QStringLiteral("12"));
        FAIL() << "connected";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("senha do papel ZENTA_USER inválida")))
            << e.what();
        EXPECT_FALSE(e.message().contains(QString::fromLatin1(wrong)));
        // 28P01 is PostgreSQL's code for an invalid password.
        EXPECT_EQ(e.sqlState(), QStringLiteral("28P01"));
    }
    // The role is enabled only after the connection is made, so a caller that catches the error
    // still holds an open session, but one without the role.
    EXPECT_TRUE(library.DBXConnection.isOpen());
    EXPECT_FALSE(roleEnabled());
    // The failing statement is logged by the server, without the password.
    QFile log(QDir(test::clusterDir()).filePath(QStringLiteral("server.log")));
    // A log that could not be opened would read as empty, and the check below would then pass
    // without having looked at anything.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains(wrong));
}

TEST_F(GlobalLibraryTest, MissingRolePasswordIsAClearError) {
    // The environment comes before the files in the lookup, so the variable has to be unset for
    // the files to be consulted.
    EnvOverride password("DESOSSA_ROLE_PASSWORD", std::nullopt);
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("vazio.conf"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A settings file without the password, and one named that is not there.
    const std::pair<QString, QString> cases[] = {
        {empty, QStringLiteral("Senha do papel ZENTA_USER não configurada: defina "
                               "DESOSSA_ROLE_PASSWORD ou role_password em %1")
                    .arg(empty)},
        {QStringLiteral("/nonexistent/desossa.conf"),
         QStringLiteral(
             "O arquivo de configuração /nonexistent/desossa.conf (DESOSSA_CONFIG) não existe")}};
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        EnvOverride config("DESOSSA_CONFIG", QFile::encodeName(path));
        try {
            connect(QStringLiteral("12"));
            ADD_FAILURE() << "connected";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_TRUE(library.DBXConnection.isOpen());
        // The failed set-up left the connection open; closing it lets the next case start with a
        // new session.
        library.DBXConnection.close();
    }
}

// The whole text has to be a finite number, with blanks allowed in front: " 7" gives 7, but
// "12abc" gives 0, not 12. 1e999 overflows to infinity and so gives 0, like "inf" and "nan".
TEST(GlobalLibrary, CompanyFromText) {
    const std::pair<const char*, double> cases[] = {
        {"12", 12},   {"", 0},    {"abc", 0}, {"12.5", 12.5}, {" 7", 7},   {"1e2", 100},
        {"12abc", 0}, {"nan", 0}, {"NaN", 0}, {"inf", 0},     {"-inf", 0}, {"1e999", 0}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(TGlobal_Library::companyFromText(QString::fromUtf8(text)), expected);
    }
}

// The password stands unquoted in the statement, so lower case, blanks, punctuation and letters
// outside ASCII are refused, as they could change how the statement is read. The error must not
// repeat the refused text.
TEST(GlobalLibrary, OracleRolePasswordOnlyInTheDeployedForm) {
    EXPECT_EQ(TGlobal_Library::oracleSetRoleText(QStringLiteral("ABC123XYZ")),
              QStringLiteral("SET ROLE ZENTA_USER IDENTIFIED BY ABC123XYZ"));
    for (const char* bad : {"abc", "ABC DEF", "ABC;DROP", "ABC\"", "ÇA1", ""}) {
        SCOPED_TRACE(bad);
        try {
            TGlobal_Library::oracleSetRoleText(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            // Every string contains the empty one, so the check can only be made for a text with
            // characters.
            if (*bad) {
                EXPECT_FALSE(e.message().contains(QString::fromUtf8(bad)));
            }
        }
    }
}

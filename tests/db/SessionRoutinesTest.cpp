// Session routines: language settings, company per session, server clock, traceability codes.
#include "AppSession.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>

namespace desossa::test {
namespace {

// Shares one database with companies 1 and 12 among the tests. The settings they change, such as
// language, company and clock shift, belong to sessions, so each test opens its own and does not
// disturb the others.
class SessionRoutinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDatabase(QStringLiteral("routines"));
        scratch_->exec(QStringLiteral(
            "INSERT INTO zenta_fis.empresa (codigo_empresa, nome, sif, cidade, uf, logotipo) "
            "VALUES (1, 'Empresa Um', '4507', 'Promissão', 'SP', '\\x424d'), "
            "       (12, 'Empresa Doze', '2979', 'Araguaína', 'TO', NULL)"));
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static ScratchDatabase* scratch_;
};
ScratchDatabase* SessionRoutinesTest::scratch_ = nullptr;

// Uses '01/02/2024' because it is valid in both orders: 1 February when the day comes first, 2
// January when the month does. Comparing it with a typed timestamp tells the two apart.
TEST_F(SessionRoutinesTest, DayMonthYearLiteralReadsAsDateAfterLanguageSettings) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    EXPECT_TRUE(session
                    .value(QStringLiteral("SELECT CAST('01/02/2024' AS timestamp) = "
                                          "TIMESTAMP '2024-02-01 00:00:00'"))
                    .toBool());
    // These literals carry no cast and take the timestamp type from the left side. The upper one
    // means midnight at the start of 2 February, so 10:00 on the first lies inside.
    EXPECT_TRUE(session
                    .value(QStringLiteral("SELECT TIMESTAMP '2024-02-01 10:00:00' "
                                          "BETWEEN '01/02/2024' AND '02/02/2024'"))
                    .toBool());
    // A day past 12 is read as a day, not refused as a month.
    EXPECT_EQ(session.value(QStringLiteral("SELECT CAST('25/12/2024' AS date)")).toDate(),
              QDate(2024, 12, 25));
    // Output stays ISO, which the driver parses.
    EXPECT_EQ(session.value(QStringLiteral("SELECT CAST('01/02/2024 13:14:15' AS timestamp)"))
                  .toDateTime(),
              QDateTime(QDate(2024, 2, 1), QTime(13, 14, 15)));
}

// Sets a company in one of two open sessions and checks that the other, and a session opened
// later, still report 0, the value before anything is set.
TEST_F(SessionRoutinesTest, CompanyIsPerSession) {
    AppSession first(scratch_->connectionText());
    AppSession second(scratch_->connectionText());
    first.enableRole();
    second.enableRole();
    EXPECT_EQ(first.value(QStringLiteral("SELECT pkg_zenta.get_empresa()")).toInt(), 0);

    QSqlQuery set(first.db());
    set.prepare(QStringLiteral("SELECT pkg_zenta.set_empresa(:empresa)"));
    // Bound as a double on purpose of the call's form: 12.0 has to be accepted and read back as
    // the integer 12.
    set.bindValue(QStringLiteral(":empresa"), 12.0);
    expectOk(set.exec(), set);

    EXPECT_EQ(first.value(QStringLiteral("SELECT pkg_zenta.get_empresa()")).toInt(), 12);
    EXPECT_EQ(second.value(QStringLiteral("SELECT pkg_zenta.get_empresa()")).toInt(), 0);
    EXPECT_EQ(first
                  .value(QStringLiteral("SELECT nome FROM zenta_fis.empresa "
                                        "WHERE codigo_empresa = pkg_zenta.get_empresa()"))
                  .toString(),
              QStringLiteral("Empresa Doze"));

    // Opened while the first session still holds company 12, so a value kept for the whole
    // database would show up here.
    AppSession reconnected(scratch_->connectionText());
    reconnected.enableRole();
    EXPECT_EQ(reconnected.value(QStringLiteral("SELECT pkg_zenta.get_empresa()")).toInt(), 0);
}

// Compares the routine with the server's own clock, not the test machine's, so a time difference
// between the two does not matter.
TEST_F(SessionRoutinesTest, SysdateIsServerTimeInWholeSecondsShiftedOnRequest) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    const QDateTime plain =
        session.value(QStringLiteral("SELECT zenta.sysdate() \"Data\"")).toDateTime();
    const QDateTime server =
        session.value(QStringLiteral("SELECT CAST(localtimestamp AS timestamp(0))")).toDateTime();
    EXPECT_EQ(plain.time().msec(), 0);
    // The two times come from separate statements and the server value is rounded to a second, so
    // a few seconds of difference are allowed in either direction.
    EXPECT_LE(std::llabs(plain.secsTo(server)), 5);

    QSqlQuery shift = session.run(QStringLiteral("SET zenta.deslocamento_relogio = '3 hours'"));
    expectOk(shift.isActive(), shift);
    const QDateTime shifted = session.value(QStringLiteral("SELECT zenta.sysdate()")).toDateTime();
    // Three hours are 10800 seconds, so 10795 to 10805 passes. The margin covers the time that
    // went by since the unshifted value was read.
    EXPECT_NEAR(static_cast<double>(plain.secsTo(shifted)), 3 * 3600.0, 5.0);

    expectOk(session
                 .run(QStringLiteral("SELECT set_config('zenta.deslocamento_relogio', "
                                     "'-1 day', false)"))
                 .isActive(),
             shift);
    const QDateTime back = session.value(QStringLiteral("SELECT zenta.sysdate()")).toDateTime();
    // The new shift replaces the earlier one. Had the two been added, the result would be near
    // -75600 seconds, three hours short of a full day back.
    EXPECT_NEAR(static_cast<double>(plain.secsTo(back)), -86400.0, 5.0);
}

// Holds an expression without its SELECT, which the loop puts in front, and the text it should
// give.
struct CodeCase {
    const char* sql;
    const char* expected;  // nullptr: SQL null
};

// Short company and SIF numbers are padded with zeros and longer ones keep all digits: 1 gives
// 001, 1234 stays 1234, and 'SIF 2979' gives 02979. A null SIF number becomes 00000, but a null
// date makes the whole code null. The date part is the two-digit year and the day of the year: 1
// February 2024 is day 31 + 1, hence 24032.
TEST_F(SessionRoutinesTest, TraceabilityCodeLayout) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    // EEE-SSSSS-AADDD-V; 15/12/2026 is day 349 of 2026.
    const CodeCase cases[] = {
        {"pkg_parametros.formata_cod_rastreabilidade(1, '4507', TIMESTAMP '2026-12-15 10:30:00')",
         "001-04507-26349-8"},
        {"pkg_parametros.formata_cod_rastreabilidade(12, 'SIF 2979', TIMESTAMP '2024-01-01 "
         "00:00:00')",
         "012-02979-24001-2"},
        {"pkg_parametros.formata_cod_rastreabilidade(1234, '123456', TIMESTAMP '2024-02-01 "
         "00:00:00')",
         "1234-123456-24032-3"},
        {"pkg_parametros.formata_cod_rastreabilidade(1, NULL, TIMESTAMP '2026-12-15 00:00:00')",
         "001-00000-26349-0"},
        {"pkg_parametros.formata_cod_rastreabilidade(1, '4507', NULL)", nullptr},
        {"pkg_parametros.reformata_cod_rastreabilidade(1, '0010450726349')", "001-04507-26349-8"},
        {"pkg_parametros.reformata_cod_rastreabilidade(9, '001.04507.26349')", "001-04507-26349-8"},
        {"pkg_parametros.reformata_cod_rastreabilidade(1, '0450726349')", "001-04507-26349-8"},
        {"pkg_parametros.reformata_cod_rastreabilidade(1, '00104507263495')", "001-04507-26349-5"},
        {"pkg_parametros.reformata_cod_rastreabilidade(1, ' lote abc ')", "LOTE ABC"},
        {"pkg_parametros.reformata_cod_rastreabilidade(1, NULL)", nullptr},
    };
    // For reformatting, the cases fix how the digit count decides. With 13 digits the company
    // comes from the text, so the argument 9 is ignored and 001 stays. With 10 digits the company
    // argument fills the gap. With 14 the last digit is kept as given, here 5 where the computed
    // one is 8. Other text is trimmed and put in upper case.
    for (const CodeCase& c : cases) {
        const QVariant value = session.value(QStringLiteral("SELECT ") + QString::fromUtf8(c.sql));
        // Null needs its own branch, because toString() turns it into an empty string and a text
        // comparison could not tell the two apart.
        if (c.expected == nullptr) {
            EXPECT_TRUE(value.isNull()) << c.sql << " gave " << value.toString().toStdString();
        } else {
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.expected)) << c.sql;
        }
    }
    // The check digit of a formatted code matches the one reformatting computes.
    EXPECT_EQ(
        session
            .value(QStringLiteral("SELECT pkg_parametros.reformata_cod_rastreabilidade(1, "
                                  "replace(pkg_parametros.formata_cod_rastreabilidade(7, '337', "
                                  "TIMESTAMP '2025-06-30 00:00:00'), '-', ''))"))
            .toString(),
        session
            .value(QStringLiteral("SELECT pkg_parametros.formata_cod_rastreabilidade(7, "
                                  "'337', TIMESTAMP '2025-06-30 00:00:00')"))
            .toString());
}

}  // namespace
}  // namespace desossa::test

/*
 * Checks the two sides of putting values into SQL text: finding the named parameters in a
 * statement and writing a value as a PostgreSQL literal. The parameter cases are parsed and then
 * joined again with "?" marks, which shows both what was found and that the rest of the text is
 * unchanged. The literal cases compare the exact text written, or expect a ModuleError for a value
 * that has no literal.
 */
#include "engine/core/ModuleError.h"
#include "engine/sql/NamedParameters.h"
#include "engine/sql/PgLiteral.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <limits>

using namespace desossa;

namespace {

struct ParamCase {
    const char* sql;
    // In text order, in lower case and with repeats: ":x OR b = :X" gives x twice.
    QStringList occurrences;
    const char* positional;  // the text with every placeholder as "?"
};

QString positional(const NamedParameters& p) {
    QStringList marks;
    // join() gets one mark per occurrence, not per distinct name.
    for (qsizetype i = 0; i < p.occurrences.size(); ++i) marks << QStringLiteral("?");
    return p.join(marks);
}

}  // namespace

TEST(NamedParameters, FindsParametersOutsideLiteralsCommentsAndCasts) {
    // The lookalikes matter most. In E'\' :no' the backslash escapes the quote, so the literal is
    // still open at :no; "::" is a cast, while the same :a before "::text" is a parameter. An
    // unterminated literal runs to the end of the text.
    const ParamCase cases[] = {
        {"SELECT 1", {}, "SELECT 1"},
        {"WHERE a = :Chave", {"chave"}, "WHERE a = ?"},
        {"WHERE a = :x OR b = :X", {"x", "x"}, "WHERE a = ? OR b = ?"},
        {"SELECT ':no', \"a:no\" FROM t WHERE c = :yes",
         {"yes"},
         "SELECT ':no', \"a:no\" FROM t WHERE c = ?"},
        {"SELECT 'it''s :no' || :a", {"a"}, "SELECT 'it''s :no' || ?"},
        {"SELECT E'\\' :no' || :a", {"a"}, "SELECT E'\\' :no' || ?"},
        {"SELECT 1 -- :no\n, :a", {"a"}, "SELECT 1 -- :no\n, ?"},
        {"SELECT /* :no */ :a", {"a"}, "SELECT /* :no */ ?"},
        {"SELECT x::numeric, :a::text", {"a"}, "SELECT x::numeric, ?::text"},
        {"SELECT $$ :no $$, $f$ :no $f$, :a", {"a"}, "SELECT $$ :no $$, $f$ :no $f$, ?"},
        {"BEGIN ZENTA.PKG_ZENTA.SET_EMPRESA(:empresa); END;",
         {"empresa"},
         "BEGIN ZENTA.PKG_ZENTA.SET_EMPRESA(?); END;"},
        {"VALUES ( :CHAVE , :DADOS )", {"chave", "dados"}, "VALUES ( ? , ? )"},
        {"SELECT :a_1#x$", {"a_1#x$"}, "SELECT ?"},
        {"SELECT 'unterminated :no", {}, "SELECT 'unterminated :no"},
        {"SELECT a :", {}, "SELECT a :"},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const NamedParameters p = parseNamedParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.occurrences, c.occurrences);
        EXPECT_EQ(positional(p), QString::fromUtf8(c.positional));
        // `names` holds each name once, in order of first appearance.
        QStringList distinct = c.occurrences;
        distinct.removeDuplicates();
        EXPECT_EQ(p.names, distinct);
    }
}

TEST(PgLiteral, WritesValuesThatCannotChangeTheStatement) {
    // Negative numbers are bracketed because a minus sign written before a bare -3 would make
    // "--", the start of a comment. 12.0 keeps its decimal point so that it is not read as an
    // integer, where 12 / 5 gives 2. Quotes and backslashes are doubled, as an E'' literal needs.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), "NULL"},
        {QVariant(QMetaType(QMetaType::Int)), "NULL"},
        {QVariant(12), "12"},
        {QVariant(-3), "(-3)"},
        {QVariant(qint64(-9000000000)), "(-9000000000)"},
        {QVariant(12.0), "12.0"},
        {QVariant(-0.5), "(-0.5)"},
        {QVariant(1e20), "1e+20"},
        {QVariant(true), "TRUE"},
        {QVariant(QStringLiteral("MI")), "E'MI'"},
        {QVariant(QStringLiteral("O'Brien\\x")), "E'O''Brien\\\\x'"},
        {QVariant(QStringLiteral(":a ? $1")), "E':a ? $1'"},
        {QVariant(QDate(2024, 2, 1)), "DATE '2024-02-01'"},
        {QVariant(QDateTime(QDate(2024, 2, 1), QTime(13, 4, 5))),
         "TIMESTAMP '2024-02-01 13:04:05.000'"},
        {QVariant(QByteArray("\x01\xff", 2)), "decode('01ff', 'hex')"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_EQ(pgLiteral(value), QString::fromUtf8(expected));
    }
}

TEST(PgLiteral, RefusesValuesPostgreSqlCannotHold) {
    // PostgreSQL text cannot contain a zero character, and non-finite doubles have no plain
    // numeric literal.
    EXPECT_THROW(pgLiteral(QString(QChar(0))), ModuleError);
    EXPECT_THROW(pgLiteral(std::numeric_limits<double>::infinity()), ModuleError);
    EXPECT_THROW(pgLiteral(std::numeric_limits<double>::quiet_NaN()), ModuleError);
}

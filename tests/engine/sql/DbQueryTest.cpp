/*
 * Exercises DbQuery on a live PostgreSQL session: named parameters, the types of fetched values,
 * errors and reading row by row. The fixture gives each test its own scratch database and open
 * connection. A query goes through setSql(), bind() for its parameters, exec(), then next() before
 * value() reads a row. Mistakes of the caller and errors of the server both arrive as ModuleError.
 */
#include "engine/core/ModuleError.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlField>

using namespace desossa;
using desossa::test::ScratchDatabase;

namespace {

class DbQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        applyConnectionText(connection, db.connectionText());
        connection.open();
    }

    // The single value of a one-row select.
    QVariant single(const QString& sql, const QList<std::pair<QString, QVariant>>& binds = {}) {
        DbQuery q(connection);
        q.setSql(sql);
        // Binding has to follow setSql(), because bind() refuses a name that the statement does
        // not hold.
        for (const auto& [name, value] : binds) q.bind(name, value);
        q.exec();
        EXPECT_TRUE(q.next());
        // Returned as a QVariant of its own, since the query ends with this call.
        return q.value(0);
    }

    // Declared before the connection: members are destroyed in reverse order, so the connection
    // goes first.
    ScratchDatabase db{QStringLiteral("query")};
    DbConnection connection{QStringLiteral("OracleConnection")};
};

}  // namespace

// One bind of A fills the three uses of :a, giving 5 + 5 = 10 and 5 * 2 = 10. Inside quotes ':a'
// is plain text and needs no value. bind() takes the name with or without its colon, and value()
// finds column t as "T".
TEST_F(DbQueryTest, NamedParametersIgnoreCaseAndRepeatedNamesAreOne) {
    DbQuery q(connection);
    q.setSql(QStringLiteral("SELECT :a + :A AS s, :a * 2 AS t, ':a' AS lit, 'x' || :B AS u"));
    q.bind(QStringLiteral("A"), 5);
    q.bind(QStringLiteral(":b"), QStringLiteral("y"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(QStringLiteral("T")).toInt(), 10);
    EXPECT_EQ(q.value(QStringLiteral("lit")).toString(), QStringLiteral(":a"));
    EXPECT_EQ(q.value(QStringLiteral("u")).toString(), QStringLiteral("xy"));
    EXPECT_FALSE(q.next());
}

// An unknown name fails at bind(), a missing value only at exec(). Neither failure spoils the
// query: the value bound to a is still there when exec() succeeds later.
TEST_F(DbQueryTest, ParameterMistakesAreModuleErrors) {
    DbQuery q(connection);
    q.setSql(QStringLiteral("SELECT :a AS a, :b AS b"));
    EXPECT_THROW(q.bind(QStringLiteral("c"), 1), ModuleError);
    q.bind(QStringLiteral("a"), 1);
    EXPECT_THROW(q.exec(), ModuleError);  // b has no value
    // An invalid QVariant counts as a given value and is sent as NULL, unlike a parameter that was
    // never bound.
    q.bind(QStringLiteral("b"), QVariant());
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_THROW(q.value(QStringLiteral("nope")), ModuleError);
    EXPECT_THROW(q.value(5), ModuleError);
}

// The first string gathers quotes, a backslash and marks that look like parameters or comments,
// which would break the statement if pasted in raw. For the minus case, 1-:n with -1 written bare
// would read 1--1, where the comment leaves 1 instead of 2.
TEST_F(DbQueryTest, BoundValuesRoundTripUnchanged) {
    const QDateTime when(QDate(2024, 2, 1), QTime(13, 4, 5));
    const QVariant values[] = {
        QStringLiteral("O'Brien \\ :x ? $1 -- ção"), QStringLiteral(""), 2.5, -7, QVariant(when),
    };
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        const QVariant got = single(QStringLiteral("SELECT :v AS v"), {{QStringLiteral("v"), v}});
        if (v.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(got.toDateTime(), when);
        else if (v.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString(), v.toString());
        else
            EXPECT_DOUBLE_EQ(got.toDouble(), v.toDouble());
    }
    // A negative value right after a minus sign stays a number, not a comment.
    EXPECT_EQ(single(QStringLiteral("SELECT 1-:n AS v"), {{QStringLiteral("n"), -1}}).toInt(), 2);
    // Doubles stay decimal: 5 / 2 is 2.5, as with Oracle numbers.
    EXPECT_DOUBLE_EQ(
        single(QStringLiteral("SELECT :x / 2 AS v"), {{QStringLiteral("x"), 5.0}}).toDouble(), 2.5);
}

// The declared precision and scale choose the type, not the value. With scale 0, two digits fit
// qint8 (99 is below 127), three need qint16 (999 is not) and eight give qint32. Nine digits, a
// scale above 0 or a bare numeric give double. A date becomes a QDateTime at midnight, and NULL
// keeps the type of its column.
TEST_F(DbQueryTest, FieldTypeRulesShapeFetchedValues) {
    struct Case {
        const char* expression;
        QMetaType type;
        QVariant value;
    };
    const QDate today = QDate(2024, 2, 1);
    // CAST is needed for -99: in PostgreSQL :: binds tighter than the minus sign, so
    // -99::numeric(2,0) would negate a cast 99, and the result would lose its declared precision.
    const Case cases[] = {
        {"1.5::numeric(5,2)", QMetaType(QMetaType::Double), 1.5},
        {"0.25::numeric(38,38)", QMetaType(QMetaType::Double), 0.25},
        {"12::numeric(2,0)", QMetaType::fromType<qint8>(), QVariant::fromValue<qint8>(12)},
        {"CAST(-99 AS numeric(2,0))", QMetaType::fromType<qint8>(),
         QVariant::fromValue<qint8>(-99)},
        {"1234::numeric(4,0)", QMetaType::fromType<qint16>(), QVariant::fromValue<qint16>(1234)},
        {"12345678::numeric(8,0)", QMetaType::fromType<qint32>(),
         QVariant::fromValue<qint32>(12345678)},
        {"123456789::numeric(9,0)", QMetaType(QMetaType::Double), 123456789.0},
        {"7::numeric", QMetaType(QMetaType::Double), 7.0},
        {"5::integer", QMetaType(QMetaType::Int), 5},
        {"-5::bigint", QMetaType(QMetaType::LongLong), qint64(-5)},
        {"DATE '2024-02-01'", QMetaType(QMetaType::QDateTime), QDateTime(today, QTime(0, 0))},
        {"TIMESTAMP '2024-02-01 10:11:12'", QMetaType(QMetaType::QDateTime),
         QDateTime(today, QTime(10, 11, 12))},
        {"'abc'::varchar(10)", QMetaType(QMetaType::QString), QStringLiteral("abc")},
        {"NULL::numeric(5,2)", QMetaType(QMetaType::Double),
         QVariant(QMetaType(QMetaType::Double))},
        {"NULL::numeric(3,0)", QMetaType::fromType<qint16>(),
         QVariant(QMetaType::fromType<qint16>())},
        {"NULL::date", QMetaType(QMetaType::QDateTime), QVariant(QMetaType(QMetaType::QDateTime))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        DbQuery q(connection);
        // The :: of a cast must not be taken for a parameter, or exec() would ask for its value.
        q.setSql(QStringLiteral("SELECT %1 AS v").arg(QString::fromUtf8(c.expression)));
        q.exec();
        ASSERT_TRUE(q.next());
        const QVariant v = q.value(0);
        EXPECT_EQ(v.metaType(), c.type);
        EXPECT_EQ(q.record().field(0).metaType(), c.type);
        if (!c.value.isValid()) continue;
        // A QVariant built from a type alone is valid yet null, so the NULL rows are checked for
        // type and nullness but not compared.
        EXPECT_EQ(v.isNull(), c.value.isNull());
        if (!c.value.isNull()) {
            EXPECT_EQ(v, c.value);
        }
    }
}

// 42P01 is PostgreSQL's code for an undefined table. It comes from sqlState() and is not tacked
// onto the end of the message.
TEST_F(DbQueryTest, ServerErrorsCarryMessageAndSqlState) {
    DbQuery q(connection);
    q.setSql(QStringLiteral("SELECT * FROM no_such_table"));
    try {
        q.exec();
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table"))) << e.what();
        EXPECT_FALSE(e.message().endsWith(QStringLiteral("(42P01)")));
        EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
    }
    EXPECT_FALSE(q.isActive());
    // Throwing, where false would mean no more rows, keeps a failed query from passing for an
    // empty result.
    EXPECT_THROW(q.next(), ModuleError);
    // The same query runs again after an error.
    q.setSql(QStringLiteral("SELECT 1 AS one"));
    q.exec();
    EXPECT_TRUE(q.next());
}

TEST_F(DbQueryTest, ReadsManyRowsForwardOnly) {
    DbQuery q(connection);
    q.setSql(QStringLiteral("SELECT g AS n FROM generate_series(1, :last) g ORDER BY g"));
    q.bind(QStringLiteral("last"), 20000);
    q.exec();
    qint64 sum = 0;
    int rows = 0;
    while (q.next()) {
        sum += q.value(0).toLongLong();
        ++rows;
    }
    EXPECT_EQ(rows, 20000);
    // The count and the sum 1 + ... + 20000 = 200010000 work together: one row lost and another
    // read twice would keep the count but change the sum.
    EXPECT_EQ(sum, qint64(20000) * 20001 / 2);
}

TEST_F(DbQueryTest, AClosedConnectionIsAClearError) {
    connection.close();
    // Creating the query and setting its text must work on a closed connection; only exec() fails.
    DbQuery q(connection);
    q.setSql(QStringLiteral("SELECT 1"));
    EXPECT_THROW(q.exec(), ModuleError);
}

// Both queries share one session, and the outer one still has 4999 rows to read when the inner one
// runs.
TEST_F(DbQueryTest, AnotherStatementWhileReadingLeavesTheFirstIntact) {
    DbQuery outer(connection);
    outer.setSql(QStringLiteral("SELECT g AS n FROM generate_series(1, 5000) g ORDER BY g"));
    outer.exec();
    ASSERT_TRUE(outer.next());
    DbQuery inner(connection);
    inner.setSql(QStringLiteral("SELECT 42 AS x"));
    inner.exec();
    ASSERT_TRUE(inner.next());
    EXPECT_EQ(inner.value(0).toInt(), 42);
    // Starts at 1 for the row already read above.
    int rows = 1;
    while (outer.next()) ++rows;
    EXPECT_EQ(rows, 5000);
}

// g % 4 runs through 27, 28 and 29 February and 1 March 2024 three times, so a repeated date that
// took the value of a neighbouring row would show.
TEST_F(DbQueryTest, DatesRepeatingOverRowsKeepTheirOwnValues) {
    DbQuery q(connection);
    q.setSql(QStringLiteral(
        "SELECT DATE '2024-02-27' + (g % 4) AS d, g FROM generate_series(0, 11) g ORDER BY g"));
    q.exec();
    int row = 0;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toDateTime(),
                  QDateTime(QDate(2024, 2, 27).addDays(row % 4), QTime(0, 0)));
        ++row;
    }
    // Without this count an empty result would pass, as the loop would check nothing.
    EXPECT_EQ(row, 12);
}

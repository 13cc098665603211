/*
 * Exercises an in-memory table that takes its field names and rows in one call and is then read,
 * changed or closed. Reading works in two ways: through a current row, which first, next and
 * setRecNo move and fieldByName uses, or directly by row and column with value. Positions count
 * from zero, and bad ones raise ModuleError. Most tests start from the same small three-row set,
 * and several check that a refused call leaves the set unchanged. The later tests turn to storage:
 * values must keep type and nullness while equal texts share memory.
 */
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cmath>

namespace desossa {
namespace {

// Sample set whose details the tests rely on: the field names mix upper and lower case, the weight
// in the middle row is null, and the ID is the row position plus one. Each caller gets its own set
// and may change it freely.
MemDataSet threeRows() {
    MemDataSet ds;
    ds.setRows({"ID", "Descricao", "PESO"}, {{1, QStringLiteral("um"), 1.5},
                                             {2, QStringLiteral("dois"), QVariant()},
                                             {3, QStringLiteral("três"), 3.25}});
    return ds;
}

// eof() is already true before any rows are set, so the usual loop from first() to eof() does
// nothing on a closed set.
TEST(MemDataSet, StartsClosedAndEmpty) {
    MemDataSet ds;
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_TRUE(ds.eof());
}

TEST(MemDataSet, FieldsKeepTheirOrderAndMatchByNameWithoutCase) {
    MemDataSet ds = threeRows();
    ASSERT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(ds.fieldName(0), "ID");
    EXPECT_EQ(ds.fieldName(1), "Descricao");
    EXPECT_EQ(ds.fieldName(2), "PESO");
    EXPECT_EQ(ds.fieldIndex("descricao"), 1);
    EXPECT_EQ(ds.fieldIndex("DESCRICAO"), 1);
    EXPECT_EQ(ds.fieldIndex("peso"), 2);
    // Looking up an unknown name gives -1, whereas asking for the name at a bad position throws.
    // Position 3 is the first one past the three fields.
    EXPECT_EQ(ds.fieldIndex("nada"), -1);
    EXPECT_THROW(ds.fieldName(3), ModuleError);
    EXPECT_THROW(ds.fieldName(-1), ModuleError);
}

// The current row goes 0, 1, 2; the third next() sets eof and leaves the position at 2. Another
// next() changes nothing, and first() clears eof again.
TEST(MemDataSet, WalksEveryRowThenStopsAtEof) {
    MemDataSet ds = threeRows();
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next()) seen << ds.fieldByName("descricao").toString();
    EXPECT_EQ(seen, QStringList({"um", "dois", "três"}));
    // Moving past the end keeps the last row current.
    EXPECT_EQ(ds.recNo(), 2);
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    ds.first();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.fieldByName("ID").toInt(), 1);
}

TEST(MemDataSet, ValuesByPositionKeepNullsAndTypes) {
    MemDataSet ds = threeRows();
    EXPECT_EQ(ds.value(0, 2).toDouble(), 1.5);
    EXPECT_TRUE(ds.value(1, 2).isNull());
    EXPECT_EQ(ds.value(2, 1).typeId(), QMetaType::QString);
    // Row 3 and column 3 are each one past the end, so these calls test the limits exactly.
    EXPECT_THROW(ds.value(3, 0), ModuleError);
    EXPECT_THROW(ds.value(0, 3), ModuleError);
    EXPECT_THROW(ds.value(-1, 0), ModuleError);
}

TEST(MemDataSet, SetRecNoMovesTheCurrentRow) {
    MemDataSet ds = threeRows();
    ds.setRecNo(1);
    EXPECT_EQ(ds.fieldByName("id").toInt(), 2);
    EXPECT_THROW(ds.setRecNo(3), ModuleError);
    EXPECT_THROW(ds.setRecNo(-1), ModuleError);
    // Both refused moves must leave the position where the valid one put it.
    EXPECT_EQ(ds.recNo(), 1);
}

// Catches the error by hand, because EXPECT_THROW would check the type but not the message.
TEST(MemDataSet, UnknownFieldByNameIsAnError) {
    MemDataSet ds = threeRows();
    try {
        ds.fieldByName("XYZ");
        // Without this line the test would pass if no error were raised.
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), "Field 'XYZ' not found");
    }
}

// Changes the ID of the second row from 2 to 20 and the last weight from 3.25 to null, then checks
// that the first row's ID is untouched.
TEST(MemDataSet, SetValueChangesOnlyMemory) {
    MemDataSet ds = threeRows();
    ds.setValue(1, 0, 20);
    ds.setValue(2, 2, QVariant());
    EXPECT_EQ(ds.value(1, 0).toInt(), 20);
    EXPECT_TRUE(ds.value(2, 2).isNull());
    EXPECT_EQ(ds.value(0, 0).toInt(), 1);
    EXPECT_THROW(ds.setValue(3, 0, 1), ModuleError);
}

// A set with fields and no rows counts as open, unlike a closed one. Reading a known field then
// gives an invalid value and no error, but an unknown name still throws.
TEST(MemDataSet, EmptySetHasFieldsButNoRows) {
    MemDataSet ds;
    ds.setRows({"A", "B"}, {});
    EXPECT_TRUE(ds.isActive());
    EXPECT_EQ(ds.fieldCount(), 2);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.fieldByName("a").isValid());
    EXPECT_THROW(ds.fieldByName("C"), ModuleError);
}

TEST(MemDataSet, CloseForgetsRowsAndFields) {
    MemDataSet ds = threeRows();
    ds.close();
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_TRUE(ds.eof());
}

// The first new row fits its two fields and the second is one value short. A set that replaced its
// content row by row would already have lost the old data when it met the bad row.
TEST(MemDataSet, RowsOfTheWrongWidthAreRefusedAndLeaveTheSetAsItWas) {
    MemDataSet ds = threeRows();
    EXPECT_THROW(ds.setRows({"A", "B"}, {{1, 2}, {3}}), ModuleError);
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.fieldName(0), "ID");
}

TEST(MemDataSet, SettingRowsAgainReplacesEverything) {
    MemDataSet ds = threeRows();
    // Moves to the second row first. The new set has a single row, so a position carried over
    // would point past its end; it has to return to 0.
    ds.next();
    ds.setRows({"X"}, {{QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
    EXPECT_EQ(ds.fieldCount(), 1);
    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.fieldByName("x").toDateTime().date(), QDate(2024, 2, 1));
}

// Cells are held compactly (numbers in place, other values once per distinct value): every
// value must still come back exactly as it went in, whatever a column mixes.
TEST(MemDataSet, EveryValueComesBackWithItsTypeAndNullness) {
    const QDateTime local(QDate(2024, 2, 1), QTime(10, 0));
    const QDateTime utc(QDate(2024, 2, 1), QTime(10, 0), Qt::UTC);
    // Each inner list is one column of five values. They mix typed nulls, a negative zero, a NaN,
    // integers of two widths, local and UTC times with the same clock reading, and null next to
    // empty strings. In six of the seven columns the last value repeats the first, which exercises
    // the sharing of equal values.
    const QList<QVariantList> columns{
        {1.5, QVariant(QMetaType(QMetaType::Double)), -0.0, qQNaN(), 1.5},
        {QVariant::fromValue(qint8(7)), QVariant::fromValue(qint8(-9)),
         QVariant(QMetaType::fromType<qint8>()), QVariant::fromValue(qint16(1234)),
         QVariant::fromValue(qint8(7))},
        {QDate(2024, 2, 29), QVariant(QMetaType(QMetaType::QDate)), QDate(), QDate(1899, 12, 30),
         QDate(2024, 2, 29)},
        {local, utc, QVariant(QMetaType(QMetaType::QDateTime)), QDateTime(), local},
        {QStringLiteral("a"), QString(), QStringLiteral(""),
         QVariant(QMetaType(QMetaType::QString)), QStringLiteral("a")},
        {QVariant(), 2, QStringLiteral("dois"), true, QVariant(qint64(9000000000))},
        {true, false, QVariant(QMetaType(QMetaType::Bool)), true, false},
    };
    // Turns the columns into the rows that setRows() expects: columns[c][r] ends up as rows[r][c],
    // five rows of seven values.
    QList<QVariantList> rows(5);
    QStringList names;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        names << QStringLiteral("C%1").arg(c);
        for (qsizetype r = 0; r < rows.size(); ++r) rows[r] << columns[c][r];
    }
    MemDataSet ds;
    ds.setRows(names, rows);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < 5; ++r) {
            const QVariant in = columns[c][r], out = ds.value(r, int(c));
            const std::string at = "column " + std::to_string(c) + " row " + std::to_string(r);
            // Types are compared separately because QVariant equality converts between numeric
            // types: an int 2 equals a double 2.0.
            EXPECT_EQ(out.metaType(), in.metaType()) << at;
            EXPECT_EQ(out.isNull(), in.isNull()) << at;
            // NaN is not equal to itself, so the plain comparison would fail even for a value that
            // came back right.
            if (in.typeId() == QMetaType::Double && qIsNaN(in.toDouble())) {
                EXPECT_TRUE(qIsNaN(out.toDouble())) << at;
            } else {
                EXPECT_EQ(out, in) << at;
            }
            // QString treats a null and an empty string as equal, so the difference has to be
            // asked for.
            if (in.typeId() == QMetaType::QString) {
                EXPECT_EQ(out.toString().isNull(), in.toString().isNull()) << at;
            }
            // QDateTime equality compares moments in time. On a machine running in UTC the local
            // and the UTC value would be equal, and just the time spec tells them apart.
            if (in.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(out.toDateTime().timeSpec(), in.toDateTime().timeSpec()) << at;
            }
        }
    }
    // -0.0 equals 0.0, so a lost sign would slip through the comparison above; the sign bit shows
    // it.
    EXPECT_TRUE(std::signbit(ds.value(2, 0).toDouble()));
}

TEST(MemDataSet, EqualTextsOfAColumnShareOneBuffer) {
    QList<QVariantList> rows;
    // arg() builds a new string for each row, so the inputs do not share buffers and any sharing
    // seen below comes from the data set. The first column has three distinct texts, the second
    // 600.
    for (int r = 0; r < 600; ++r)
        rows << QVariantList{QString(QStringLiteral("processo %1")).arg(r % 3),
                             QStringLiteral("único %1").arg(r)};
    MemDataSet ds;
    ds.setRows({"REPETE", "UNICO"}, rows);
    // Returns an address for comparison only. The QString it came from is a temporary, so the
    // pointer must not be read through.
    const auto buffer = [&ds](int r, int c) { return ds.value(r, c).toString().constData(); };
    EXPECT_EQ(buffer(0, 0), buffer(3, 0));
    // 598 % 3 is 1, so rows 1 and 598 hold the same text, far apart in the column.
    EXPECT_EQ(buffer(1, 0), buffer(598, 0));
    EXPECT_NE(buffer(0, 0), buffer(1, 0));
    EXPECT_EQ(ds.value(599, 1).toString(), QStringLiteral("único 599"));
}

// Puts a text into a column that held numbers and a null. The number set afterwards and the
// untouched 3.25 must still come back as doubles.
TEST(MemDataSet, SetValueOfAnotherTypeKeepsTheOtherRows) {
    MemDataSet ds = threeRows();
    ds.setValue(0, 2, QStringLiteral("texto"));
    ds.setValue(1, 2, 2.5);
    EXPECT_EQ(ds.value(0, 2), QVariant(QStringLiteral("texto")));
    EXPECT_EQ(ds.value(1, 2), QVariant(2.5));
    EXPECT_EQ(ds.value(2, 2), QVariant(3.25));
    // The reverse case: an invalid value in a text column comes back invalid, not as a null
    // string.
    ds.setValue(1, 1, QVariant());
    EXPECT_FALSE(ds.value(1, 1).isValid());
    EXPECT_EQ(ds.value(2, 1).toString(), QStringLiteral("três"));
}

}  // namespace
}  // namespace desossa

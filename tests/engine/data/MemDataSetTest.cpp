#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace desossa {
namespace {

MemDataSet threeRows() {
    MemDataSet ds;
    ds.setRows({"ID", "Descricao", "PESO"}, {{1, QStringLiteral("um"), 1.5},
                                             {2, QStringLiteral("dois"), QVariant()},
                                             {3, QStringLiteral("três"), 3.25}});
    return ds;
}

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
    EXPECT_EQ(ds.fieldIndex("nada"), -1);
    EXPECT_THROW(ds.fieldName(3), ModuleError);
    EXPECT_THROW(ds.fieldName(-1), ModuleError);
}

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
    EXPECT_EQ(ds.recNo(), 1);
}

TEST(MemDataSet, UnknownFieldByNameIsAnError) {
    MemDataSet ds = threeRows();
    try {
        ds.fieldByName("XYZ");
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), "Field 'XYZ' not found");
    }
}

TEST(MemDataSet, SetValueChangesOnlyMemory) {
    MemDataSet ds = threeRows();
    ds.setValue(1, 0, 20);
    ds.setValue(2, 2, QVariant());
    EXPECT_EQ(ds.value(1, 0).toInt(), 20);
    EXPECT_TRUE(ds.value(2, 2).isNull());
    EXPECT_EQ(ds.value(0, 0).toInt(), 1);
    EXPECT_THROW(ds.setValue(3, 0, 1), ModuleError);
}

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

TEST(MemDataSet, RowsOfTheWrongWidthAreRefusedAndLeaveTheSetAsItWas) {
    MemDataSet ds = threeRows();
    EXPECT_THROW(ds.setRows({"A", "B"}, {{1, 2}, {3}}), ModuleError);
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.fieldName(0), "ID");
}

TEST(MemDataSet, SettingRowsAgainReplacesEverything) {
    MemDataSet ds = threeRows();
    ds.next();
    ds.setRows({"X"}, {{QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
    EXPECT_EQ(ds.fieldCount(), 1);
    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.fieldByName("x").toDateTime().date(), QDate(2024, 2, 1));
}

}  // namespace
}  // namespace desossa

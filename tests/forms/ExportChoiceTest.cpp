/*
 * Checks that tables are offered only when the report brings a sheet, and fixes the suggested file
 * name and the closing message.
 */
#include "forms/ExportChoice.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace desossa;

TEST(ExportChoice, RowsOfferedOnlyWithTheReportsTables) {
    EXPECT_FALSE(ExportChoice({}).offersTables());
    EXPECT_TRUE(
        ExportChoice({table::TableSheet{QStringLiteral("Produção"), nullptr, {}}}).offersTables());
}

TEST(ExportChoice, NamesAndMessage) {
    struct Case {
        QDate day;
        const char* name;
    };
    // The second date has a one-digit month and day, so 2027-01-05 proves both are padded with
    // zeros.
    for (const Case& c : {Case{QDate(2026, 12, 18), "relatorio-2026-12-18"},
                          Case{QDate(2027, 1, 5), "relatorio-2027-01-05"}}) {
        EXPECT_EQ(ExportChoice::suggestedName(c.day), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(ExportChoice::doneMessage(QStringLiteral("/tmp/r.pdf")),
              QStringLiteral("Relatório exportado para /tmp/r.pdf"));
}

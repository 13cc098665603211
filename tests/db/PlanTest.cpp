// What the planner sees through the row policies. A month of all lines only finishes in seconds
// when key 1's size is known and every table keeps its row estimate; wrong guesses turned it into
// nested loops that ran for half an hour.
#include "AppSession.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace desossa::test {
namespace {

class PlanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scratch_ = new ScratchDatabase(QStringLiteral("plano")); }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    static QString plan(const AppSession& session, const QString& sql) {
        QSqlQuery query = session.run(QStringLiteral("EXPLAIN ") + sql);
        expectOk(query.isActive(), query);
        QStringList lines;
        while (query.next()) lines << query.value(0).toString();
        return lines.join(u'\n');
    }

    // The planner's row estimate of the plan's top node.
    static double estimate(const AppSession& session, const QString& sql) {
        static const QRegularExpression rows(QStringLiteral(" rows=([0-9]+) "));
        const QString text = plan(session, sql);
        const QRegularExpressionMatch m = rows.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.toStdString();
        return m.captured(1).toDouble();
    }

    static ScratchDatabase* scratch_;
};
ScratchDatabase* PlanTest::scratch_ = nullptr;

TEST_F(PlanTest, KeyRowsAreEstimatedNearTheirCountAfterAFillOrAClear) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    const QString key1 = QStringLiteral("select numero from zenta.clausula_in where chave = 1");

    QSqlQuery fill =
        session.run(QStringLiteral("INSERT INTO zenta.clausula_in (chave, numero) "
                                   "SELECT 1, g FROM generate_series(1, 5000) g"));
    expectOk(fill.isActive(), fill);
    QSqlQuery other = session.run(QStringLiteral(
        "INSERT INTO zenta.clausula_in (chave, numero) VALUES (2, 1), (2, 2), (2, 3)"));
    expectOk(other.isActive(), other);
    // Near 5,000: not the one row of a table never analysed, nor half of it for the row policy.
    EXPECT_GE(estimate(session, key1), 4500);

    QSqlQuery clear = session.run(QStringLiteral("DELETE FROM zenta.clausula_in WHERE chave = 1"));
    expectOk(clear.isActive(), clear);
    EXPECT_LT(estimate(session, key1), 50);
}

// Index conditions under a row policy need leak-proof comparisons: ids are numeric and the
// module's date parameters meet timestamp columns.
TEST_F(PlanTest, ModuleComparisonsStillUseIndexesUnderTheRowPolicy) {
    AppSession session(scratch_->connectionText());
    session.enableRole();
    QSqlQuery off = session.run(QStringLiteral("SET enable_seqscan = off"));
    expectOk(off.isActive(), off);

    const struct {
        const char* where;
        const char* index;
    } cases[] = {
        {"l.id_tabela_pcp = 5", "lote_entrada_tabela_ix"},
        {"l.data_producao BETWEEN DATE '2026-01-01' AND DATE '2026-01-31'",
         "lote_entrada_data_producao_ix"},
        {"l.data_abate >= DATE '2026-01-01'", "lote_entrada_data_abate_ix"},
    };
    for (const auto& c : cases) {
        const QString text =
            plan(session,
                 QStringLiteral("select l.id_lote_entrada from zenta_pcp.lote_entrada l where ") +
                     QLatin1String(c.where));
        EXPECT_TRUE(text.contains(QLatin1String(c.index))) << c.where << "\n" << text.toStdString();
    }
}

// A lot's item belongs to the lot's order; the report joins them by both columns. Declared as
// one foreign key over the pair, the join keeps its real size; two independent-looking tests
// left a month of lots at two estimated rows and sent the plan into nested loops.
TEST_F(PlanTest, LotsJoinedToTheirItemsByOrderAndItemKeepTheirSize) {
    scratch_->exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-15')"));
    AppSession session(scratch_->connectionText());
    session.enableRole();
    QSqlQuery count =
        session.run(QStringLiteral("select count(*) from zenta_pcp.lote_entrada "
                                   "where id_item_tabela_pcp is not null"));
    expectOk(count.isActive(), count);
    ASSERT_TRUE(count.next());
    const double lots = count.value(0).toDouble();
    ASSERT_GT(lots, 1000);
    const double rows =
        estimate(session, QStringLiteral("select 1 from zenta_pcp.lote_entrada l "
                                         "join zenta_pcp.item_tabela_pcp i "
                                         "on i.id_item_tabela_pcp = l.id_item_tabela_pcp "
                                         "and i.id_tabela_pcp = l.id_tabela_pcp"));
    EXPECT_GT(rows, lots / 3);
    EXPECT_LT(rows, lots * 3);
}

}  // namespace
}  // namespace desossa::test

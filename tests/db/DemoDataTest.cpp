// The demo-data generator: same scale and anchor, same rows; and what scale 1 holds.
#include "AppSession.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlError>

namespace desossa::test {
namespace {

// Tables that the two-database comparison covers. contentDigests() walks this list and the first
// test expects as many digests as it has entries, so a table added here is at once checked for
// repeatable content and for holding at least one row. A table left out is not compared at all.
const char* const kTables[] = {
    "zenta_fis.empresa",
    "zenta.usuario_empresa",
    "zenta_mat.material",
    "zenta_pcp.familia",
    "zenta_pcp.grupo",
    "zenta_ven.tipo_conservacao",
    "zenta_ven.produto",
    "zenta_pec.destino_abate",
    "zenta_pec.lote_abate",
    "zenta_pec.registro_abate",
    "zenta_ven.ordem_venda",
    "zenta_ven.recepcao_produto",
    "zenta_pcp.recepcao_item_rastreado",
    "zenta_ven.item_recepcao_produto",
    "zenta_pcp.linha_producao",
    "zenta_pcp.procedencia",
    "zenta_pcp.tabela_pcp",
    "zenta_pcp.item_tabela_pcp",
    "zenta_pcp.ordem_producao",
    "zenta_pcp.lote_entrada",
    "zenta_pcp.item_lote_devolucao",
    "zenta_pcp.quarteio",
    "zenta_pec.pesagem_desossa",
};

// Reduces each listed table to one text, its row count and a hash of its content joined by a
// colon. A table of 420 rows gives "420:" plus 32 hex digits; an empty one gives just "0:".
QMap<QString, QString> contentDigests(const ScratchDatabase& db) {
    QMap<QString, QString> out;
    for (const char* table : kTables) {
        QSqlQuery query(db.admin());
        const QString name = QString::fromLatin1(table);
        // Each row is cast to text as a whole, so every column counts. The texts are sorted inside
        // the aggregate because SQL promises no row order of its own, and equal tables could
        // otherwise hash differently. Over no rows string_agg is null, and without the coalesce
        // that null would swallow the count as well.
        expectOk(query.exec(QStringLiteral("SELECT count(*) || ':' || "
                                           "coalesce(md5(string_agg(CAST(t AS text), '|' "
                                           "ORDER BY CAST(t AS text))), '') FROM %1 t")
                                .arg(name)),
                 query);
        // A failed query adds no entry, which leaves the map shorter than kTables and trips the
        // size check in the first test.
        if (query.next()) out.insert(name, query.value(0).toString());
    }
    return out;
}

// Runs a query that yields one number, as the admin connection. Without a result row it returns
// -1, which lies below the lower bound of every check in this file, so a failed query cannot pass
// for a count of zero where zero is expected.
int count(const ScratchDatabase& db, const QString& sql) {
    QSqlQuery query(db.admin());
    expectOk(query.exec(sql), query);
    return query.next() ? query.value(0).toInt() : -1;
}

// Loads two separate databases with the same arguments and compares them table by table, then
// loads one of them a second time.
TEST(DemoDataTest, SameScaleAndAnchorGiveTheSameRows) {
    ScratchDatabase first(QStringLiteral("demo_a"));
    ScratchDatabase second(QStringLiteral("demo_b"));
    first.exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-01')"));
    second.exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-01')"));
    const QMap<QString, QString> a = contentDigests(first);
    const QMap<QString, QString> b = contentDigests(second);
    // Must hold before the loop, which walks the keys of the first map and would not notice a
    // table missing there. A table missing from the second map shows up by itself: value() then
    // returns an empty string, which equals no digest.
    ASSERT_EQ(a.size(), static_cast<int>(std::size(kTables)));
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
        // Two empty tables have equal digests too, so equality alone would accept a generator that
        // wrote nothing. A count such as 10 is not caught by mistake, since "10:" does not start
        // with "0:".
        EXPECT_FALSE(it.value().startsWith(QStringLiteral("0:"))) << it.key().toStdString();
    }

    // Loading again into the same database replaces the rows instead of adding to them.
    second.exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-01')"));
    // Map equality compares keys and digests together. Rows added by a second load would change
    // both the count and the hash.
    EXPECT_EQ(contentDigests(second), a);
}

// Loads scale 1 once and runs a list of counting queries against it. The anchor date in the CALL
// also appears inside two of the queries, so it has to be changed in all three places together.
TEST(DemoDataTest, ScaleOneHoldsEveryKindOfRowTheReportNeeds) {
    ScratchDatabase db(QStringLiteral("demo_kinds"));
    db.exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-15')"));
    // One expected count with inclusive bounds. Equal bounds ask for an exact number, as in 420 to
    // 420; a range such as 1 to 100000 mainly asks that the kind of row exists.
    struct Check {
        const char* what;
        const char* sql;
        int atLeast;
        int atMost;
    };
    // In the logo checks substr counts bytes from 1, so position 9 is the first byte after an
    // 8-byte header. The traceability check turns null into 0 because count(DISTINCT) skips nulls;
    // 0, 1, 2 and 3 then make the expected 4. The last query adds up three orphan counts: each
    // LEFT JOIN keeps rows whose partner is missing. Optional references are first limited to
    // non-null values, while a weighing with a null order counts as broken.
    const Check checks[] = {
        {"production orders", "SELECT count(*) FROM zenta_pcp.tabela_pcp", 420, 420},
        {"lots", "SELECT count(*) FROM zenta_pcp.lote_entrada", 4200, 4200},
        {"weighings", "SELECT count(*) FROM zenta_pec.pesagem_desossa", 3360, 3360},
        {"lots produced on the anchor day",
         "SELECT count(*) FROM zenta_pcp.lote_entrada WHERE data_producao = '2026-12-15'", 1, 1000},
        {"nothing after the anchor day",
         "SELECT count(*) FROM zenta_pcp.lote_entrada WHERE data_producao > '2026-12-15'", 0, 0},
        {"company without logo", "SELECT count(*) FROM zenta_fis.empresa WHERE logotipo IS NULL", 1,
         1},
        {"logo with the 8-byte header",
         "SELECT count(*) FROM zenta_fis.empresa WHERE substr(logotipo, 1, 4) = '\\x01000001' "
         "AND substr(logotipo, 9, 2) = 'BM'",
         1, 9},
        {"plain BMP logo",
         "SELECT count(*) FROM zenta_fis.empresa WHERE substr(logotipo, 1, 2) = 'BM'", 1, 9},
        {"deboning and offal lines",
         "SELECT count(DISTINCT tipo_processo) FROM zenta_pcp.linha_producao "
         "WHERE ativa = 1 AND tipo_processo IN ('D', 'M')",
         2, 2},
        {"inactive line", "SELECT count(*) FROM zenta_pcp.linha_producao WHERE ativa = 0", 1, 9},
        {"destination MI", "SELECT count(*) FROM zenta_pec.destino_abate WHERE sigla = 'MI'", 1, 1},
        {"inactive destination of type D",
         "SELECT count(*) FROM zenta_pec.destino_abate WHERE tipo_destino = 'D' AND ativo = 0", 1,
         9},
        {"traceability references 1, 2, 3 and none",
         "SELECT count(DISTINCT coalesce(referencia_rastreabilidade, 0)) FROM zenta_pcp.familia", 4,
         4},
        {"product without conservation type",
         "SELECT count(*) FROM zenta_ven.produto WHERE id_tipo_conservacao IS NULL", 1, 9},
        {"items without sale order",
         "SELECT count(*) FROM zenta_pcp.item_tabela_pcp WHERE id_ordem_venda IS NULL", 1, 100000},
        {"sale orders without destination",
         "SELECT count(*) FROM zenta_ven.ordem_venda WHERE id_destino_abate IS NULL", 1, 100000},
        {"items with own traceability code",
         "SELECT count(*) FROM zenta_pcp.item_tabela_pcp WHERE rastreabilidade <> 'X'", 1, 100000},
        {"returned lots",
         "SELECT count(*) FROM zenta_pcp.lote_entrada WHERE id_item_lote_devolucao IS NOT NULL", 1,
         100000},
        {"DEV lots without return item",
         "SELECT count(*) FROM zenta_pcp.lote_entrada WHERE especie_movimento = 'DEV' "
         "AND id_item_lote_devolucao IS NULL",
         1, 100000},
        {"lots from a product reception",
         "SELECT count(*) FROM zenta_pcp.lote_entrada WHERE id_item_recepcao_produto IS NOT NULL",
         1, 100000},
        {"quartered received lots",
         "SELECT count(*) FROM zenta_pcp.quarteio q JOIN zenta_pcp.lote_entrada l "
         "ON l.id_lote_entrada = q.id_lote_entrada WHERE l.id_item_recepcao_produto IS NOT NULL",
         1, 100000},
        {"weighings without weight",
         "SELECT count(*) FROM zenta_pec.pesagem_desossa WHERE peso IS NULL", 1, 1000},
        {"orders outside planned production",
         "SELECT count(*) FROM zenta_pcp.tabela_pcp WHERE origem <> 'P'", 1, 1000},
        {"broken references (no foreign-key checks during the load)",
         "SELECT (SELECT count(*) FROM zenta_pcp.lote_entrada l LEFT JOIN "
         "zenta_pcp.item_tabela_pcp i "
         "ON i.id_item_tabela_pcp = l.id_item_tabela_pcp "
         "WHERE l.id_item_tabela_pcp IS NOT NULL AND i.id_item_tabela_pcp IS NULL) + "
         "(SELECT count(*) FROM zenta_pec.pesagem_desossa p LEFT JOIN zenta_pcp.ordem_producao o "
         "ON o.id_ordem_producao = p.id_ordem_producao WHERE o.id_ordem_producao IS NULL) + "
         "(SELECT count(*) FROM zenta_pcp.item_tabela_pcp i LEFT JOIN zenta_ven.ordem_venda o "
         "ON o.id_ordem_venda = i.id_ordem_venda WHERE i.id_ordem_venda IS NOT NULL "
         "AND o.id_ordem_venda IS NULL)",
         0, 0},
    };
    // The EXPECT macros let the loop go on after a failure, so one run reports every count that is
    // out of range, each labelled with its description.
    for (const Check& check : checks) {
        const int n = count(db, QString::fromUtf8(check.sql));
        EXPECT_GE(n, check.atLeast) << check.what;
        EXPECT_LE(n, check.atMost) << check.what;
    }
}

// Reads through an application session with the role enabled instead of the admin connection, so
// the result is what a logged-in user gets. Joining the codes into one ordered text makes a
// missing company and an extra one both fail the same comparison.
TEST(DemoDataTest, LoginUserSeesTheDemoCompaniesItMay) {
    ScratchDatabase db(QStringLiteral("demo_permitidas"));
    db.exec(QStringLiteral("CALL zenta_demo.gerar(1, DATE '2026-12-15')"));
    AppSession session(db.connectionText());
    session.enableRole();
    EXPECT_EQ(session
                  .value(QStringLiteral("SELECT string_agg(CAST(codigo_empresa AS text), ',' "
                                        "ORDER BY codigo_empresa) FROM zenta.empresas_permitidas"))
                  .toString(),
              QStringLiteral("1,2,3"));
}

// The refusal is the expected result here, so the call runs on a plain query whose error can be
// read. Checking the message matters: a missing procedure or a syntax error would also make exec()
// return false.
TEST(DemoDataTest, GeneratorRefusesABadScale) {
    ScratchDatabase db(QStringLiteral("demo_bad"));
    QSqlQuery query(db.admin());
    EXPECT_FALSE(query.exec(QStringLiteral("CALL zenta_demo.gerar(0, DATE '2026-12-15')")));
    EXPECT_TRUE(query.lastError().text().contains(QStringLiteral("escala inválida")))
        << query.lastError().text().toStdString();
}

}  // namespace
}  // namespace desossa::test

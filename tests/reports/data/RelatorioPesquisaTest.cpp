/*
 * Checks the Oracle text of the production order search as a string, with no database: the dates
 * come quoted as dd/MM/yyyy and the line condition appears once a line is chosen.
 */
#include "reports/RelatorioDados.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

TEST(PesquisaOrdemProducao, QuotesTheDatesAndTheLineKey) {
    FiltroRastreabilidade f;
    f.dataInicio = QDate(2024, 2, 1);
    f.dataFim = QDate(2024, 2, 29);
    const QString todas = RelatorioDados::sqlPesquisaOrdemProducao(f, SqlDialect::Oracle);
    // The match is exact down to the runs of spaces, so reflowing the SQL text fails here.
    EXPECT_TRUE(todas.contains(
        QStringLiteral("between '01/02/2024' and '29/02/2024'   and t.Id_Tabela_Pcp not in")));
    EXPECT_FALSE(todas.contains(QStringLiteral("id_linha_producao")));
    f.idLinhaProducao = 12;
    const QString uma = RelatorioDados::sqlPesquisaOrdemProducao(f, SqlDialect::Oracle);
    EXPECT_TRUE(
        uma.contains(QStringLiteral("'29/02/2024'   and t.id_linha_producao = '12'    and "
                                    "t.Id_Tabela_Pcp not in (select numero "
                                    "from zenta.clausula_in where chave = 1)")));
}

}  // namespace
}  // namespace desossa

#include "data/SqlCatalogue.h"

namespace desossa::sqlcatalogue {

namespace {

// The traces read only what the report's two statements read: the production orders, the
// deboning's weighings with their carcasses and lots, and the production lines. Everything else
// a trace shows comes from the report's own statements, run for the orders found here.
const SqlStatement kRastreio[] = {
    // Whether an order exists in the lines the session's companies may see.
    {"Rastreio.OrdemExiste",
     R"sql(SELECT COUNT(1) EXISTE
  FROM ZENTA_PCP.TABELA_PCP TP
 WHERE TP.ID_TABELA_PCP = :id_tabela_pcp
   AND TP.ID_LINHA_PRODUCAO = DECODE(:id_linha_producao, 0, TP.ID_LINHA_PRODUCAO, :id_linha_producao))sql",
     R"sql(SELECT COUNT(1) "EXISTE"
  FROM zenta_pcp.tabela_pcp tp
 WHERE tp.id_tabela_pcp = :id_tabela_pcp
   AND tp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN tp.id_linha_producao ELSE :id_linha_producao END)sql",
     "EXISTE"},
    // The orders whose deboning weighed carcasses slaughtered in the range: the slaughter date of
    // the carcass, else of the lot, as the entries statement dates them.
    {"Rastreio.OrdensDoAbate",
     R"sql(SELECT DISTINCT OP.ID_TABELA_PCP OP
  FROM ZENTA_PEC.PESAGEM_DESOSSA PD,
       ZENTA_PCP.ORDEM_PRODUCAO OP,
       ZENTA_PCP.TABELA_PCP TP,
       ZENTA_PCP.LOTE_ENTRADA LE,
       ZENTA_PEC.REGISTRO_ABATE R
 WHERE OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
   AND TP.ID_TABELA_PCP = OP.ID_TABELA_PCP
   AND LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
   AND R.ID_REGISTRO_ABATE (+) = PD.ID_REGISTRO_ABATE
   AND NVL(R.DATA_ABATE, LE.DATA_ABATE) BETWEEN :data_abate_inicial AND :data_abate_final
   AND TP.ID_LINHA_PRODUCAO = DECODE(:id_linha_producao, 0, TP.ID_LINHA_PRODUCAO, :id_linha_producao)
 ORDER BY 1)sql",
     R"sql(SELECT DISTINCT CAST(op.id_tabela_pcp AS bigint) "OP"
  FROM zenta_pec.pesagem_desossa pd
       JOIN zenta_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
       JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = op.id_tabela_pcp
       JOIN zenta_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
       LEFT JOIN zenta_pec.registro_abate r ON r.id_registro_abate = pd.id_registro_abate
 WHERE COALESCE(r.data_abate, le.data_abate) BETWEEN :data_abate_inicial AND :data_abate_final
   AND tp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN tp.id_linha_producao ELSE :id_linha_producao END
 ORDER BY 1)sql",
     "OP"},
};

}  // namespace

std::span<const SqlStatement> rastreioStatements() {
    return kRastreio;
}

}  // namespace desossa::sqlcatalogue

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
    // the carcass, else of the lot, as the entries statement dates them. The two cases are read
    // apart so that each starts from its date index and reaches the weighings by key: one
    // condition over the carcass's date or the lot's would scan every weighing.
    {"Rastreio.OrdensDoAbate",
     R"sql(SELECT DISTINCT OP.ID_TABELA_PCP OP
  FROM (SELECT PD.ID_ORDEM_PRODUCAO
          FROM ZENTA_PEC.PESAGEM_DESOSSA PD
         WHERE PD.ID_REGISTRO_ABATE IN (SELECT R.ID_REGISTRO_ABATE
                                          FROM ZENTA_PEC.REGISTRO_ABATE R
                                         WHERE R.DATA_ABATE BETWEEN :data_abate_inicial AND :data_abate_final)
        UNION
        SELECT PD.ID_ORDEM_PRODUCAO
          FROM ZENTA_PEC.PESAGEM_DESOSSA PD
         WHERE PD.ID_LOTE_ENTRADA IN (SELECT LE.ID_LOTE_ENTRADA
                                        FROM ZENTA_PCP.LOTE_ENTRADA LE
                                       WHERE LE.DATA_ABATE BETWEEN :data_abate_inicial AND :data_abate_final)
           AND NOT EXISTS (SELECT 1
                             FROM ZENTA_PEC.REGISTRO_ABATE R
                            WHERE R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE
                              AND R.DATA_ABATE IS NOT NULL)) PD,
       ZENTA_PCP.ORDEM_PRODUCAO OP,
       ZENTA_PCP.TABELA_PCP TP
 WHERE OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
   AND TP.ID_TABELA_PCP = OP.ID_TABELA_PCP
   AND TP.ID_LINHA_PRODUCAO = DECODE(:id_linha_producao, 0, TP.ID_LINHA_PRODUCAO, :id_linha_producao)
 ORDER BY 1)sql",
     // The keys go in as arrays: PostgreSQL then probes the weighings' indexes, where a
     // semi-join is costed as a scan of every weighing.
     R"sql(SELECT DISTINCT CAST(op.id_tabela_pcp AS bigint) "OP"
  FROM (SELECT pd.id_ordem_producao
          FROM zenta_pec.pesagem_desossa pd
         WHERE pd.id_registro_abate = ANY (ARRAY(
                   SELECT r.id_registro_abate
                     FROM zenta_pec.registro_abate r
                    WHERE r.data_abate BETWEEN :data_abate_inicial AND :data_abate_final))
        UNION
        SELECT pd.id_ordem_producao
          FROM zenta_pec.pesagem_desossa pd
         WHERE pd.id_lote_entrada = ANY (ARRAY(
                   SELECT le.id_lote_entrada
                     FROM zenta_pcp.lote_entrada le
                    WHERE le.data_abate BETWEEN :data_abate_inicial AND :data_abate_final))
           AND NOT EXISTS (SELECT 1
                             FROM zenta_pec.registro_abate r
                            WHERE r.id_registro_abate = pd.id_registro_abate
                              AND r.data_abate IS NOT NULL)) pd
       JOIN zenta_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
       JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = op.id_tabela_pcp
 WHERE tp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN tp.id_linha_producao ELSE :id_linha_producao END
 ORDER BY 1)sql",
     "OP"},
};

}  // namespace

std::span<const SqlStatement> rastreioStatements() {
    return kRastreio;
}

}  // namespace desossa::sqlcatalogue

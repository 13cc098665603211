/*
 * Holds four PostgreSQL texts in two pairs, one for the production rows and one for the weighed
 * entries. They take the same bound filters and read their lists from zenta.clausula_in, which
 * must be filled before a run: chave 1 holds the orders, 2 the pieces and 3 the destinations. A
 * filter flag of 0 lets rows pass whatever the other values say, 1 applies the condition, and a
 * line id of 0 means every line. Both texts of a pair give the same columns in the same sequence,
 * so their results can be compared cell by cell.
 */
#include "ReferenceQueries.h"

namespace desossa::test {

// The two report queries ported to PostgreSQL join for join as the Oracle texts are written,
// without the shaping for the planner: the shaped ports must return their rows in their order.

const char* const kRelatorioReferencia = R"sql(  SELECT    /*PRG#8896 */
        v.sif "SIF",
        v.codigo_rastreabilidade "CODIGO_RASTREABILIDADE",
        v.volume "VOLUME",
        v.peso "PESO",
        v.media_volume "MEDIA_VOLUME",
        replace(to_char(round(v.media_pecas, 2), 'fm90.90'), '.', ',') "MEDIA_PECAS",
        v.data_producao "DATA_PRODUCAO",
        v.codigo_produto "CODIGO_PRODUTO",
        v.descricao_produto "DESCRICAO_PRODUTO",
        v.conservacao "CONSERVACAO",
        v.destino "DESTINO",
        v.tipo_processo "TIPO_PROCESSO",
        v.processo "PROCESSO",
        v.nome_usuario "NOME_USUARIO",
        v.quantidade "QUANTIDADE",
        v.op "OP"
 FROM (
        SELECT concat('Serviço de Inspeção Federal - SIF ', CASE WHEN (NOT (lp.sif IS NULL)) AND (NOT (lp.local_producao IS NULL)) THEN
                                 concat(lp.sif, ' - ', lp.local_producao)
                         ELSE concat(emp.sif, ' - ', COALESCE(lp.local_producao, concat(emp.cidade, '-', emp.uf))) END) sif,
             CASE WHEN COALESCE(i.rastreabilidade, 'X') = 'X' THEN pkg_parametros.formata_cod_rastreabilidade(lp.codigo_empresa, COALESCE(l.codigo_sif, lp.sif), l.data_impressa)
               ELSE pkg_parametros.reformata_cod_rastreabilidade(i.codigo_empresa, i.rastreabilidade) END codigo_rastreabilidade,
             round(SUM(l.quantidade), 2) quantidade,
             SUM(1) volume,
             SUM(l.peso) peso,
             (SUM(l.peso) / COUNT(1)) media_volume,
             (SUM(l.peso) / SUM(l.quantidade)) media_pecas,
             l.data_producao data_producao,
             CAST(p.codigo_produto AS numeric) codigo_produto,
             p.descricao descricao_produto,
             COALESCE(t.descricao, '-') conservacao,
             COALESCE(d.descricao, 'MI') destino,
             lp.tipo_processo,
             CASE lp.tipo_processo WHEN 'M' THEN 'Rastreabilidade - Síntese de Miúdo (Produção)'
                                   WHEN 'D' THEN 'Rastreabilidade - Síntese de Desossa (Produção)' END processo,
             session_user nome_usuario,
             tp.id_tabela_pcp op

       FROM (select numero id_tabela_pcp from zenta.clausula_in where chave = 1) filtroop
            JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = filtroop.id_tabela_pcp
            JOIN zenta_pcp.linha_producao lp ON lp.id_linha_producao = tp.id_linha_producao
            JOIN zenta_fis.empresa emp ON emp.codigo_empresa = lp.codigo_empresa
            JOIN zenta_pcp.item_tabela_pcp i ON i.id_tabela_pcp = tp.id_tabela_pcp
            JOIN zenta_pcp.lote_entrada l
              ON l.id_item_tabela_pcp = i.id_item_tabela_pcp
             AND l.id_tabela_pcp = tp.id_tabela_pcp
            JOIN zenta_ven.produto p ON p.sequencial_produto = i.sequencial_produto
            JOIN zenta_ven.tipo_conservacao t ON t.id_tipo_conservacao = p.id_tipo_conservacao
            LEFT JOIN zenta_ven.ordem_venda o ON o.id_ordem_venda = i.id_ordem_venda
            LEFT JOIN zenta_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate
      where lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
         AND (((:filtrar_data_producao = 1) and
               (l.data_producao BETWEEN :data_inicial AND :data_final)) or
               (:filtrar_data_producao = 0))
         AND (((:filtrar_data_abate = 1) and
               (l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
               (:filtrar_data_abate = 0))
         and (((:filtrar_tipo_peca = 1) and
               (exists (select 1
                          from zenta_pcp.grupo g
                              ,zenta_pcp.familia f
                         where g.id_familia = f.id_familia
                           and g.id_grupo = p.id_grupo
                           and f.referencia_rastreabilidade in (select numero from zenta.clausula_in where chave = 2)))) or
               (:filtrar_tipo_peca = 0))
         and (((:filtrar_destino = 1) and
               (COALESCE(d.sigla, 'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
               (:filtrar_destino = 0))
         AND l.id_item_lote_devolucao is null
         and l.id_item_recepcao_produto is null

      GROUP BY emp.sif,
               emp.cidade,
               emp.uf,
               lp.sif,
               lp.local_producao,
               lp.tipo_processo,
               l.data_producao,
               p.codigo_produto,
               p.descricao,
               COALESCE(t.descricao, '-'),
               COALESCE(d.descricao, 'MI'),
               lp.sif,
               i.data_abate,
               i.rastreabilidade,
               i.codigo_empresa,
               p.descricao,
               tp.id_tabela_pcp,
               lp.codigo_empresa,
               l.codigo_sif,
               l.data_impressa
      ) v
ORDER BY v.tipo_processo,
         v.data_producao,
         v.codigo_produto)sql";

// The filters only choose orders: validas keeps each order with at least one matching lot, and
// then all weighings of its deboning count, whatever their own dates. The quarteio join can repeat
// a weighing, which DISTINCT undoes before the sums. It needs id_pesagem_desossa for that: a
// weighing of 80 joined twice counts once, while two separate weighings of 80 stay two. The
// slaughter date is the carcass's, or the lot's where there is none. A quartered lot whose family
// has a piece code shows the piece's name, any other the product.
const char* const kRelEntradasReferencia = R"sql(SELECT  /*PRG#8896 */
       descricao "DESCRICAO",
       ordem "ORDEM",
       tipo "TIPO",
       sif "SIF",
       data_abate "DATA_ABATE",
       procedencia "PROCEDENCIA",
       classificado_abate "CLASSIFICADO_ABATE",
       classificacao_rastreabilidade "CLASSIFICACAO_RASTREABILIDADE",
       op "OP",
       COUNT(1) "TOTAL",
       SUM(peso) "PESO"
FROM (
      SELECT DISTINCT 1 ordem,
             da.descricao tipo,
             COALESCE(tr.sif, le.codigo_sif, emp.sif) sif,
             f.referencia_rastreabilidade,
             case when ((q.id_quarteio is null) or (f.referencia_rastreabilidade is null)) then concat(p.codigo_produto, ' - ', p.descricao)
               else CASE f.referencia_rastreabilidade WHEN 1 THEN 'TRASEIRO' WHEN 2 THEN 'PONTA DE AGULHA' WHEN 3 THEN 'DIANTEIRO' END
                 end descricao,
             r.sequencia_abate,
             COALESCE(r.data_abate, le.data_abate) data_abate,
             pr.descricao procedencia,
             COALESCE(pd.peso, 0) peso,
             COALESCE(tr.classificado_abate, da.classificado_abate) classificado_abate,
             COALESCE(tr.classificacao_rastreabilidade, da.classificacao_rastreabilidade) classificacao_rastreabilidade,
             pd.id_pesagem_desossa,
             tp.id_tabela_pcp op
        FROM (
              select l.id_tabela_pcp
                FROM zenta_pcp.lote_entrada l
                     JOIN zenta_pcp.linha_producao lp ON lp.id_linha_producao = l.id_linha_producao
                     JOIN zenta_fis.empresa emp ON emp.codigo_empresa = lp.codigo_empresa
                     JOIN zenta_ven.produto p ON l.sequencial_produto = p.sequencial_produto
                     JOIN zenta_pcp.item_tabela_pcp i ON l.id_item_tabela_pcp = i.id_item_tabela_pcp
                     LEFT JOIN zenta_ven.tipo_conservacao t ON p.id_tipo_conservacao = t.id_tipo_conservacao
                     LEFT JOIN zenta_ven.ordem_venda o ON i.id_ordem_venda = o.id_ordem_venda
                     LEFT JOIN zenta_pec.destino_abate d ON o.id_destino_abate = d.id_destino_abate
                     LEFT JOIN zenta_pcp.grupo gr ON p.id_grupo = gr.id_grupo
               WHERE l.id_tabela_pcp = ANY (ARRAY(select numero from zenta.clausula_in where chave = 1))
                 AND lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
                 AND (((:filtrar_data_producao = 1) and
                       (l.data_producao BETWEEN :data_inicial AND :data_final)) or
                       (:filtrar_data_producao = 0))
                 AND (((:filtrar_data_abate = 1) and
                       (l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
                       (:filtrar_data_abate = 0))
                 and (((:filtrar_tipo_peca = 1) and
                       (exists (select 1
                                  from zenta_pcp.grupo g
                                      ,zenta_pcp.familia f
                                 where g.id_familia = f.id_familia
                                   and g.id_grupo = p.id_grupo
                                   and f.referencia_rastreabilidade in (select numero from zenta.clausula_in where chave = 2)))) or
                       (:filtrar_tipo_peca = 0))
                 and (((:filtrar_destino = 1) and
                       (COALESCE(d.sigla, 'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
                       (:filtrar_destino = 0))
                 AND l.especie_movimento <> 'DEV'
                 AND l.id_item_lote_devolucao is null
                 and l.id_item_recepcao_produto is null
            group by l.id_tabela_pcp
             ) validas
             JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = validas.id_tabela_pcp
             JOIN zenta_pcp.linha_producao lp ON tp.id_linha_producao = lp.id_linha_producao
             JOIN zenta_fis.empresa emp ON lp.codigo_empresa = emp.codigo_empresa
             JOIN zenta_pcp.ordem_producao op ON op.id_tabela_pcp = tp.id_tabela_pcp
              AND op.id_tabela_pcp = validas.id_tabela_pcp
             JOIN zenta_pcp.procedencia pr ON op.id_procedencia = pr.id_procedencia
             JOIN zenta_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao
             JOIN zenta_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
             JOIN zenta_ven.produto p ON pd.sequencial_produto = p.sequencial_produto
             JOIN zenta_mat.material m ON p.codigo_material = m.codigo_material
             LEFT JOIN zenta_pec.registro_abate r ON pd.id_registro_abate = r.id_registro_abate
             LEFT JOIN zenta_pec.lote_abate la ON r.id_lote_abate = la.id_lote_abate
             LEFT JOIN zenta_pec.destino_abate da ON r.procedencia_final = da.id_destino_abate
             LEFT JOIN zenta_pcp.quarteio q ON pd.id_lote_entrada = q.id_lote_entrada
             LEFT JOIN zenta_pcp.familia f ON tp.id_familia = f.id_familia
             LEFT JOIN LATERAL (SELECT DISTINCT
                    rr.sif,
                    le.id_lote_entrada,
                    e.cidade,
                    e.uf,
                    da.descricao,
                    da.classificado_abate,
                    da.classificacao_rastreabilidade,
                    le.data_abate
               FROM zenta_pcp.lote_entrada le
                    JOIN zenta_ven.item_recepcao_produto ip ON ip.id_item_recepcao_produto = le.id_item_recepcao_produto
                    JOIN zenta_pcp.recepcao_item_rastreado rr ON rr.id_recepcao_item_rastreado = ip.id_recepcao_item_rastreado
                    JOIN zenta_ven.recepcao_produto rp ON rr.id_recepcao_produto = rp.id_recepcao_produto
                    JOIN zenta_pec.destino_abate da ON da.id_destino_abate = rp.id_destino_abate
                    LEFT JOIN zenta_fis.empresa e ON e.sif = rr.sif
              WHERE le.id_lote_entrada = q.id_lote_entrada
             ) tr ON true

       WHERE lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
) entradas
GROUP BY descricao,
         ordem,
         tipo,
         sif,
         data_abate,
         procedencia,
         classificado_abate,
         classificacao_rastreabilidade,
         op
ORDER BY descricao,
         classificacao_rastreabilidade,
         tipo,
         op,
         data_abate desc,
         ordem,
         sif,
         procedencia)sql";

// The shaped ports sorting on the report's texts themselves instead of on their ranks.

const char* const kRelatorioOrdemTextos = R"sql(  SELECT    /*PRG#8896 */
        v.sif "SIF",
        v.codigo "CODIGO_RASTREABILIDADE",
        v.volume "VOLUME",
        v.peso "PESO",
        (v.peso / v.volume) "MEDIA_VOLUME",
        replace(to_char(round((v.peso / v.quantidade), 2), 'fm90.90'), '.', ',') "MEDIA_PECAS",
        v.data_producao "DATA_PRODUCAO",
        v.codigo_numerico "CODIGO_PRODUTO",
        v.descricao_produto "DESCRICAO_PRODUTO",
        v.conservacao "CONSERVACAO",
        v.destino "DESTINO",
        v.tipo_processo "TIPO_PROCESSO",
        CASE v.tipo_processo WHEN 'M' THEN 'Rastreabilidade - Síntese de Miúdo (Produção)'
                             WHEN 'D' THEN 'Rastreabilidade - Síntese de Desossa (Produção)' END "PROCESSO",
        upper(session_user) "NOME_USUARIO",
        round(v.quantidade, 2) "QUANTIDADE",
        v.op "OP"
   FROM (SELECT lp.tipo_processo,
                l.data_producao,
                CAST(p.codigo_produto AS numeric) codigo_numerico,
                l.id_tabela_pcp op,
                p.codigo_produto,
                p.descricao descricao_produto,
                COALESCE(t.descricao, '-') conservacao,
                COALESCE(d.descricao, 'MI') destino,
                i.data_abate,
                i.rastreabilidade,
                i.codigo_empresa,
                l.codigo_sif,
                l.data_impressa,
                concat('Serviço de Inspeção Federal - SIF ', CASE WHEN (NOT (lp.sif IS NULL)) AND (NOT (lp.local_producao IS NULL)) THEN
                                 concat(lp.sif, ' - ', lp.local_producao)
                         ELSE concat(emp.sif, ' - ', COALESCE(lp.local_producao, concat(emp.cidade, '-', emp.uf))) END) sif,
                CASE WHEN COALESCE(i.rastreabilidade, 'X') = 'X' THEN cf.codigo ELSE cr.codigo END codigo,
                SUM(l.quantidade) quantidade,
                SUM(1) volume,
                SUM(l.peso) peso
           FROM (select distinct numero from zenta.clausula_in where chave = 1) k
                JOIN zenta_pcp.lote_entrada l ON l.id_tabela_pcp = k.numero
                JOIN zenta_pcp.item_tabela_pcp i
                  ON i.id_item_tabela_pcp = l.id_item_tabela_pcp
                 AND i.id_tabela_pcp = l.id_tabela_pcp
                JOIN zenta_ven.produto p ON p.sequencial_produto = i.sequencial_produto
                JOIN zenta_ven.tipo_conservacao t ON t.id_tipo_conservacao = p.id_tipo_conservacao
                LEFT JOIN zenta_ven.ordem_venda o ON o.id_ordem_venda = i.id_ordem_venda
                LEFT JOIN zenta_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate
                JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = l.id_tabela_pcp
                JOIN zenta_pcp.linha_producao lp ON lp.id_linha_producao = tp.id_linha_producao
                JOIN zenta_fis.empresa emp ON emp.codigo_empresa = lp.codigo_empresa
                LEFT JOIN LATERAL (
                     SELECT pkg_parametros.formata_cod_rastreabilidade(lp.codigo_empresa, COALESCE(l.codigo_sif, lp.sif), l.data_impressa) codigo
                     OFFSET 0) cf ON true
                LEFT JOIN LATERAL (
                     SELECT pkg_parametros.reformata_cod_rastreabilidade(i.codigo_empresa, i.rastreabilidade) codigo
                     OFFSET 0) cr ON true
          WHERE lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
            AND (((:filtrar_data_producao = 1) and
                  (l.data_producao BETWEEN :data_inicial AND :data_final)) or
                  (:filtrar_data_producao = 0))
            AND (((:filtrar_data_abate = 1) and
                  (l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
                  (:filtrar_data_abate = 0))
            and (((:filtrar_tipo_peca = 1) and
                  (exists (select 1
                             from zenta_pcp.grupo g
                                 ,zenta_pcp.familia f
                            where g.id_familia = f.id_familia
                              and g.id_grupo = p.id_grupo
                              and f.referencia_rastreabilidade in (select numero from zenta.clausula_in where chave = 2)))) or
                  (:filtrar_tipo_peca = 0))
            and (((:filtrar_destino = 1) and
                  (COALESCE(d.sigla, 'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
                  (:filtrar_destino = 0))
            AND l.id_item_lote_devolucao is null
            and l.id_item_recepcao_produto is null
          GROUP BY lp.tipo_processo, l.data_producao, CAST(p.codigo_produto AS numeric), l.id_tabela_pcp,
                   p.codigo_produto, p.descricao, COALESCE(t.descricao, '-'), COALESCE(d.descricao, 'MI'),
                   i.data_abate, i.rastreabilidade, i.codigo_empresa, l.codigo_sif, l.data_impressa,
                   lp.sif, lp.local_producao, emp.sif, emp.cidade, emp.uf,
                   CASE WHEN COALESCE(i.rastreabilidade, 'X') = 'X' THEN cf.codigo ELSE cr.codigo END
          ORDER BY lp.tipo_processo, l.data_producao, CAST(p.codigo_produto AS numeric), l.id_tabela_pcp,
                   p.codigo_produto, p.descricao, COALESCE(t.descricao, '-'), COALESCE(d.descricao, 'MI'),
                   i.data_abate, i.rastreabilidade, i.codigo_empresa, l.codigo_sif, l.data_impressa
        ) v
ORDER BY v.tipo_processo,
         v.data_producao,
         v.codigo_numerico,
         v.op,
         v.codigo_produto,
         v.descricao_produto,
         v.conservacao,
         v.destino,
         v.data_abate,
         v.rastreabilidade,
         v.codigo_empresa,
         v.codigo_sif,
         v.data_impressa)sql";

// Here EXISTS stops at an order's first matching lot, and the distinct list keeps an order entered
// twice from doubling its weighings. OFFSET 0 keeps PostgreSQL from merging the subqueries into
// the outer query. With no DISTINCT over the weighings, the sums rely on each one meeting at most
// one quarteio row. Reception data is joined only where a quarteio row exists, as in the
// reference, whose lateral join starts from that row's lot. The final sort covers all nine
// grouping columns, so no two rows tie and their sequence is fixed.
const char* const kRelEntradasOrdemTextos = R"sql(SELECT  /*PRG#8896 */
       descricao "DESCRICAO",
       ordem "ORDEM",
       tipo "TIPO",
       sif "SIF",
       data_abate "DATA_ABATE",
       procedencia "PROCEDENCIA",
       classificado_abate "CLASSIFICADO_ABATE",
       classificacao_rastreabilidade "CLASSIFICACAO_RASTREABILIDADE",
       op "OP",
       COUNT(1) "TOTAL",
       SUM(peso) "PESO"
FROM (
      SELECT 1 ordem,
             da.descricao tipo,
             COALESCE(rr.sif, le.codigo_sif, emp.sif) sif,
             case when ((q.id_quarteio is null) or (f.referencia_rastreabilidade is null)) then concat(p.codigo_produto, ' - ', p.descricao)
               else CASE f.referencia_rastreabilidade WHEN 1 THEN 'TRASEIRO' WHEN 2 THEN 'PONTA DE AGULHA' WHEN 3 THEN 'DIANTEIRO' END
                 end descricao,
             COALESCE(r.data_abate, le.data_abate) data_abate,
             pr.descricao procedencia,
             COALESCE(pw.peso, 0) peso,
             COALESCE(rda.classificado_abate, da.classificado_abate) classificado_abate,
             COALESCE(rda.classificacao_rastreabilidade, da.classificacao_rastreabilidade) classificacao_rastreabilidade,
             tp.id_tabela_pcp op
        FROM (SELECT op.id_tabela_pcp,
                     op.id_procedencia,
                     pd.id_lote_entrada,
                     pd.id_registro_abate,
                     pd.sequencial_produto,
                     pd.peso
               FROM (SELECT op.id_ordem_producao, op.id_tabela_pcp, op.id_procedencia
                       FROM (select distinct numero from zenta.clausula_in where chave = 1) k
                            JOIN zenta_pcp.ordem_producao op ON op.id_tabela_pcp = k.numero
                      WHERE EXISTS (
                      select 1
                        FROM zenta_pcp.lote_entrada l
                             JOIN zenta_pcp.linha_producao lp ON lp.id_linha_producao = l.id_linha_producao
                             JOIN zenta_fis.empresa emp ON emp.codigo_empresa = lp.codigo_empresa
                             JOIN zenta_ven.produto p ON l.sequencial_produto = p.sequencial_produto
                             JOIN zenta_pcp.item_tabela_pcp i ON l.id_item_tabela_pcp = i.id_item_tabela_pcp
                             LEFT JOIN zenta_ven.ordem_venda o ON i.id_ordem_venda = o.id_ordem_venda
                             LEFT JOIN zenta_pec.destino_abate d ON o.id_destino_abate = d.id_destino_abate
                       WHERE l.id_tabela_pcp = k.numero
                         AND lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
                         AND (((:filtrar_data_producao = 1) and
                               (l.data_producao BETWEEN :data_inicial AND :data_final)) or
                               (:filtrar_data_producao = 0))
                         AND (((:filtrar_data_abate = 1) and
                               (l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
                               (:filtrar_data_abate = 0))
                         and (((:filtrar_tipo_peca = 1) and
                               (exists (select 1
                                          from zenta_pcp.grupo g
                                              ,zenta_pcp.familia f
                                         where g.id_familia = f.id_familia
                                           and g.id_grupo = p.id_grupo
                                           and f.referencia_rastreabilidade in (select numero from zenta.clausula_in where chave = 2)))) or
                               (:filtrar_tipo_peca = 0))
                         and (((:filtrar_destino = 1) and
                               (COALESCE(d.sigla, 'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
                               (:filtrar_destino = 0))
                         AND l.especie_movimento <> 'DEV'
                         AND l.id_item_lote_devolucao is null
                         and l.id_item_recepcao_produto is null)
                     OFFSET 0) op
                    JOIN zenta_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao
              OFFSET 0
             ) pw
             JOIN zenta_pcp.tabela_pcp tp ON tp.id_tabela_pcp = pw.id_tabela_pcp
             JOIN zenta_pcp.linha_producao lp ON tp.id_linha_producao = lp.id_linha_producao
             JOIN zenta_fis.empresa emp ON lp.codigo_empresa = emp.codigo_empresa
             JOIN zenta_pcp.procedencia pr ON pw.id_procedencia = pr.id_procedencia
             JOIN zenta_pcp.lote_entrada le ON le.id_lote_entrada = pw.id_lote_entrada
             JOIN zenta_ven.produto p ON pw.sequencial_produto = p.sequencial_produto
             JOIN zenta_mat.material m ON p.codigo_material = m.codigo_material
             LEFT JOIN zenta_pec.registro_abate r ON pw.id_registro_abate = r.id_registro_abate
             LEFT JOIN zenta_pec.destino_abate da ON r.procedencia_final = da.id_destino_abate
             LEFT JOIN zenta_pcp.quarteio q ON pw.id_lote_entrada = q.id_lote_entrada
             LEFT JOIN zenta_pcp.familia f ON tp.id_familia = f.id_familia
             LEFT JOIN (zenta_ven.item_recepcao_produto ip
                        JOIN zenta_pcp.recepcao_item_rastreado rr ON rr.id_recepcao_item_rastreado = ip.id_recepcao_item_rastreado
                        JOIN zenta_ven.recepcao_produto rp ON rr.id_recepcao_produto = rp.id_recepcao_produto
                        JOIN zenta_pec.destino_abate rda ON rda.id_destino_abate = rp.id_destino_abate)
                    ON ip.id_item_recepcao_produto = le.id_item_recepcao_produto
                   AND q.id_lote_entrada IS NOT NULL
       WHERE lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
) entradas
GROUP BY descricao,
         ordem,
         tipo,
         sif,
         data_abate,
         procedencia,
         classificado_abate,
         classificacao_rastreabilidade,
         op
ORDER BY descricao,
         classificacao_rastreabilidade,
         tipo,
         op,
         data_abate desc,
         ordem,
         sif,
         procedencia,
         classificado_abate)sql";

}  // namespace desossa::test

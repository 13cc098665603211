/*
 * Supplies the SQL of the report and its search lists in both dialects, as whole queries and as
 * pieces to be joined. The two report queries take their lists from zenta.clausula_in, which must
 * be filled first: chave 1 holds production orders, chave 2 piece references, chave 3 destination
 * codes. With no rows under chave 1 they return nothing. List each order once there, because the
 * Oracle Q_Relatorio joins those rows directly and a second copy would double volume and peso. A
 * filtrar_ flag of 0 switches its condition off, and id_linha_producao 0 accepts every line.
 */
#include "data/SqlCatalogue.h"

namespace desossa::sqlcatalogue {

// The report's statements. Pieces named X.Inicio / X.Linha / ... are joined by the data layer
// with line breaks, as the report adds them one by one. The ports alias every result column in
// upper case, as Oracle names unquoted columns, so both dialects give the data sets the same
// field names; Oracle's || and NVL skip nulls, hence concat() in the ports; Oracle's USER is the
// login name in upper case.
//
// The two report ports are shaped for PostgreSQL's planner and return the same rows in the same
// order as the Oracle texts; why each is written as it is: docs/database.md, "The report queries
// on PostgreSQL".
static const SqlStatement kReport[] = {
    {"Q_LinhaProducao",
     R"sql(select /*PRG #7867*/ *
  from(
        select l.id_linha_producao,
               (l.id_linha_producao||' - '||l.descricao) descricao
          from zenta_pcp.linha_producao l
         where l.ativa = 1
           and l.codigo_empresa IN (SELECT codigo_empresa FROM zenta.empresas_permitidas)
         union all
         select 0 id_linha_producao,
                '<Todas>' descricao
           from dual
      )order by id_linha_producao)sql",
     R"sql(select /*PRG #7867*/ id_linha_producao "ID_LINHA_PRODUCAO", descricao "DESCRICAO"
  from(
        select l.id_linha_producao,
               concat(l.id_linha_producao, ' - ', l.descricao) descricao
          from zenta_pcp.linha_producao l
         where l.ativa = 1
           and l.codigo_empresa IN (SELECT codigo_empresa FROM zenta.empresas_permitidas)
         union all
         select 0 id_linha_producao,
                '<Todas>' descricao
      ) linhas order by id_linha_producao)sql",
     "ID_LINHA_PRODUCAO,DESCRICAO"},
    {"Q_Relatorio",
     R"sql(  SELECT    /*PRG#8896 */
        v.sif,
        v.codigo_rastreabilidade,
        v.volume,
        v.peso,
        v.media_volume,
        replace(to_char(round(v.media_pecas,2),'fm90.90'),'.',',') media_pecas,
        v.data_producao,
        v.codigo_produto,
        v.descricao_produto,
        v.conservacao,
        v.destino,
        v.tipo_processo,
        v.processo,
        v.Nome_Usuario ,
        v.quantidade,
        v.op
 FROM (
        SELECT 'Serviço de Inspeção Federal - SIF '|| CASE WHEN (NOT (LP.SIF IS NULL)) AND (NOT (LP.LOCAL_PRODUCAO IS NULL)) THEN
                                 LP.SIF||' - '||LP.LOCAL_PRODUCAO
                         ELSE (EMP.SIF||' - '|| NVL(LP.LOCAL_PRODUCAO,(EMP.CIDADE || '-' || EMP.UF))) END sif,
             case when nvl(i.rastreabilidade,'X') = 'X' then zenta_pcp.pkg_parametros.FORMATA_COD_RASTREABILIDADE(lp.codigo_empresa,nvl(l.codigo_sif,lp.sif),l.data_impressa)
               else ZENTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(I.Codigo_Empresa, I.rastreabilidade) end codigo_rastreabilidade,
             round(SUM(L.quantidade), 2) quantidade,
             SUM(1) volume,
             SUM(L.peso) peso,
             (SUM(L.peso) / COUNT(1)) media_volume,
             (SUM(L.peso) / SUM(l.quantidade)) media_pecas,
             L.data_producao data_producao,
             to_number(P.codigo_produto) codigo_produto,
             P.descricao descricao_produto,
             NVL(T.descricao, '-') conservacao,
             NVL(D.descricao, 'MI') destino,
             LP.tipo_processo,
             decode(LP.tipo_processo,'M', 'Rastreabilidade - Síntese de Miúdo (Produção)'
                                    ,'D', 'Rastreabilidade - Síntese de Desossa (Produção)') processo,
             USER Nome_Usuario,
             tp.id_tabela_pcp op

       FROM zenta_pec.destino_abate D,
            zenta_ven.ordem_venda O,
            zenta_fis.empresa EMP,
            zenta_pcp.linha_producao LP,
            zenta_ven.tipo_conservacao T,
            zenta_ven.produto P,
            zenta_pcp.item_tabela_pcp I,
            zenta_pcp.tabela_pcp tp,
            zenta_pcp.lote_entrada L,
            (select numero id_tabela_pcp from zenta.clausula_in where chave = 1) filtroOP
      where d.id_destino_abate(+)   = o.id_destino_abate
        and o.id_ordem_venda(+)    = i.id_ordem_venda
        and emp.codigo_empresa   = lp.codigo_empresa
        and lp.id_linha_producao = tp.id_linha_producao
        and t.id_tipo_conservacao = p.id_tipo_conservacao
        and p.sequencial_produto = i.sequencial_produto
        and i.id_item_tabela_pcp = l.id_item_tabela_pcp
        and i.id_tabela_pcp      = tp.id_tabela_pcp
        and tp.id_tabela_pcp     = l.id_tabela_pcp
        and tp.id_tabela_pcp     = filtroOP.id_Tabela_pcp
        and LP.id_linha_producao  = DECODE(:id_linha_producao, 0, LP.id_linha_producao, :id_linha_producao)
         AND (((:filtrar_data_producao = 1) and
               (L.data_producao BETWEEN :data_inicial AND :data_final)) or
               (:filtrar_data_producao = 0))
         AND (((:filtrar_data_abate = 1) and
               (L.Data_Abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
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
               (nvl(d.sigla,'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
               (:filtrar_destino = 0))
         AND L.Id_Item_Lote_Devolucao is null
         and l.id_item_recepcao_produto is null

      GROUP BY emp.sif,
               emp.cidade,
               emp.uf,
               lp.sif,
               lp.local_producao,
               LP.tipo_processo,
               L.data_producao,
               P.codigo_produto,
               P.descricao,
               NVL(T.descricao, '-'),
               NVL(D.descricao, 'MI'),
               LP.sif,
               I.data_abate,
               i.rastreabilidade,
               I.codigo_empresa,
               P.descricao,
               tp.id_tabela_pcp,
               lp.codigo_empresa,
               l.codigo_sif,
               l.data_impressa
      ) V
ORDER BY V.tipo_processo,
         V.data_producao,
         V.codigo_produto)sql",
     R"sql(  SELECT    /*PRG#8896 */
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
   FROM (SELECT lo.ordem_tipo,
                CAST(l.id_tabela_pcp AS bigint) ordem_op,
                l.data_producao,
                po.ordem_numerica,
                po.ordem_produto,
                lp.tipo_processo,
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
                JOIN (SELECT id_linha_producao, dense_rank() OVER (ORDER BY tipo_processo) ordem_tipo
                        FROM zenta_pcp.linha_producao) lo ON lo.id_linha_producao = lp.id_linha_producao
                JOIN (SELECT pp.sequencial_produto,
                             dense_rank() OVER (ORDER BY CAST(pp.codigo_produto AS numeric)) ordem_numerica,
                             dense_rank() OVER (ORDER BY pp.codigo_produto, pp.descricao, tc.descricao) ordem_produto
                        FROM zenta_ven.produto pp
                             JOIN zenta_ven.tipo_conservacao tc ON tc.id_tipo_conservacao = pp.id_tipo_conservacao) po
                  ON po.sequencial_produto = p.sequencial_produto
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
          GROUP BY lo.ordem_tipo, l.data_producao, po.ordem_numerica, CAST(l.id_tabela_pcp AS bigint), po.ordem_produto,
                   COALESCE(d.descricao, 'MI'), i.data_abate, i.rastreabilidade, i.codigo_empresa, l.codigo_sif, l.data_impressa,
                   l.id_tabela_pcp, p.sequencial_produto, t.id_tipo_conservacao, lp.id_linha_producao, emp.codigo_empresa,
                   CASE WHEN COALESCE(i.rastreabilidade, 'X') = 'X' THEN cf.codigo ELSE cr.codigo END
          ORDER BY lo.ordem_tipo, l.data_producao, po.ordem_numerica, CAST(l.id_tabela_pcp AS bigint), po.ordem_produto,
                   COALESCE(d.descricao, 'MI'), i.data_abate, i.rastreabilidade, i.codigo_empresa, l.codigo_sif, l.data_impressa
        ) v
ORDER BY v.ordem_tipo,
         v.data_producao,
         v.ordem_numerica,
         v.ordem_op,
         v.ordem_produto,
         v.destino,
         v.data_abate,
         v.rastreabilidade,
         v.codigo_empresa,
         v.codigo_sif,
         v.data_impressa)sql",
     "SIF,CODIGO_RASTREABILIDADE,VOLUME,PESO,MEDIA_VOLUME,MEDIA_PECAS,DATA_PRODUCAO,CODIGO_PRODUTO,"
     "DESCRICAO_PRODUTO,CONSERVACAO,DESTINO,TIPO_PROCESSO,PROCESSO,NOME_USUARIO,QUANTIDADE,OP"},
    {"Q_RelEntradas",
     R"sql(SELECT  /*PRG#8896 */
       descricao,
       ordem,
       tipo,
       sif,
       data_abate,
       procedencia,
       Classificado_Abate,
       Classificacao_Rastreabilidade,
       op,
       COUNT(1) total,
       SUM(peso) peso
FROM (
      SELECT DISTINCT 1 ordem,
             DA.descricao tipo,
             NVL(nvl(TR.SIF,le.codigo_sif), EMP.sif) SIF,
             F.referencia_rastreabilidade,
             case when ((q.id_quarteio is null) or (f.referencia_rastreabilidade is null)) then p.codigo_produto||' - '|| p.descricao
               else DECODE(F.REFERENCIA_RASTREABILIDADE,1,'TRASEIRO', 2, 'PONTA DE AGULHA', 3, 'DIANTEIRO')
                 end DESCRICAO,
             R.sequencia_abate,
             nvl(R.data_abate,le.data_abate) data_abate,
             pr.descricao procedencia,
             NVL(PD.peso,0) peso,
             NVL(TR.Classificado_Abate,DA.Classificado_Abate) Classificado_Abate,
             NVL(TR.Classificacao_Rastreabilidade,DA.Classificacao_Rastreabilidade) Classificacao_Rastreabilidade,
             pd.id_pesagem_desossa,
             TP.id_tabela_pcp op
        FROM zenta_pec.pesagem_desossa PD,
             zenta_pcp.quarteio Q,
             zenta_pcp.ordem_producao OP,
             zenta_pcp.procedencia pr,
             zenta_pcp.tabela_pcp TP,
             zenta_pec.registro_abate R,
             zenta_ven.produto P,
             zenta_mat.material M,
             zenta_pcp.familia F,
             zenta_pcp.linha_producao LP,
             zenta_fis.empresa EMP,
             zenta_pec.lote_abate LA,
             zenta_pec.destino_abate DA,
             zenta_pcp.lote_entrada le,
             (select numero id_tabela_pcp from zenta.clausula_in where chave = 1) filtrarOP,
            (SELECT DISTINCT
                    RR.SIF,
                    LE.ID_LOTE_ENTRADA,
                    E.CIDADE,
                    E.UF,
                    DA.DESCRICAO,
                    DA.CLASSIFICADO_ABATE,
                    DA.Classificacao_Rastreabilidade,
                    LE.DATA_ABATE
               FROM ZENTA_PEC.DESTINO_ABATE DA
                   ,ZENTA_PCP.RECEPCAO_ITEM_RASTREADO RR
                   ,ZENTA_VEN.RECEPCAO_PRODUTO RP
                   ,ZENTA_VEN.ITEM_RECEPCAO_PRODUTO IP
                   ,ZENTA_PCP.LOTE_ENTRADA LE
                   ,ZENTA_FIS.EMPRESA E
              WHERE DA.ID_DESTINO_ABATE           = RP.ID_DESTINO_ABATE
                AND RR.ID_RECEPCAO_PRODUTO        = RP.ID_RECEPCAO_PRODUTO
                AND RR.ID_RECEPCAO_ITEM_RASTREADO = IP.ID_RECEPCAO_ITEM_RASTREADO
                AND IP.ID_ITEM_RECEPCAO_PRODUTO   = LE.ID_ITEM_RECEPCAO_PRODUTO
                AND E.SIF(+)                      = RR.SIF
             ) TR

       WHERE PD.id_registro_abate            = R.id_registro_abate(+)
         AND PD.id_lote_entrada              = Q.id_lote_entrada(+)
         and le.id_lote_entrada              = pd.id_lote_entrada
         AND PD.sequencial_produto           = P.sequencial_produto
         AND P.codigo_material               = M.codigo_material
         AND op.id_procedencia               = pr.id_procedencia
         AND R.ID_LOTE_ABATE                 = LA.ID_LOTE_ABATE(+)
         AND R.PROCEDENCIA_FINAL             = DA.id_destino_abate(+)
         AND PD.id_ordem_producao            = OP.id_ordem_producao
         AND OP.id_tabela_pcp                = TP.id_tabela_pcp
         AND TP.id_linha_producao            = LP.id_linha_producao
         AND LP.codigo_empresa               = EMP.codigo_empresa
         and tp.id_tabela_pcp                = filtrarOp.id_tabela_pcp
         and tp.id_familia                   = f.id_familia(+)
         AND LP.id_linha_producao            = DECODE(:id_linha_Producao, 0, LP.id_linha_producao, :id_linha_producao)
         AND Q.ID_LOTE_ENTRADA               = TR.ID_LOTE_ENTRADA(+)
         and (op.id_tabela_pcp) IN (

              select l.id_tabela_pcp
                FROM zenta_fis.empresa EMP,
                     zenta_pcp.linha_producao LP,
                     zenta_pcp.lote_entrada L,
                     zenta_ven.produto P,
                     zenta_ven.tipo_conservacao T,
                     zenta_pcp.item_tabela_pcp I,
                     zenta_ven.ordem_venda O,
                     zenta_pec.destino_abate D,
                     zenta_pcp.grupo gr,
                     (select numero id_tabela_pcp from zenta.clausula_in where chave = 1) filtrarOP
               WHERE EMP.codigo_empresa    = LP.codigo_empresa
                 AND LP.id_linha_producao  = L.id_linha_producao
                 AND L.sequencial_produto  = P.sequencial_produto
                 AND P.id_tipo_conservacao = T.id_tipo_conservacao(+)
                 AND L.id_item_tabela_pcp  = I.id_item_tabela_pcp
                 AND I.id_ordem_venda      = O.id_ordem_venda(+)
                 AND O.id_destino_abate    = D.id_destino_abate(+)
                 and l.id_tabela_pcp       = filtrarOP.id_tabela_pcp
                 and p.id_grupo            = gr.id_grupo(+)
                 and l.id_tabela_pcp       = filtrarOP.id_tabela_pcp
                 and LP.id_linha_producao  = DECODE(:id_linha_producao, 0, LP.id_linha_producao, :id_linha_producao)
                 AND (((:filtrar_data_producao = 1) and
                       (L.data_producao BETWEEN :data_inicial AND :data_final)) or
                       (:filtrar_data_producao = 0))
                 AND (((:filtrar_data_abate = 1) and
                       (L.Data_Abate BETWEEN :data_abate_inicial AND :data_abate_final)) or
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
                       (nvl(d.sigla,'MI') in (select caracter from zenta.clausula_in where chave = 3))) or
                       (:filtrar_destino = 0))
                 AND L.especie_movimento <> 'DEV'
                 AND L.Id_Item_Lote_Devolucao is null
                 and l.id_item_recepcao_produto is null
            group by l.id_tabela_pcp
         )


)
GROUP BY descricao,
         ordem,
         tipo,
         sif,
         data_abate,
         procedencia,
         Classificado_Abate,
         Classificacao_Rastreabilidade,
         OP

ORDER BY descricao,
         Classificacao_Rastreabilidade,
         tipo,
         OP,
         data_abate desc,
         ordem,
         sif,
         procedencia)sql",
     R"sql(WITH destinos AS (
     SELECT d.id_destino_abate, d.descricao, d.classificado_abate, d.classificacao_rastreabilidade,
            dense_rank() OVER (ORDER BY d.descricao) ordem_descricao,
            CASE WHEN d.classificacao_rastreabilidade IS NOT NULL
                 THEN dense_rank() OVER (ORDER BY d.classificacao_rastreabilidade) END ordem_classificacao
       FROM zenta_pec.destino_abate d),
     familias AS (
     SELECT f.id_familia, f.referencia_rastreabilidade,
            CASE f.referencia_rastreabilidade WHEN 1 THEN 'TRASEIRO' WHEN 2 THEN 'PONTA DE AGULHA' WHEN 3 THEN 'DIANTEIRO' END peca
       FROM zenta_pcp.familia f),
     textos AS (
     SELECT texto, dense_rank() OVER (ORDER BY texto) ordem_texto
       FROM (SELECT concat(p.codigo_produto, ' - ', p.descricao) texto FROM zenta_ven.produto p
             UNION
             SELECT peca FROM familias) t)
SELECT  /*PRG#8896 */
       descricao "DESCRICAO",
       ordem "ORDEM",
       tipo "TIPO",
       sif "SIF",
       data_abate "DATA_ABATE",
       procedencia "PROCEDENCIA",
       classificado_abate "CLASSIFICADO_ABATE",
       classificacao_rastreabilidade "CLASSIFICACAO_RASTREABILIDADE",
       op "OP",
       total "TOTAL",
       peso "PESO"
FROM (
SELECT ordem_texto,
       ordem_op,
       ordem_classificacao,
       ordem_tipo,
       data_abate,
       descricao,
       ordem,
       tipo,
       sif,
       procedencia,
       classificado_abate,
       classificacao_rastreabilidade,
       op,
       COUNT(1) total,
       SUM(peso) peso
FROM (
      SELECT 1 ordem,
             da.descricao tipo,
             COALESCE(rr.sif, le.codigo_sif, emp.sif) sif,
             case when ((q.id_quarteio is null) or (f.referencia_rastreabilidade is null)) then concat(p.codigo_produto, ' - ', p.descricao)
               else f.peca end descricao,
             COALESCE(r.data_abate, le.data_abate) data_abate,
             pr.descricao procedencia,
             COALESCE(pw.peso, 0) peso,
             COALESCE(rda.classificado_abate, da.classificado_abate) classificado_abate,
             COALESCE(rda.classificacao_rastreabilidade, da.classificacao_rastreabilidade) classificacao_rastreabilidade,
             tp.id_tabela_pcp op,
             case when ((q.id_quarteio is null) or (f.referencia_rastreabilidade is null)) then p.ordem_texto else f.ordem_texto end ordem_texto,
             da.ordem_descricao ordem_tipo,
             COALESCE(rda.ordem_classificacao, da.ordem_classificacao) ordem_classificacao,
             CAST(tp.id_tabela_pcp AS bigint) ordem_op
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
                         and l.id_item_tabela_pcp is not null
                         and (((:filtrar_destino = 1) and
                               (l.id_item_tabela_pcp in (select i.id_item_tabela_pcp
                                                           from zenta_pcp.item_tabela_pcp i
                                                                LEFT JOIN zenta_ven.ordem_venda o ON i.id_ordem_venda = o.id_ordem_venda
                                                                LEFT JOIN zenta_pec.destino_abate d ON o.id_destino_abate = d.id_destino_abate
                                                          where COALESCE(d.sigla, 'MI') in (select caracter from zenta.clausula_in where chave = 3)))) or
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
             JOIN (SELECT p.sequencial_produto, p.codigo_produto, p.descricao, p.codigo_material, tx.ordem_texto
                     FROM zenta_ven.produto p
                          LEFT JOIN textos tx ON tx.texto = concat(p.codigo_produto, ' - ', p.descricao)) p
               ON pw.sequencial_produto = p.sequencial_produto
             JOIN zenta_mat.material m ON p.codigo_material = m.codigo_material
             LEFT JOIN zenta_pec.registro_abate r ON pw.id_registro_abate = r.id_registro_abate
             LEFT JOIN destinos da ON r.procedencia_final = da.id_destino_abate
             LEFT JOIN zenta_pcp.quarteio q ON pw.id_lote_entrada = q.id_lote_entrada
             LEFT JOIN (SELECT fa.id_familia, fa.referencia_rastreabilidade, fa.peca, tx.ordem_texto
                          FROM familias fa LEFT JOIN textos tx ON tx.texto = fa.peca) f
               ON tp.id_familia = f.id_familia
             LEFT JOIN (zenta_ven.item_recepcao_produto ip
                        JOIN zenta_pcp.recepcao_item_rastreado rr ON rr.id_recepcao_item_rastreado = ip.id_recepcao_item_rastreado
                        JOIN zenta_ven.recepcao_produto rp ON rr.id_recepcao_produto = rp.id_recepcao_produto
                        JOIN destinos rda ON rda.id_destino_abate = rp.id_destino_abate)
                    ON ip.id_item_recepcao_produto = le.id_item_recepcao_produto
                   AND q.id_lote_entrada IS NOT NULL
       WHERE lp.id_linha_producao = CASE WHEN :id_linha_producao = 0 THEN lp.id_linha_producao ELSE :id_linha_producao END
) entradas
GROUP BY ordem_texto,
         ordem_classificacao,
         ordem_tipo,
         ordem_op,
         data_abate,
         ordem,
         sif,
         procedencia,
         classificado_abate,
         descricao,
         classificacao_rastreabilidade,
         tipo,
         op
ORDER BY ordem_texto,
         ordem_classificacao,
         ordem_tipo,
         ordem_op,
         data_abate desc,
         ordem,
         sif,
         procedencia,
         classificado_abate
) g
ORDER BY g.ordem_texto,
         g.ordem_classificacao,
         g.ordem_tipo,
         g.ordem_op,
         g.data_abate desc,
         g.sif,
         g.procedencia,
         g.classificado_abate)sql",
     "DESCRICAO,ORDEM,TIPO,SIF,DATA_ABATE,PROCEDENCIA,CLASSIFICADO_ABATE,CLASSIFICACAO_"
     "RASTREABILIDADE,OP,TOTAL,PESO"},
    {"LotesOrdemProducao.Inicio",
     " select distinct l.id_tabela_pcp  \n"
     "   from zenta_pcp.lote_entrada l  \n"
     " where 1 =1 ",
     " select distinct l.id_tabela_pcp  \n"
     "   from zenta_pcp.lote_entrada l  \n"
     " where 1 =1 ",
     "ID_TABELA_PCP"},
    {"LotesOrdemProducao.Linha",
     "  and l.id_linha_producao = ", "  and l.id_linha_producao = ", ""},
    {"LotesOrdemProducao.DataProducao",
     "    and l.data_producao between :data_producao_inicial and :data_producao_final ",
     "    and l.data_producao between :data_producao_inicial and :data_producao_final ", ""},
    {"LotesOrdemProducao.DataAbate",
     "    and l.data_abate between :data_abate_inicial and :data_abate_final  ",
     "    and l.data_abate between :data_abate_inicial and :data_abate_final  ", ""},
    {"LotesOrdemProducao.Fim", "    and l.id_tabela_pcp is not null  ",
     "    and l.id_tabela_pcp is not null  ", ""},
    {"InsereOrdemProducaoLote.Inicio",
     R"sql(INSERT INTO ZENTA.CLAUSULA_IN ( CHAVE , NUMERO )
SELECT 1, LOTES.ID_TABELA_PCP FROM ()sql",
     R"sql(INSERT INTO zenta.clausula_in ( chave , numero )
SELECT 1, lotes.id_tabela_pcp FROM ()sql",
     ""},
    {"InsereOrdemProducaoLote.Fim", ") LOTES", ") lotes", ""},
    {"PesquisaOrdemProducao.Inicio",
     R"sql(select /*PRG #7867*/ 0 SEL , t.Id_Tabela_Pcp "Ordem de Produção", t.descricao "Descrição" FROM zenta_pcp.tabela_pcp t, zenta_pcp.familia f  WHERE t.id_familia = f.id_familia and t.origem = 'P' and t.Data_Programacao between )sql",
     R"sql(select /*PRG #7867*/ 0 "SEL" , t.Id_Tabela_Pcp "Ordem de Produção", t.descricao "Descrição" FROM zenta_pcp.tabela_pcp t, zenta_pcp.familia f  WHERE t.id_familia = f.id_familia and t.origem = 'P' and t.Data_Programacao between )sql",
     "SEL,ORDEM DE PRODUÇÃO,DESCRIÇÃO"},
    {"PesquisaOrdemProducao.Linha",
     "   and t.id_linha_producao = ", "   and t.id_linha_producao = ", ""},
    {"PesquisaOrdemProducao.Fim",
     "   and t.Id_Tabela_Pcp not in (select numero from zenta.clausula_in where chave = 1)",
     "   and t.Id_Tabela_Pcp not in (select numero from zenta.clausula_in where chave = 1)", ""},
    {"PesquisaDestino",
     R"sql(select 0 SEL       ,d.sigla "Destino"       ,d.descricao "Descrição"       ,ativo   from zenta_pec.destino_abate d  where d.tipo_destino = 'D'    and not exists (select 1 from zenta.clausula_in c where c.chave = 3 and c.caracter = d.sigla)  order by sigla )sql",
     R"sql(select 0 "SEL"       ,d.sigla "Destino"       ,d.descricao "Descrição"       ,ativo "ATIVO"   from zenta_pec.destino_abate d  where d.tipo_destino = 'D'    and not exists (select 1 from zenta.clausula_in c where c.chave = 3 and c.caracter = d.sigla)  order by sigla )sql",
     "SEL,DESTINO,DESCRIÇÃO,ATIVO"},
};

// The pieces depend on their order. LotesOrdemProducao.Inicio ends in "where 1 =1", so each
// optional piece can begin with "and" whichever others are used. The Linha pieces stop after "= ",
// so the line number must follow directly, and PesquisaOrdemProducao.Inicio stops after "between",
// so both dates must come before its next piece. InsereOrdemProducaoLote.Inicio opens a
// parenthesis that its Fim closes; the select placed between them must return ID_TABELA_PCP, and
// its orders are stored under chave 1, where the report queries and the order search read them.
std::span<const SqlStatement> reportStatements() {
    // The span takes its length from the array, so a new entry needs no count updated. The array
    // has static storage and holds only pointers to string literals, so the view stays valid for
    // the whole run and can be read even during static initialisation. Callers find entries by
    // name, so a renamed entry makes sqlText throw for the old name. When a query's result
    // changes, both texts and the column list must change together, with the columns in the same
    // order.
    return kReport;
}

}  // namespace desossa::sqlcatalogue

-- Indexes for the joins and filters of the report, the lots query and the lookups.
-- The demo generator drops and rebuilds every index of this file around a load.

CREATE INDEX empresa_sif_ix ON zenta_fis.empresa (sif);
CREATE INDEX grupo_familia_ix ON zenta_pcp.grupo (id_familia);
CREATE INDEX produto_grupo_ix ON zenta_ven.produto (id_grupo);
CREATE INDEX produto_conservacao_ix ON zenta_ven.produto (id_tipo_conservacao);
CREATE INDEX produto_material_ix ON zenta_ven.produto (codigo_material);
CREATE INDEX destino_abate_tipo_ix ON zenta_pec.destino_abate (tipo_destino, sigla);

CREATE INDEX lote_abate_data_ix ON zenta_pec.lote_abate (data_abate);
CREATE INDEX registro_abate_lote_ix ON zenta_pec.registro_abate (id_lote_abate);
CREATE INDEX registro_abate_destino_ix ON zenta_pec.registro_abate (procedencia_final);
CREATE INDEX registro_abate_data_ix ON zenta_pec.registro_abate (data_abate);

CREATE INDEX ordem_venda_destino_ix ON zenta_ven.ordem_venda (id_destino_abate);
CREATE INDEX recepcao_produto_destino_ix ON zenta_ven.recepcao_produto (id_destino_abate);
CREATE INDEX recepcao_item_rastreado_recepcao_ix ON zenta_pcp.recepcao_item_rastreado (id_recepcao_produto);
CREATE INDEX recepcao_item_rastreado_sif_ix ON zenta_pcp.recepcao_item_rastreado (sif);
CREATE INDEX item_recepcao_produto_recepcao_ix ON zenta_ven.item_recepcao_produto (id_recepcao_produto);
CREATE INDEX item_recepcao_produto_rastreado_ix ON zenta_ven.item_recepcao_produto (id_recepcao_item_rastreado);

CREATE INDEX linha_producao_empresa_ix ON zenta_pcp.linha_producao (codigo_empresa);
CREATE INDEX tabela_pcp_linha_data_ix ON zenta_pcp.tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX tabela_pcp_data_ix ON zenta_pcp.tabela_pcp (data_programacao);
CREATE INDEX tabela_pcp_familia_ix ON zenta_pcp.tabela_pcp (id_familia);
CREATE INDEX item_tabela_pcp_tabela_ix ON zenta_pcp.item_tabela_pcp (id_tabela_pcp);
CREATE INDEX item_tabela_pcp_produto_ix ON zenta_pcp.item_tabela_pcp (sequencial_produto);
CREATE INDEX item_tabela_pcp_ordem_venda_ix ON zenta_pcp.item_tabela_pcp (id_ordem_venda);
CREATE INDEX ordem_producao_tabela_ix ON zenta_pcp.ordem_producao (id_tabela_pcp);
CREATE INDEX ordem_producao_procedencia_ix ON zenta_pcp.ordem_producao (id_procedencia);

CREATE INDEX lote_entrada_tabela_ix ON zenta_pcp.lote_entrada (id_tabela_pcp);
-- The order rides along so that the orders of a period (key 1) come from the index alone: ten
-- days' lots lie on nearly every page of the table.
CREATE INDEX lote_entrada_linha_data_ix ON zenta_pcp.lote_entrada (id_linha_producao, data_producao)
    INCLUDE (id_tabela_pcp);
CREATE INDEX lote_entrada_data_producao_ix ON zenta_pcp.lote_entrada (data_producao)
    INCLUDE (id_tabela_pcp);
CREATE INDEX lote_entrada_data_abate_ix ON zenta_pcp.lote_entrada (data_abate);
CREATE INDEX lote_entrada_item_ix ON zenta_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX lote_entrada_produto_ix ON zenta_pcp.lote_entrada (sequencial_produto);
CREATE INDEX lote_entrada_recepcao_ix ON zenta_pcp.lote_entrada (id_item_recepcao_produto)
    WHERE id_item_recepcao_produto IS NOT NULL;
CREATE INDEX lote_entrada_devolucao_ix ON zenta_pcp.lote_entrada (id_item_lote_devolucao)
    WHERE id_item_lote_devolucao IS NOT NULL;
CREATE INDEX item_lote_devolucao_origem_ix ON zenta_pcp.item_lote_devolucao (id_lote_origem);

CREATE INDEX quarteio_registro_ix ON zenta_pcp.quarteio (id_registro_abate);
CREATE INDEX pesagem_desossa_ordem_ix ON zenta_pec.pesagem_desossa (id_ordem_producao);
CREATE INDEX pesagem_desossa_lote_ix ON zenta_pec.pesagem_desossa (id_lote_entrada);
CREATE INDEX pesagem_desossa_registro_ix ON zenta_pec.pesagem_desossa (id_registro_abate);
CREATE INDEX pesagem_desossa_produto_ix ON zenta_pec.pesagem_desossa (sequencial_produto);

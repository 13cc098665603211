-- Tables read by the module. Oracle types: NUMBER ids -> numeric, DATE -> timestamp(0)
-- (an Oracle DATE carries a time of day), weights in kg -> numeric(15,3).

-- Fiscal ---------------------------------------------------------------------------------------

CREATE TABLE zenta_fis.empresa (
    codigo_empresa numeric(4) PRIMARY KEY,
    nome           varchar(60) NOT NULL,
    cnpj           varchar(18),
    sif            varchar(10),          -- federal inspection service number
    cidade         varchar(60),
    uf             varchar(2),
    logotipo       bytea                 -- Windows bitmap, optionally behind an 8-byte graphic header
);

-- Which companies each database user may see (user names in upper case, as Oracle keeps them).
CREATE TABLE zenta.usuario_empresa (
    usuario        varchar(30) NOT NULL,
    codigo_empresa numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- security_invoker: the reader's own rights and row policies apply, not the view owner's.
CREATE VIEW zenta.empresas_permitidas WITH (security_invoker = true) AS
    SELECT ue.codigo_empresa
      FROM zenta.usuario_empresa ue
     WHERE ue.usuario = upper(session_user);

-- Materials and products -----------------------------------------------------------------------

CREATE TABLE zenta_mat.material (
    codigo_material numeric(10) PRIMARY KEY,
    descricao       varchar(80) NOT NULL,
    unidade         varchar(3)  NOT NULL DEFAULT 'KG'
);

CREATE TABLE zenta_pcp.familia (
    id_familia                 numeric(10) PRIMARY KEY,
    descricao                  varchar(60) NOT NULL,
    -- piece type: 1 traseiro, 2 ponta de agulha, 3 dianteiro; null for none
    referencia_rastreabilidade numeric(1) CHECK (referencia_rastreabilidade BETWEEN 1 AND 3)
);

CREATE TABLE zenta_pcp.grupo (
    id_grupo   numeric(10) PRIMARY KEY,
    descricao  varchar(60) NOT NULL,
    id_familia numeric(10) NOT NULL REFERENCES zenta_pcp.familia
);

CREATE TABLE zenta_ven.tipo_conservacao (
    id_tipo_conservacao numeric(4) PRIMARY KEY,
    descricao           varchar(40) NOT NULL
);

CREATE TABLE zenta_ven.produto (
    sequencial_produto  numeric(10) PRIMARY KEY,
    codigo_produto      varchar(20) NOT NULL UNIQUE,   -- digits only (the report converts it)
    descricao           varchar(80) NOT NULL,
    id_tipo_conservacao numeric(4)  REFERENCES zenta_ven.tipo_conservacao,
    id_grupo            numeric(10) REFERENCES zenta_pcp.grupo,
    codigo_material     numeric(10) NOT NULL REFERENCES zenta_mat.material,
    peso_medio_peca     numeric(15,3)                  -- kg per piece, planning figure
);

-- Slaughter ------------------------------------------------------------------------------------

CREATE TABLE zenta_pec.destino_abate (
    id_destino_abate              numeric(6)  PRIMARY KEY,
    sigla                         varchar(10) NOT NULL UNIQUE,
    descricao                     varchar(60) NOT NULL,
    tipo_destino                  varchar(1)  NOT NULL,   -- 'D' destination of the meat
    ativo                         numeric(1)  NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
    classificado_abate            varchar(1),             -- 'S'/'N': classified at slaughter
    classificacao_rastreabilidade varchar(30)
);

CREATE TABLE zenta_pec.lote_abate (
    id_lote_abate      numeric(10) PRIMARY KEY,
    codigo_empresa     numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    numero_lote        varchar(20) NOT NULL,
    data_abate         timestamp(0) NOT NULL,
    produtor           varchar(80),
    quantidade_animais numeric(6)
);

-- One carcass.
CREATE TABLE zenta_pec.registro_abate (
    id_registro_abate numeric(12) PRIMARY KEY,
    id_lote_abate     numeric(10) NOT NULL REFERENCES zenta_pec.lote_abate,
    sequencia_abate   numeric(6)  NOT NULL,
    data_abate        timestamp(0) NOT NULL,
    procedencia_final numeric(6)  REFERENCES zenta_pec.destino_abate,
    peso_carcaca      numeric(15,3)
);

-- Sales ----------------------------------------------------------------------------------------

CREATE TABLE zenta_ven.ordem_venda (
    id_ordem_venda   numeric(10) PRIMARY KEY,
    codigo_empresa   numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    id_destino_abate numeric(6)  REFERENCES zenta_pec.destino_abate,
    cliente          varchar(80) NOT NULL,
    data_emissao     timestamp(0) NOT NULL
);

-- Receptions of traced goods from other plants -------------------------------------------------

CREATE TABLE zenta_ven.recepcao_produto (
    id_recepcao_produto numeric(10) PRIMARY KEY,
    codigo_empresa      numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    id_destino_abate    numeric(6)  NOT NULL REFERENCES zenta_pec.destino_abate,
    data_recepcao       timestamp(0) NOT NULL,
    nota_fiscal         varchar(20),
    fornecedor          varchar(80)
);

CREATE TABLE zenta_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado    numeric(12) PRIMARY KEY,
    id_recepcao_produto           numeric(10) NOT NULL REFERENCES zenta_ven.recepcao_produto,
    sif                           varchar(10),
    classificado_abate            varchar(1),
    classificacao_rastreabilidade varchar(30),
    codigo_rastreabilidade        varchar(30)
);

CREATE TABLE zenta_ven.item_recepcao_produto (
    id_item_recepcao_produto   numeric(12) PRIMARY KEY,
    id_recepcao_produto        numeric(10) NOT NULL REFERENCES zenta_ven.recepcao_produto,
    id_recepcao_item_rastreado numeric(12) REFERENCES zenta_pcp.recepcao_item_rastreado,
    sequencial_produto         numeric(10) NOT NULL REFERENCES zenta_ven.produto,
    quantidade                 numeric(12,3),
    peso                       numeric(15,3)
);

-- Production planning (PCP) --------------------------------------------------------------------

CREATE TABLE zenta_pcp.linha_producao (
    id_linha_producao numeric(6)  PRIMARY KEY,
    descricao         varchar(60) NOT NULL,
    codigo_empresa    numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    tipo_processo     varchar(1)  NOT NULL,          -- 'D' desossa, 'M' miúdos
    ativa             numeric(1)  NOT NULL DEFAULT 1 CHECK (ativa IN (0, 1)),
    sif               varchar(10),
    local_producao    varchar(60)
);

CREATE TABLE zenta_pcp.procedencia (
    id_procedencia numeric(6)  PRIMARY KEY,
    descricao      varchar(60) NOT NULL
);

-- Production order.
CREATE TABLE zenta_pcp.tabela_pcp (
    id_tabela_pcp     numeric(10) PRIMARY KEY,
    descricao         varchar(80) NOT NULL,
    origem            varchar(1)  NOT NULL,          -- 'P' planned production
    data_programacao  timestamp(0) NOT NULL,
    id_linha_producao numeric(6)  NOT NULL REFERENCES zenta_pcp.linha_producao,
    id_familia        numeric(10) REFERENCES zenta_pcp.familia,
    codigo_empresa    numeric(4)  NOT NULL REFERENCES zenta_fis.empresa
);

CREATE TABLE zenta_pcp.item_tabela_pcp (
    id_item_tabela_pcp  numeric(12) PRIMARY KEY,
    id_tabela_pcp       numeric(10) NOT NULL REFERENCES zenta_pcp.tabela_pcp,
    sequencial_produto  numeric(10) NOT NULL REFERENCES zenta_ven.produto,
    id_ordem_venda      numeric(10) REFERENCES zenta_ven.ordem_venda,
    codigo_empresa      numeric(4)  NOT NULL REFERENCES zenta_fis.empresa,
    rastreabilidade     varchar(30),                 -- own traceability code; null or 'X' for none
    data_abate          timestamp(0),
    quantidade_prevista numeric(12,3),
    UNIQUE (id_item_tabela_pcp, id_tabela_pcp)
);

CREATE TABLE zenta_pcp.ordem_producao (
    id_ordem_producao numeric(12) PRIMARY KEY,
    id_tabela_pcp     numeric(10) NOT NULL REFERENCES zenta_pcp.tabela_pcp,
    id_procedencia    numeric(6)  NOT NULL REFERENCES zenta_pcp.procedencia,
    data_ordem        timestamp(0) NOT NULL
);

-- Production and entry lots (boxes produced, quarter batches entering the deboning).
CREATE TABLE zenta_pcp.lote_entrada (
    id_lote_entrada          numeric(12) PRIMARY KEY,
    id_tabela_pcp            numeric(10) REFERENCES zenta_pcp.tabela_pcp,
    id_item_tabela_pcp       numeric(12),
    id_linha_producao        numeric(6)  NOT NULL REFERENCES zenta_pcp.linha_producao,
    sequencial_produto       numeric(10) NOT NULL REFERENCES zenta_ven.produto,
    especie_movimento        varchar(3)  NOT NULL,  -- PRD produced, DEV return, QRT quarters, REC received
    data_producao            timestamp(0) NOT NULL,
    data_abate               timestamp(0),
    data_impressa            timestamp(0),          -- label printing date
    codigo_sif               varchar(10),
    quantidade               numeric(12,3),         -- pieces
    peso                     numeric(15,3),         -- kg
    id_item_lote_devolucao   numeric(12),
    id_item_recepcao_produto numeric(12) REFERENCES zenta_ven.item_recepcao_produto,
    -- A lot's item belongs to the lot's order. Declared as one key over both columns, the
    -- planner knows that joining a lot to its item by both matches one item per lot; two
    -- separate tests would be counted as independent and leave a month of lots at two rows.
    CHECK (id_item_tabela_pcp IS NULL OR id_tabela_pcp IS NOT NULL),
    FOREIGN KEY (id_item_tabela_pcp, id_tabela_pcp)
        REFERENCES zenta_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp)
);

-- A return of a lot; lote_entrada.id_item_lote_devolucao points here.
CREATE TABLE zenta_pcp.item_lote_devolucao (
    id_item_lote_devolucao numeric(12) PRIMARY KEY,
    id_lote_origem         numeric(12) NOT NULL REFERENCES zenta_pcp.lote_entrada,
    data_devolucao         timestamp(0) NOT NULL,
    motivo                 varchar(80)
);
ALTER TABLE zenta_pcp.lote_entrada
    ADD FOREIGN KEY (id_item_lote_devolucao) REFERENCES zenta_pcp.item_lote_devolucao;

-- Quartering of carcasses into a lot of quarters.
CREATE TABLE zenta_pcp.quarteio (
    id_quarteio       numeric(12) PRIMARY KEY,
    id_lote_entrada   numeric(12) NOT NULL UNIQUE REFERENCES zenta_pcp.lote_entrada,
    id_registro_abate numeric(12) REFERENCES zenta_pec.registro_abate,
    data_quarteio     timestamp(0) NOT NULL,
    peso              numeric(15,3)
);

-- One piece weighed into the deboning.
CREATE TABLE zenta_pec.pesagem_desossa (
    id_pesagem_desossa numeric(12) PRIMARY KEY,
    id_lote_entrada    numeric(12) NOT NULL REFERENCES zenta_pcp.lote_entrada,
    id_ordem_producao  numeric(12) NOT NULL REFERENCES zenta_pcp.ordem_producao,
    id_registro_abate  numeric(12) REFERENCES zenta_pec.registro_abate,
    sequencial_produto numeric(10) NOT NULL REFERENCES zenta_ven.produto,
    peso               numeric(15,3),
    data_pesagem       timestamp(0) NOT NULL
);

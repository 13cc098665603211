-- Deterministic demo data: CALL zenta_demo.gerar(escala, ancora).
--
-- Same scale and anchor date give the same rows. Everything is dated in the 60 days up to the
-- anchor (production on the anchor day itself), so a report for "today" has rows when the anchor
-- is today. Volume per scale unit: 420 production orders, 3,360 production lots, 840 lots of
-- quarters, 3,360 weighings, 1,680 carcasses; scale 300 gives about 1.0 million production lots
-- (1.26 million lots in all) and 1.0 million weighings.

-- Pseudo-random but reproducible: a number in [0, 2^31) from a key and a salt.
CREATE FUNCTION zenta_demo.h(x bigint, s integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT ((x * 2654435761 + s * 97531 + 12345) % 4294967291) * 48271 % 2147483647
$$;

CREATE FUNCTION zenta_demo.le16(v integer) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$
    SELECT set_byte(set_byte('\x0000'::bytea, 0, v & 255), 1, (v >> 8) & 255)
$$;

CREATE FUNCTION zenta_demo.le32(v integer) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$
    SELECT zenta_demo.le16(v & 65535) || zenta_demo.le16((v >> 16) & 65535)
$$;

-- A real 24-bit Windows bitmap (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to
-- 4 bytes): a diagonal band of the main colour on a light background, a dark frame.
CREATE FUNCTION zenta_demo.bmp(largura integer, altura integer, r integer, g integer, b integer)
RETURNS bytea
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    linha    integer := ((largura * 3 + 3) / 4) * 4;
    tamanho  integer := linha * altura;
    pixels   bytea := decode(repeat('00', tamanho), 'hex');
    pos      integer;
    pr integer; pg integer; pb integer;
BEGIN
    FOR y IN 0..altura - 1 LOOP
        FOR x IN 0..largura - 1 LOOP
            IF x = 0 OR y = 0 OR x = largura - 1 OR y = altura - 1 THEN
                pr := 40; pg := 40; pb := 40;
            ELSIF abs((x - y * largura / altura)) < largura / 4 THEN
                pr := r; pg := g; pb := b;
            ELSE
                pr := 245; pg := 245; pb := 235;
            END IF;
            pos := y * linha + x * 3;
            pixels := set_byte(set_byte(set_byte(pixels, pos, pb), pos + 1, pg), pos + 2, pr);
        END LOOP;
    END LOOP;
    RETURN 'BM'::bytea || zenta_demo.le32(54 + tamanho) || zenta_demo.le32(0) || zenta_demo.le32(54)
        || zenta_demo.le32(40) || zenta_demo.le32(largura) || zenta_demo.le32(altura)
        || zenta_demo.le16(1) || zenta_demo.le16(24) || zenta_demo.le32(0) || zenta_demo.le32(tamanho)
        || zenta_demo.le32(2835) || zenta_demo.le32(2835) || zenta_demo.le32(0) || zenta_demo.le32(0)
        || pixels;
END $$;

-- The legacy graphic-field header some logos carry: count 1, type 0x0100, size of what follows.
CREATE FUNCTION zenta_demo.com_cabecalho_grafico(imagem bytea) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$
    SELECT zenta_demo.le16(1) || zenta_demo.le16(256) || zenta_demo.le32(length(imagem)) || imagem
$$;

CREATE PROCEDURE zenta_demo.gerar(escala integer, ancora date)
LANGUAGE plpgsql AS $$
DECLARE
    ix record;
BEGIN
    IF escala IS NULL OR escala < 1 THEN
        RAISE EXCEPTION 'escala inválida: % (use 1 ou mais)', escala;
    END IF;
    IF ancora IS NULL THEN
        RAISE EXCEPTION 'data âncora não informada';
    END IF;
    -- Bulk load: no foreign-key triggers (the rows are consistent by construction), secondary
    -- indexes rebuilt once at the end.
    PERFORM set_config('session_replication_role', 'replica', true);
    TRUNCATE zenta_pec.pesagem_desossa, zenta_pcp.quarteio, zenta_pcp.item_lote_devolucao,
             zenta_pcp.lote_entrada, zenta_pcp.ordem_producao, zenta_pcp.item_tabela_pcp,
             zenta_pcp.tabela_pcp, zenta_pcp.procedencia, zenta_pcp.linha_producao,
             zenta_ven.item_recepcao_produto, zenta_pcp.recepcao_item_rastreado,
             zenta_ven.recepcao_produto, zenta_ven.ordem_venda, zenta_pec.registro_abate,
             zenta_pec.lote_abate, zenta_pec.destino_abate, zenta_ven.produto,
             zenta_ven.tipo_conservacao, zenta_pcp.grupo, zenta_pcp.familia, zenta_mat.material,
             zenta.usuario_empresa, zenta_fis.empresa;

    CREATE TEMP TABLE demo_indices ON COMMIT DROP AS
        SELECT format('%I.%I', n.nspname, c.relname) AS nome, pg_get_indexdef(i.indexrelid) AS def
          FROM pg_index i
          JOIN pg_class c ON c.oid = i.indexrelid
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE n.nspname IN ('zenta_fis', 'zenta_pcp', 'zenta_pec', 'zenta_ven', 'zenta_mat')
           AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid);
    FOR ix IN SELECT nome FROM demo_indices LOOP
        EXECUTE 'DROP INDEX ' || ix.nome;
    END LOOP;

    -- Reference data -------------------------------------------------------------------------
    INSERT INTO zenta_fis.empresa (codigo_empresa, nome, cnpj, sif, cidade, uf, logotipo) VALUES
        (1, 'Frigorífico Boi Dourado Ltda', '12.345.678/0001-90', '4507', 'Promissão', 'SP',
         zenta_demo.com_cabecalho_grafico(zenta_demo.bmp(96, 32, 178, 34, 34))),
        (2, 'Frigorífico Vale do Tocantins S.A.', '23.456.789/0001-01', '2979', 'Araguaína', 'TO',
         zenta_demo.bmp(96, 32, 20, 90, 160)),
        (3, 'Charqueadas Pampa Gaúcho Ltda', '34.567.890/0001-12', '3960', 'Bagé', 'RS', NULL),
        (4, 'Carnes Cerrado Alimentos Ltda', '45.678.901/0001-23', '1751', 'Rio Verde', 'GO',
         zenta_demo.bmp(64, 24, 30, 130, 60));
    -- The module's login user sees companies 1 to 3, not 4.
    INSERT INTO zenta.usuario_empresa (usuario, codigo_empresa)
        VALUES ('ZENTA_APP', 1), ('ZENTA_APP', 2), ('ZENTA_APP', 3);

    INSERT INTO zenta_pcp.familia (id_familia, descricao, referencia_rastreabilidade) VALUES
        (1, 'Traseiro', 1), (2, 'Ponta de Agulha', 2), (3, 'Dianteiro', 3),
        (4, 'Miúdos', NULL), (5, 'Subprodutos', NULL), (6, 'Quartos', NULL);
    INSERT INTO zenta_pcp.grupo (id_grupo, descricao, id_familia) VALUES
        (10, 'Cortes do Traseiro', 1), (20, 'Cortes da Ponta de Agulha', 2),
        (30, 'Cortes do Dianteiro', 3), (40, 'Miúdos Vermelhos', 4), (41, 'Miúdos Brancos', 4),
        (50, 'Aparas e Subprodutos', 5), (60, 'Quartos Bovinos', 6);
    INSERT INTO zenta_ven.tipo_conservacao (id_tipo_conservacao, descricao)
        VALUES (1, 'Resfriado'), (2, 'Congelado');

    CREATE TEMP TABLE demo_produto (seq integer, descricao text, cons integer, grupo integer,
                                    peso numeric, familia integer, idx integer,
                                    n integer) ON COMMIT DROP;
    INSERT INTO demo_produto (seq, descricao, cons, grupo, peso) VALUES
        (1001, 'Picanha', 1, 10, 1.3), (1002, 'Alcatra Completa', 1, 10, 4.8),
        (1003, 'Maminha', 1, 10, 1.5), (1004, 'Contrafilé', 1, 10, 5.2),
        (1005, 'Filé Mignon', 1, 10, 2.1), (1006, 'Coxão Mole', 2, 10, 8.5),
        (1007, 'Coxão Duro', 2, 10, 6.4), (1008, 'Patinho', 1, 10, 4.3),
        (1009, 'Lagarto', 2, 10, 2.6), (1010, 'Músculo do Traseiro', 2, 10, 3.2),
        (2001, 'Costela Minga', 2, 20, 6.0), (2002, 'Costela Ripa', 2, 20, 5.5),
        (2003, 'Fraldinha', 1, 20, 1.4), (2004, 'Vazio', 2, 20, 2.0),
        (3001, 'Acém', 2, 30, 9.0), (3002, 'Paleta', 2, 30, 7.5), (3003, 'Peito', 2, 30, 6.8),
        (3004, 'Cupim', 1, 30, 2.4), (3005, 'Músculo do Dianteiro', 2, 30, 3.0),
        (3006, 'Pescoço', 2, 30, 4.1), (3007, 'Capa de Filé', 1, 30, 2.2),
        (4001, 'Fígado', 2, 40, 5.5), (4002, 'Coração', 2, 40, 1.8), (4003, 'Língua', 2, 40, 1.5),
        (4004, 'Rabada', 2, 40, 1.2), (4005, 'Rim', 2, 40, 0.7),
        (4101, 'Bucho', 2, 41, 6.0), (4102, 'Mocotó', 2, 41, 1.0),
        (4103, 'Tripa Grossa', NULL, 41, 2.0),
        (5001, 'Aparas Bovinas 80/20', 2, 50, 25.0), (5002, 'Sebo Industrial', NULL, 50, 25.0),
        (8001, 'Osso Buco', 2, NULL, 1.5),
        (9001, 'Traseiro Especial', 1, 60, 62.0), (9002, 'Ponta de Agulha', 1, 60, 17.0),
        (9003, 'Dianteiro com 5 Costelas', 1, 60, 50.0), (9004, 'Vísceras Comestíveis', 1, 60, 10.0);
    -- Which products an order of a family produces (family 5 also the product without group).
    UPDATE demo_produto SET familia = CASE WHEN seq = 8001 THEN 5 ELSE grupo / 10 END;
    UPDATE demo_produto p SET idx = n.idx, n = n.n
      FROM (SELECT seq, row_number() OVER (PARTITION BY familia ORDER BY seq) - 1 AS idx,
                   count(*) OVER (PARTITION BY familia) AS n
              FROM demo_produto) n
     WHERE n.seq = p.seq;

    INSERT INTO zenta_mat.material (codigo_material, descricao, unidade)
        SELECT 700000 + seq, 'CARNE BOVINA - ' || upper(descricao), 'KG' FROM demo_produto;
    INSERT INTO zenta_ven.produto (sequencial_produto, codigo_produto, descricao,
                                   id_tipo_conservacao, id_grupo, codigo_material, peso_medio_peca)
        SELECT seq, seq::text, descricao, cons, grupo, 700000 + seq, peso FROM demo_produto;

    INSERT INTO zenta_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, ativo,
                                         classificado_abate, classificacao_rastreabilidade) VALUES
        (1, 'MI', 'Mercado Interno', 'D', 1, 'N', 'MERCADO INTERNO'),
        (2, 'UE', 'União Europeia', 'D', 1, 'S', 'LISTA TRACES'),
        (3, 'CH', 'China', 'D', 1, 'S', 'CHINA'),
        (4, 'HI', 'Cota Hilton', 'D', 1, 'S', 'HILTON'),
        (5, 'EX', 'Exportação Geral', 'D', 1, 'S', 'EXPORTACAO'),
        (6, 'RU', 'Rússia', 'D', 0, 'S', 'RUSSIA'),
        (7, 'CL', 'Chile', 'D', 0, 'S', 'CHILE'),
        (8, 'AR', 'Arábia Saudita (Halal)', 'D', 1, 'S', 'HALAL'),
        (9, 'RT', 'Recepção de Terceiros', 'R', 1, 'N', 'RECEPCAO'),
        (10, 'CD', 'Condenado - Graxaria', 'A', 1, 'N', 'CONDENADO');

    INSERT INTO zenta_pcp.procedencia (id_procedencia, descricao) VALUES
        (1, 'Abate Próprio'), (2, 'Recepção de Terceiros'), (3, 'Transferência entre Unidades');

    INSERT INTO zenta_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,
                                          tipo_processo, ativa, sif, local_producao) VALUES
        (1, 'Desossa Bovina 1', 1, 'D', 1, '4507', 'Promissão/SP'),
        (2, 'Desossa Bovina 2', 1, 'D', 1, NULL, NULL),
        (3, 'Miúdos Bovinos', 1, 'M', 1, '4507', NULL),
        (4, 'Desossa Tocantins', 2, 'D', 1, '2979', 'Araguaína/TO'),
        (5, 'Miúdos Tocantins', 2, 'M', 1, NULL, 'Araguaína/TO'),
        (6, 'Desossa Pampa', 3, 'D', 1, '3960', 'Bagé/RS'),
        (7, 'Desossa Cerrado', 4, 'D', 1, '1751', 'Rio Verde/GO'),
        (8, 'Desossa Bovina 3 (desativada)', 1, 'D', 0, '4507', 'Promissão/SP'),
        (9, 'Salga e Charque', 3, 'C', 0, NULL, NULL);

    -- Slaughter lots: four per company and day, from the day before the first production day.
    INSERT INTO zenta_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, data_abate,
                                      produtor, quantidade_animais)
        SELECT (d * 4 + e - 1) * 4 + q + 1, e, to_char(ancora - d - 1, 'YYMMDD') || '-' || (q + 1),
               ancora - d - 1,
               (ARRAY['Fazenda Santa Fé', 'Fazenda Boa Vista', 'Agropecuária Três Irmãos',
                      'Fazenda São Sebastião', 'Fazenda Rio Vermelho', 'Fazenda Primavera',
                      'Sítio Bom Jesus', 'Agropecuária Vale Verde'])[zenta_demo.h(d * 16 + e * 4 + q, 1) % 8 + 1],
               0
          FROM generate_series(0, 61) d, generate_series(1, 4) e, generate_series(0, 3) q;

    -- Sale orders: six per company and day; one in ten without destination.
    INSERT INTO zenta_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate, cliente,
                                       data_emissao)
        SELECT ((d * 4) + e - 1) * 6 + j + 1, e,
               (ARRAY[1, 1, 1, 2, 3, 4, 5, 8, 6, NULL])[zenta_demo.h(((d * 4) + e - 1) * 6 + j, 2) % 10 + 1],
               (ARRAY['Supermercados Paulistão Ltda', 'Atacadão do Norte S.A.', 'Casa de Carnes Gaúcha',
                      'Rede Mercadinho Bom Preço', 'Churrascaria Fogo de Chão do Sul',
                      'Distribuidora Carnes Nobres', 'Euro Meat Trading B.V.', 'Shanghai Food Import Co.',
                      'Al Watania Trading', 'Restaurante Sabor Mineiro'])[zenta_demo.h(d * 24 + e * 6 + j, 3) % 10 + 1],
               ancora - d - 3
          FROM generate_series(0, 59) d, generate_series(1, 4) e, generate_series(0, 5) j;

    -- Production orders -----------------------------------------------------------------------
    CREATE TEMP TABLE demo_ordem ON COMMIT DROP AS
        SELECT s.seq, 100001 + s.seq AS id_ordem, s.d, l.id_linha_producao AS linha, l.codigo_empresa AS emp,
               l.tipo_processo AS tipo, l.sif AS sif_linha,
               CAST(ancora - s.d AS timestamp) AS dia,
               CASE WHEN l.tipo_processo = 'M' THEN 4
                    ELSE (ARRAY[1, 1, 1, 3, 3, 3, 2, 2, 5, 0])[zenta_demo.h(s.seq, 4) % 10 + 1] END AS familia
          FROM (SELECT (d * 7 + li) * escala + k AS seq, d, li
                  FROM generate_series(0, 59) d, generate_series(0, 6) li,
                       generate_series(0, escala - 1) k) s
          JOIN zenta_pcp.linha_producao l ON l.id_linha_producao = s.li + 1;
    ANALYZE demo_ordem;

    INSERT INTO zenta_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, data_programacao,
                                      id_linha_producao, id_familia, codigo_empresa)
        SELECT o.id_ordem,
               'Desossa ' || coalesce(f.descricao, 'Mista') || ' ' || to_char(o.dia, 'DD/MM')
                   || ' - Linha ' || o.linha,
               CASE WHEN zenta_demo.h(o.seq, 5) % 20 = 0 THEN 'M' ELSE 'P' END,
               o.dia, o.linha, nullif(o.familia, 0), o.emp
          FROM demo_ordem o LEFT JOIN zenta_pcp.familia f ON f.id_familia = o.familia;

    INSERT INTO zenta_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, data_ordem)
        SELECT o.seq * 2 + j + 1, o.id_ordem,
               CASE WHEN j = 0 THEN 1 ELSE zenta_demo.h(o.seq, 6) % 3 + 1 END,
               o.dia + interval '5 hours'
          FROM demo_ordem o, generate_series(0, 1) j;

    -- Four items per order, products of the order's family; 70% for a sale order.
    CREATE TEMP TABLE demo_item ON COMMIT DROP AS
        SELECT o.seq * 4 + i AS iseq, o.seq * 4 + i + 1 AS id_item, o.*, p.seq AS produto, p.peso AS peso_peca
          FROM demo_ordem o
         CROSS JOIN generate_series(0, 3) i
          JOIN demo_produto p
            ON p.familia = CASE WHEN o.familia IN (0, 6) THEN 5 ELSE o.familia END
           AND p.idx = zenta_demo.h(o.seq * 4 + i, 7) % p.n;
    ANALYZE demo_item;

    INSERT INTO zenta_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto,
                                           id_ordem_venda, codigo_empresa, rastreabilidade,
                                           data_abate, quantidade_prevista)
        SELECT it.id_item, it.id_ordem, it.produto,
               CASE WHEN zenta_demo.h(it.iseq, 8) % 10 < 7
                    THEN ((it.d * 4) + it.emp - 1) * 6 + zenta_demo.h(it.iseq, 9) % 6 + 1 END,
               it.emp,
               CASE zenta_demo.h(it.iseq, 10) % 20
                   WHEN 0 THEN 'X'
                   WHEN 1 THEN lpad(it.emp::text, 3, '0') || '00337' || to_char(it.dia - interval '1 day', 'YYDDD')
                   WHEN 2 THEN '01751' || to_char(it.dia - interval '2 days', 'YYDDD')
               END,
               it.dia - interval '1 day', 100 + zenta_demo.h(it.iseq, 11) % 400
          FROM demo_item it;

    -- Two production lots (boxes) per item ---------------------------------------------------
    CREATE TEMP TABLE demo_lote ON COMMIT DROP AS
        SELECT it.iseq * 2 + j + 1 AS id, it.*, j,
               zenta_demo.h(it.iseq * 2 + j, 12) % 100 AS sorte,
               18 + zenta_demo.h(it.iseq * 2 + j, 13) % 1200 / 100.0 AS peso
          FROM demo_item it CROSS JOIN generate_series(0, 1) j;
    ANALYZE demo_lote;

    -- Boxes received from other plants (1%) and the quarter lots received (below) share the
    -- reception tables: one reception, one traced item and one reception item each.
    CREATE TEMP TABLE demo_recepcao ON COMMIT DROP AS
        SELECT 80000000 + l.id AS id, l.emp, l.dia, l.produto, 1 AS quantidade, l.peso, l.id AS chave
          FROM demo_lote l WHERE l.sorte = 2;

    INSERT INTO zenta_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, id_item_tabela_pcp,
                                        id_linha_producao, sequencial_produto, especie_movimento,
                                        data_producao, data_abate, data_impressa, codigo_sif,
                                        quantidade, peso, id_item_lote_devolucao,
                                        id_item_recepcao_produto)
        SELECT l.id, l.id_ordem, l.id_item, l.linha, l.produto,
               CASE WHEN l.sorte IN (0, 1) THEN 'DEV' WHEN l.sorte = 2 THEN 'REC' ELSE 'PRD' END,
               l.dia,
               l.dia - interval '1 day' * (1 + CASE WHEN zenta_demo.h(l.id, 14) % 3 = 0 THEN 1 ELSE 0 END),
               l.dia + CASE WHEN zenta_demo.h(l.id, 15) % 10 = 0 THEN interval '1 day' ELSE interval '0' END,
               CASE WHEN zenta_demo.h(l.id, 16) % 2 = 0 THEN l.sif_linha END,
               greatest(1, round(l.peso / l.peso_peca)), l.peso,
               CASE WHEN l.sorte = 0 THEN l.id END,
               CASE WHEN l.sorte = 2 THEN 80000000 + l.id END
          FROM demo_lote l;

    INSERT INTO zenta_pcp.item_lote_devolucao (id_item_lote_devolucao, id_lote_origem,
                                               data_devolucao, motivo)
        SELECT l.id, CASE WHEN l.j = 0 THEN l.id + 1 ELSE l.id - 1 END, l.dia + interval '2 days',
               (ARRAY['Avaria na embalagem', 'Temperatura fora do padrão', 'Recusa do cliente',
                      'Erro de etiqueta'])[zenta_demo.h(l.id, 17) % 4 + 1]
          FROM demo_lote l WHERE l.sorte = 0;

    -- Carcasses: four per order, slaughtered the day before -----------------------------------
    INSERT INTO zenta_pec.registro_abate (id_registro_abate, id_lote_abate, sequencia_abate,
                                          data_abate, procedencia_final, peso_carcaca)
        SELECT o.seq * 4 + c + 1,
               (o.d * 4 + o.emp - 1) * 4 + zenta_demo.h(o.seq * 4 + c, 18) % 4 + 1,
               (o.seq * 4 + c) % 999 + 1,
               o.dia - interval '1 day',
               (ARRAY[1, 1, 2, 2, 3, 4, 5, 8, 1, 2, 3, 1, 2, 4, 5, 3, 1, 2, 3, NULL])
                   [zenta_demo.h(o.seq * 4 + c, 19) % 20 + 1],
               240 + zenta_demo.h(o.seq * 4 + c, 20) % 8000 / 100.0
          FROM demo_ordem o CROSS JOIN generate_series(0, 3) c;
    UPDATE zenta_pec.lote_abate la SET quantidade_animais = n.total
      FROM (SELECT id_lote_abate, count(*) AS total FROM zenta_pec.registro_abate GROUP BY 1) n
     WHERE n.id_lote_abate = la.id_lote_abate;

    -- Two lots of quarters entering the deboning per order; on deboning lines one in three of
    -- the second lots was received from another plant.
    CREATE TEMP TABLE demo_entrada ON COMMIT DROP AS
        SELECT 90000000 + o.seq * 2 + e + 1 AS id, o.*, e,
               (o.tipo = 'D' AND e = 1 AND zenta_demo.h(o.seq, 21) % 3 = 0) AS recebido,
               CASE o.familia WHEN 1 THEN 9001 WHEN 2 THEN 9002 WHEN 3 THEN 9003 ELSE 9004 END AS produto
          FROM demo_ordem o CROSS JOIN generate_series(0, 1) e;
    ANALYZE demo_entrada;

    INSERT INTO demo_recepcao
        SELECT en.id, en.emp, en.dia, en.produto, 4, 0, en.id FROM demo_entrada en WHERE en.recebido;
    ANALYZE demo_recepcao;

    INSERT INTO zenta_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_destino_abate,
                                            data_recepcao, nota_fiscal, fornecedor)
        SELECT r.id, r.emp, (ARRAY[1, 2, 3, 4, 9])[zenta_demo.h(r.id, 22) % 5 + 1],
               r.dia - interval '1 day', 'NF ' || (100000 + zenta_demo.h(r.id, 23) % 900000),
               (ARRAY['Frigorífico Rio Claro Ltda', 'Frigorífico São Jorge S.A.',
                      'Cooperativa Carne Forte', 'Frigorífico Serra Azul Ltda'])[zenta_demo.h(r.id, 24) % 4 + 1]
          FROM demo_recepcao r;
    INSERT INTO zenta_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto,
                                                   sif, classificado_abate,
                                                   classificacao_rastreabilidade, codigo_rastreabilidade)
        SELECT r.id, r.id, (ARRAY['337', '1751', '2583', '4400', '2979'])[zenta_demo.h(r.id, 25) % 5 + 1],
               CASE WHEN zenta_demo.h(r.id, 26) % 4 = 0 THEN 'N' ELSE 'S' END,
               (ARRAY['LISTA TRACES', 'CHINA', 'HILTON', 'MERCADO INTERNO'])[zenta_demo.h(r.id, 27) % 4 + 1],
               lpad(r.emp::text, 3, '0') || '02583' || to_char(r.dia - interval '2 days', 'YYDDD')
          FROM demo_recepcao r;
    INSERT INTO zenta_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,
                                                 id_recepcao_item_rastreado, sequencial_produto,
                                                 quantidade, peso)
        SELECT r.id, r.id, r.id, r.produto, r.quantidade, nullif(r.peso, 0) FROM demo_recepcao r;

    -- Four weighings per lot of quarters, two per carcass.
    CREATE TEMP TABLE demo_pesagem ON COMMIT DROP AS
        SELECT en.seq * 8 + en.e * 4 + w + 1 AS id, en.id AS lote, en.seq, en.e, w, en.dia,
               en.produto, en.recebido,
               en.seq * 4 + en.e * 2 + w / 2 + 1 AS carcaca,
               CASE WHEN zenta_demo.h(en.seq * 8 + en.e * 4 + w, 28) % 100 = 0 THEN NULL
                    ELSE p.peso * (0.85 + zenta_demo.h(en.seq * 8 + en.e * 4 + w, 29) % 300 / 1000.0) END AS peso
          FROM demo_entrada en
          JOIN demo_produto p ON p.seq = en.produto
         CROSS JOIN generate_series(0, 3) w;
    ANALYZE demo_pesagem;
    CREATE TEMP TABLE demo_peso_lote ON COMMIT DROP AS
        SELECT pw.lote, round(sum(coalesce(pw.peso, 0)), 3) AS peso FROM demo_pesagem pw GROUP BY pw.lote;
    ANALYZE demo_peso_lote;

    INSERT INTO zenta_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, id_item_tabela_pcp,
                                        id_linha_producao, sequencial_produto, especie_movimento,
                                        data_producao, data_abate, data_impressa, codigo_sif,
                                        quantidade, peso, id_item_lote_devolucao,
                                        id_item_recepcao_produto)
        SELECT en.id, NULL, NULL, en.linha, en.produto,
               CASE WHEN en.recebido THEN 'REC' ELSE 'QRT' END,
               en.dia, en.dia - interval '1 day', en.dia,
               CASE WHEN en.recebido THEN r.sif WHEN zenta_demo.h(en.id, 30) % 2 = 0 THEN en.sif_linha END,
               4, pl.peso, NULL, CASE WHEN en.recebido THEN en.id END
          FROM demo_entrada en
          JOIN demo_peso_lote pl ON pl.lote = en.id
          LEFT JOIN zenta_pcp.recepcao_item_rastreado r ON en.recebido AND r.id_recepcao_item_rastreado = en.id;

    INSERT INTO zenta_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, data_quarteio, peso)
        SELECT en.id, en.id, CASE WHEN NOT en.recebido THEN en.seq * 4 + en.e * 2 + 1 END,
               en.dia - interval '1 day' + interval '20 hours', pl.peso
          FROM demo_entrada en
          JOIN demo_peso_lote pl ON pl.lote = en.id
         WHERE en.tipo = 'D';

    INSERT INTO zenta_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao,
                                           id_registro_abate, sequencial_produto, peso, data_pesagem)
        SELECT pw.id, pw.lote, pw.seq * 2 + pw.w % 2 + 1,
               CASE WHEN NOT pw.recebido THEN pw.carcaca END,
               pw.produto, round(pw.peso, 3),
               pw.dia + interval '6 hours' + interval '3 minutes' * (pw.e * 4 + pw.w)
          FROM demo_pesagem pw;

    FOR ix IN SELECT def FROM demo_indices LOOP
        EXECUTE ix.def;
    END LOOP;
    PERFORM set_config('session_replication_role', 'origin', true);
    ANALYZE zenta_fis.empresa, zenta.usuario_empresa, zenta_mat.material, zenta_pcp.familia,
            zenta_pcp.grupo, zenta_ven.tipo_conservacao, zenta_ven.produto,
            zenta_pec.destino_abate, zenta_pec.lote_abate, zenta_pec.registro_abate,
            zenta_ven.ordem_venda, zenta_ven.recepcao_produto, zenta_pcp.recepcao_item_rastreado,
            zenta_ven.item_recepcao_produto, zenta_pcp.linha_producao, zenta_pcp.procedencia,
            zenta_pcp.tabela_pcp, zenta_pcp.item_tabela_pcp, zenta_pcp.ordem_producao,
            zenta_pcp.lote_entrada, zenta_pcp.item_lote_devolucao, zenta_pcp.quarteio,
            zenta_pec.pesagem_desossa;
END $$;
REVOKE ALL ON PROCEDURE zenta_demo.gerar(integer, date) FROM PUBLIC;

/*
 * Runs the report's data layer on small scenarios built in a database and checks the rows it
 * returns for production, the column lists and the list of lines. A test creates lines, products,
 * orders, items and lots through `cenario`, adjusts `filtro` where the default does not fit, calls
 * `dados.executa` and then reads the data sets by field name. The scenario has to be complete
 * before that call. Where tests compare whole columns as lists, they rely on the row order of the
 * query, so product codes are picked to fix that order.
 */
#include "RelatorioDadosTestBase.h"

namespace desossa::test {
namespace {

using Principal = RelatorioDadosTest;

// With no scenario the run finds nothing, yet both data sets must still have their fields. The
// name lists are compared whole, so an added, renamed or moved column fails here.
TEST_F(Principal, BothDataSetsExposeThePipelineColumnsInOrderAlsoWhenEmpty) {
    dados.executa(filtro);
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 0);
    EXPECT_EQ(dados.cds_RelEntradas.rowCount(), 0);
    const QStringList relatorio{"SIF",
                                "CODIGO_RASTREABILIDADE",
                                "VOLUME",
                                "PESO",
                                "MEDIA_VOLUME",
                                "MEDIA_PECAS",
                                "DATA_PRODUCAO",
                                "CODIGO_PRODUTO",
                                "DESCRICAO_PRODUTO",
                                "CONSERVACAO",
                                "DESTINO",
                                "TIPO_PROCESSO",
                                "PROCESSO",
                                "NOME_USUARIO",
                                "QUANTIDADE",
                                "OP"};
    const QStringList entradas{"DESCRICAO",
                               "ORDEM",
                               "TIPO",
                               "SIF",
                               "DATA_ABATE",
                               "PROCEDENCIA",
                               "CLASSIFICADO_ABATE",
                               "CLASSIFICACAO_RASTREABILIDADE",
                               "OP",
                               "TOTAL",
                               "PESO"};
    QStringList r, e;
    for (int i = 0; i < dados.cds_Relatorio.fieldCount(); ++i)
        r << dados.cds_Relatorio.fieldName(i);
    for (int i = 0; i < dados.cds_RelEntradas.fieldCount(); ++i)
        e << dados.cds_RelEntradas.fieldName(i);
    EXPECT_EQ(r, relatorio);
    EXPECT_EQ(e, entradas);
}

TEST_F(Principal, OneGroupOfLotsGivesItsSumsAndTexts) {
    const Simples s =
        simples({.sif = QStringLiteral("2222"), .localProducao = QStringLiteral("Capao")},
                {.codigo = QStringLiteral("0042"), .descricao = QStringLiteral("Alcatra")});
    // This is the second lot of the item. The one `simples` made has 10 pieces and a weight of
    // 125, which the sums below include.
    cenario.lote({.item = s.item, .quantidade = 6, .peso = 100});
    dados.executa(filtro);
    const MemDataSet& r = dados.cds_Relatorio;
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, r.fieldIndex("SIF")).toString(),
              QStringLiteral("Serviço de Inspeção Federal - SIF 2222 - Capao"));
    // VOLUME counts the lots, here 2. The weight is 125 + 100 = 225 and the pieces are 10 + 6 =
    // 16.
    EXPECT_EQ(r.value(0, r.fieldIndex("VOLUME")).toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, r.fieldIndex("PESO")).toDouble(), 225);
    EXPECT_DOUBLE_EQ(r.value(0, r.fieldIndex("QUANTIDADE")).toDouble(), 16);
    // The average per lot is 225 / 2 = 112.5.
    EXPECT_DOUBLE_EQ(r.value(0, r.fieldIndex("MEDIA_VOLUME")).toDouble(), 112.5);
    // The average per piece is 225 / 16 = 14.0625. It comes back as text, already rounded to two
    // places and with a decimal comma, so it is compared as a string.
    EXPECT_EQ(r.value(0, r.fieldIndex("MEDIA_PECAS")).toString(), QStringLiteral("14,06"));
    EXPECT_EQ(r.value(0, r.fieldIndex("DATA_PRODUCAO")).toDateTime().date(), ReportScenario::kDia);
    // The product code is stored as '0042' and comes out as the number 42, without its leading
    // zeros.
    EXPECT_DOUBLE_EQ(r.value(0, r.fieldIndex("CODIGO_PRODUTO")).toDouble(), 42);
    EXPECT_EQ(r.value(0, r.fieldIndex("DESCRICAO_PRODUTO")).toString(), QStringLiteral("Alcatra"));
    EXPECT_EQ(r.value(0, r.fieldIndex("CONSERVACAO")).toString(), QStringLiteral("Resfriado"));
    EXPECT_EQ(r.value(0, r.fieldIndex("DESTINO")).toString(), QStringLiteral("MI"));
    EXPECT_EQ(r.value(0, r.fieldIndex("TIPO_PROCESSO")).toString(), QStringLiteral("D"));
    EXPECT_EQ(r.value(0, r.fieldIndex("PROCESSO")).toString(),
              QStringLiteral("Rastreabilidade - Síntese de Desossa (Produção)"));
    // Lower-casing the value keeps this check independent of the case in which the login is
    // returned.
    EXPECT_EQ(r.value(0, r.fieldIndex("NOME_USUARIO")).toString().toLower(),
              QStringLiteral("zenta_app"));
    EXPECT_EQ(r.value(0, r.fieldIndex("OP")).toInt(), s.ordem);
}

TEST_F(Principal, InspectionTextTakesTheLineOnlyWhenItHasBothSifAndPlace) {
    struct Caso {
        QVariant sif, local;
        const char* esperado;
    };
    // The two parts do not fall back alike. A line with SIF 2222 and no place loses both and
    // prints 1111 - Pelotas-RS, while a line with a place and no SIF keeps its place and prints
    // 1111 - Capao.
    const Caso casos[] = {
        {QStringLiteral("2222"), QStringLiteral("Capao"), "2222 - Capao"},
        {QStringLiteral("2222"), QVariant(), "1111 - Pelotas-RS"},
        {QVariant(), QStringLiteral("Capao"), "1111 - Capao"},
        {QVariant(), QVariant(), "1111 - Pelotas-RS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        const Simples s = simples({.sif = c.sif, .localProducao = c.local});
        // Lines and lots of the earlier cases stay in the database, so the filter on the new line
        // is what keeps the result at one row.
        filtro.idLinhaProducao = s.linha;
        dados.executa(filtro);
        ASSERT_EQ(dados.cds_Relatorio.rowCount(), 1);
        EXPECT_EQ(
            textos(dados.cds_Relatorio, "SIF").first(),
            QStringLiteral("Serviço de Inspeção Federal - SIF ") + QString::fromLatin1(c.esperado));
    }
}

TEST_F(Principal, TraceabilityCodeIsFormattedFromTheLotUnlessTheItemHasItsOwn) {
    const int linha = cenario.linha({.sif = QStringLiteral("2222")});
    const int produto = cenario.produto({});
    struct Caso {
        QVariant rastreabilidade, codigoSif;
        QString esperado;
    };
    // The expected codes come from the database's own functions. The test therefore checks which
    // inputs the query hands them, not the format they produce.
    const QString formatadoLinha =
        umValor(QStringLiteral("select pkg_parametros.formata_cod_rastreabilidade(1, '2222', "
                               "timestamp '2024-02-01')"))
            .toString();
    const QString formatadoLote =
        umValor(QStringLiteral("select pkg_parametros.formata_cod_rastreabilidade(1, '3333', "
                               "timestamp '2024-02-01')"))
            .toString();
    const QString reformatado =
        umValor(QStringLiteral(
                    "select pkg_parametros.reformata_cod_rastreabilidade(1, '0014444424032')"))
            .toString();
    // If the function returned nothing, a query that also returned nothing would pass the first
    // two cases.
    ASSERT_FALSE(formatadoLinha.isEmpty());
    // The lot's SIF 3333 wins over the line's 2222, and the item's own code 0014444424032 wins
    // over both, after reformatting. An item code of 'X' counts as none and gives the same result
    // as null.
    const Caso casos[] = {
        {QVariant(), QVariant(), formatadoLinha},
        {QStringLiteral("X"), QVariant(), formatadoLinha},
        {QVariant(), QStringLiteral("3333"), formatadoLote},
        {QStringLiteral("0014444424032"), QStringLiteral("3333"), reformatado},
    };
    QStringList esperados;
    for (const Caso& c : casos) {
        // A new order for each case gives its row an OP of its own, the key by which the results
        // are matched below.
        const int ordem = cenario.ordem(linha);
        const int item = cenario.item({.ordem = ordem,
                                       .produto = produto,
                                       .ordemVenda = {},
                                       .rastreabilidade = c.rastreabilidade});
        cenario.lote({.item = item, .codigoSif = c.codigoSif});
        esperados << c.esperado;
    }
    dados.executa(filtro);
    // Same product and date: the database's order; compare as sets keyed by order.
    QMap<int, QString> porOrdem;
    for (int r = 0; r < dados.cds_Relatorio.rowCount(); ++r)
        porOrdem.insert(
            dados.cds_Relatorio.value(r, dados.cds_Relatorio.fieldIndex("OP")).toInt(),
            dados.cds_Relatorio.value(r, dados.cds_Relatorio.fieldIndex("CODIGO_RASTREABILIDADE"))
                .toString());
    // QMap returns its values by ascending key, so they line up with `esperados` as long as order
    // ids grow in the order of creation. A missing row shortens the list and fails too.
    EXPECT_EQ(porOrdem.values(), esperados);
}

TEST_F(Principal, DestinationIsMiWithoutSaleOrderOrWithoutItsDestination) {
    const int exportacao = cenario.destino(QStringLiteral("EXP"), QStringLiteral("Exportacao"));
    // Codes 1 to 3 fix the row order, so the result reads case by case: no sale order, a sale
    // order without a destination, and one for export.
    simples({}, {.codigo = QStringLiteral("1")});
    simples({}, {.codigo = QStringLiteral("2")}, cenario.ordemVenda({}));
    simples({}, {.codigo = QStringLiteral("3")}, cenario.ordemVenda(exportacao));
    dados.executa(filtro);
    // MI is the fallback in the first two rows. The third shows the destination's description, not
    // its code EXP.
    EXPECT_EQ(textos(dados.cds_Relatorio, "DESTINO"), QStringList({"MI", "MI", "Exportacao"}));
}

TEST_F(Principal, ProductWithoutConservationTypeIsLeftOut) {
    // This product has its lot like the other one, so the missing conservation type alone removes
    // it from the report.
    simples({}, {.codigo = QStringLiteral("1"), .conservacao = std::nullopt});
    simples({}, {.codigo = QStringLiteral("2")});
    dados.executa(filtro);
    EXPECT_EQ(textos(dados.cds_Relatorio, "CODIGO_PRODUTO"), QStringList({"2"}));
}

TEST_F(Principal, ReturnsAndReceivedLotsAreLeftOut) {
    const Simples s = simples();
    const int destino = cenario.destino(QStringLiteral("EXP"), QStringLiteral("Exportacao"));
    // The weights are far apart so that a leak can be told from the sum: 1125 would mean the
    // return was counted, 2125 the received lot and 3125 both. The expected 125 is the ordinary
    // lot by itself.
    cenario.lote({.item = s.item, .peso = 1000, .devolucao = true});
    cenario.lote({.item = s.item,
                  .peso = 2000,
                  .itemRecepcao = cenario.itemRecebido(destino, QStringLiteral("9"), "S", "C")});
    dados.executa(filtro);
    ASSERT_EQ(dados.cds_Relatorio.rowCount(), 1);
    EXPECT_DOUBLE_EQ(coluna(dados.cds_Relatorio, "PESO").first().toDouble(), 125);
}

TEST_F(Principal, ProcessTitleFollowsTheLinesProcessType) {
    // The lines are made in the order M, D, Z, so getting D, M, Z back shows that the query sorts
    // them. Type Z has no title, but its row is kept.
    simples({.tipoProcesso = QStringLiteral("M")});
    simples({.tipoProcesso = QStringLiteral("D")});
    simples({.tipoProcesso = QStringLiteral("Z")});
    dados.executa(filtro);
    EXPECT_EQ(textos(dados.cds_Relatorio, "TIPO_PROCESSO"), QStringList({"D", "M", "Z"}));
    EXPECT_EQ(textos(dados.cds_Relatorio, "PROCESSO"),
              QStringList({"Rastreabilidade - Síntese de Desossa (Produção)",
                           "Rastreabilidade - Síntese de Miúdo (Produção)", "<null>"}));
}

TEST_F(Principal, RowsComeByProcessThenDateThenNumericProductCode) {
    const int linha = cenario.linha();
    const int ordem = cenario.ordem(linha);
    // Sorted as text these codes would come as 10, 100, 9; as numbers they come as 9, 10, 100.
    for (const char* codigo : {"10", "9", "100"}) {
        const int p = cenario.produto({.codigo = QString::fromLatin1(codigo)});
        const int item =
            cenario.item({.ordem = ordem, .produto = p, .ordemVenda = {}, .rastreabilidade = {}});
        // The later date goes in first, so the order of insertion cannot pass for the order by
        // date.
        cenario.lote({.item = item, .producao = ReportScenario::kDia.addDays(1)});
        cenario.lote({.item = item});
    }
    // The range has to reach the second day, or its three rows would not be fetched.
    filtro.dataFim = ReportScenario::kDia.addDays(1);
    dados.executa(filtro);
    EXPECT_EQ(textos(dados.cds_Relatorio, "CODIGO_PRODUTO"),
              QStringList({"9", "10", "100", "9", "10", "100"}));
    const QVariantList datas = coluna(dados.cds_Relatorio, "DATA_PRODUCAO");
    EXPECT_EQ(datas.first().toDate(), ReportScenario::kDia);
    EXPECT_EQ(datas.last().toDate(), ReportScenario::kDia.addDays(1));
}

TEST_F(Principal, LineListHasAllFirstThenTheActiveLinesOfVisibleCompanies) {
    const int ativa = cenario.linha({.descricao = QStringLiteral("Desossa 1")});
    cenario.linha({.ativa = 0, .descricao = QStringLiteral("Parada")});
    // This line belongs to company 2 and is missing from the list below, as is the inactive one
    // above.
    banco.exec(QStringLiteral(
        "insert into zenta_fis.empresa (codigo_empresa, nome) values (2, 'Outra');"
        "insert into zenta_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, "
        "tipo_processo) values (1, 'De outra empresa', 2, 'D')"));
    dados.abreLinhaProducao();
    EXPECT_EQ(textos(dados.cds_LinhaProducao, "DESCRICAO"),
              QStringList({"<Todas>", QStringLiteral("%1 - Desossa 1").arg(ativa)}));
    // Id 0 belongs to the entry for all lines. The real line keeps its own id, which its text
    // repeats in front of the description.
    EXPECT_EQ(inteiros(dados.cds_LinhaProducao, "ID_LINHA_PRODUCAO"), QList<int>({0, ativa}));
    EXPECT_EQ(dados.cds_LinhaProducao.fieldName(0), QStringLiteral("ID_LINHA_PRODUCAO"));
}

}  // namespace
}  // namespace desossa::test

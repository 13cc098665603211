/*
 * Runs the report against a scratch database and checks the rows that land in `cds_RelEntradas`.
 * The fixture's helpers feed one another: `ordem` creates an order with its item and production
 * record, `loteEntrada` hangs a lot of quarters on that item, and `pesa` ties the lot to the
 * production record through a weighing. They have to be called in that order, because each one
 * uses the keys returned by the one before. The tests then run `executa` with the inherited filter
 * and compare columns by name, mostly in the order the report returned them.
 */
#include "RelatorioDadosTestBase.h"

namespace desossa::test {
namespace {

class Entradas : public RelatorioDadosTest {
protected:
    // An order of `familia` with one qualifying production lot of the day, and its production
    // record (ordem_producao) that the weighings point at.
    struct Ordem {
        // `item` is what `loteEntrada` attaches its lots to, `ordemProducao` is what `pesa` points
        // at, and `ordem` is the number expected in the report's OP column.
        int ordem, item, produto, ordemProducao;
        QString descricaoProduto;
    };
    // Each call creates its own line and product, so orders built in the same test have nothing in
    // common but the day.
    Ordem ordem(std::optional<int> familia,
                const QString& procedencia = QStringLiteral("Propria")) {
        Ordem o{};
        const int linha = cenario.linha();
        o.produto = cenario.produto({.descricao = QStringLiteral("Quarto")});
        o.ordem = cenario.ordem(linha, familia);
        o.item = cenario.item(
            {.ordem = o.ordem, .produto = o.produto, .ordemVenda = {}, .rastreabilidade = {}});
        cenario.lote({.item = o.item});
        o.ordemProducao = cenario.ordemProducao(o.ordem, procedencia);
        // Repeats the text the report builds for a product, so that it can be compared with
        // DESCRICAO: a product with key 12 gives "12 - Quarto".
        o.descricaoProduto = QStringLiteral("%1 - Quarto").arg(o.produto);
        return o;
    }
    // A lot of quarters entering the deboning, optionally quartered and received.
    int loteEntrada(const Ordem& o, bool quarteado, QVariant codigoSif = {},
                    std::optional<int> itemRecebido = {}, QVariant abate = {}) {
        // The species "QRT" marks the lot as quarters; the default lot that `ordem` creates keeps
        // the scenario's own species.
        const int lote = cenario.lote({.item = o.item,
                                       .abate = abate,
                                       .codigoSif = codigoSif,
                                       .especie = QStringLiteral("QRT"),
                                       .itemRecepcao = itemRecebido});
        // The quartering record decides what the report may reach: with it come the piece type's
        // name and the received item, without it the product's description and the lot's own data.
        if (quarteado) cenario.quarteio(lote);
        return lote;
    }
    // Without `registro` the weighing has no carcass. A null `QVariant` for `peso` stores a
    // weighing without a weight, which differs from a weight of zero.
    int pesa(const Ordem& o, int lote, std::optional<int> registro = {}, QVariant peso = 20.5) {
        return cenario.pesagem({.lote = lote,
                                .ordemProducao = o.ordemProducao,
                                .produto = o.produto,
                                .registro = registro,
                                .peso = peso});
    }
};

// The product's description is expected in two different cases: family 1 without quartering, and
// family 4 quartered but without a reference to a piece type. Families 1 to 3, quartered, give the
// three piece names.
TEST_F(Entradas, DescriptionIsTheProductUnlessQuarteredWithAPieceType) {
    const Ordem semQuarteio = ordem(1);
    pesa(semQuarteio, loteEntrada(semQuarteio, false));
    const Ordem semReferencia = ordem(4);
    pesa(semReferencia, loteEntrada(semReferencia, true));
    QStringList pecas;
    for (int familia = 1; familia <= 3; ++familia) {
        const Ordem o = ordem(familia);
        pesa(o, loteEntrada(o, true));
    }
    // With one or more piece types ticked, the order of family 4 would be filtered out, as it has
    // no reference to match. All three unticked switches that filter off.
    filtro.traseiro = filtro.pontaAgulha = filtro.dianteiro = false;
    dados.executa(filtro);
    QStringList esperado{"DIANTEIRO", "PONTA DE AGULHA", "TRASEIRO", semQuarteio.descricaoProduto,
                         semReferencia.descricaoProduto};
    // The product texts start with keys known only at run time, so the expected list is sorted
    // here instead of being written in order. The report's rows are compared as they come, which
    // also checks their sorting by description.
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(textos(dados.cds_RelEntradas, "DESCRICAO"), esperado);
}

// Three weighings of the same order cover the three sources: quartered and received gives 7777,
// received but not quartered gives the lot's 6666, and a lot with no code of its own gives 1111.
TEST_F(Entradas, SifComesFromTheReceivedItemThenTheLotThenTheCompany) {
    const int destino = cenario.destino(QStringLiteral("REC"), QStringLiteral("Recebido"),
                                        QStringLiteral("Classe R"));
    const Ordem o = ordem(1);
    pesa(o, loteEntrada(o, true, QStringLiteral("5555"),
                        cenario.itemRecebido(destino, QStringLiteral("7777"), QStringLiteral("N"),
                                             QStringLiteral("Classe T"))));
    // Received but not quartered: the received item is not reached.
    pesa(o, loteEntrada(o, false, QStringLiteral("6666"),
                        cenario.itemRecebido(destino, QStringLiteral("8888"), QStringLiteral("N"),
                                             QStringLiteral("Classe T"))));
    pesa(o, loteEntrada(o, false));
    dados.executa(filtro);
    QStringList sifs = textos(dados.cds_RelEntradas, "SIF");
    // SIF is not one of the columns the rows are sorted by, so the values are put in order before
    // comparing.
    sifs.sort();
    EXPECT_EQ(sifs, QStringList({"1111", "6666", "7777"}));
    // The received item's classification (its reception's destination) wins over the (absent)
    // carcass destination's.
    const MemDataSet& e = dados.cds_RelEntradas;
    // Rows are recognised by their SIF and not by position. `toString` turns a null into an empty
    // string, so the two other rows may hold either one. The "N" and "Classe T" passed to
    // `itemRecebido` must not show up in the row of 7777.
    for (int r = 0; r < e.rowCount(); ++r) {
        const bool recebido = e.value(r, e.fieldIndex("SIF")).toString() == u"7777";
        EXPECT_EQ(e.value(r, e.fieldIndex("CLASSIFICACAO_RASTREABILIDADE")).toString(),
                  recebido ? QStringLiteral("Classe R") : QString());
        EXPECT_EQ(e.value(r, e.fieldIndex("CLASSIFICADO_ABATE")).toString(),
                  recebido ? QStringLiteral("S") : QString());
    }
}

// The two weighings of 20.5 are alike on purpose: if duplicates were collapsed, the total would be
// 2 and the weight 20.5. The third has no weight, yet it counts in TOTAL and adds nothing to PESO,
// hence 3 and 20.5 + 20.5 = 41.
TEST_F(Entradas, EachWeighingCountsOnceAndWeightsAddUp) {
    const Ordem o = ordem(1, QStringLiteral("Terceiros"));
    const int lote = loteEntrada(o, false);
    pesa(o, lote, {}, 20.5);
    pesa(o, lote, {}, 20.5);
    pesa(o, lote, {}, QVariant());
    dados.executa(filtro);
    const MemDataSet& e = dados.cds_RelEntradas;
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_EQ(e.value(0, e.fieldIndex("TOTAL")).toInt(), 3);
    EXPECT_DOUBLE_EQ(e.value(0, e.fieldIndex("PESO")).toDouble(), 41);
    EXPECT_EQ(e.value(0, e.fieldIndex("ORDEM")).toInt(), 1);
    EXPECT_EQ(e.value(0, e.fieldIndex("OP")).toInt(), o.ordem);
    EXPECT_EQ(e.value(0, e.fieldIndex("PROCEDENCIA")).toString(), QStringLiteral("Terceiros"));
}

// The lot's slaughter date is later than both carcass dates, so a row that took the lot's date in
// place of its carcass's would be noticed. Three different dates also keep the three weighings
// from being grouped into one row.
TEST_F(Entradas, CarcassGivesTypeSlaughterDateAndClassification) {
    const int exp = cenario.destino(QStringLiteral("EXP"), QStringLiteral("Exportacao"),
                                    QStringLiteral("Classe E"));
    const Ordem o = ordem(1);
    const QDate antes = ReportScenario::kDia.addDays(-2);
    const QDate ontem = ReportScenario::kDia.addDays(-1);
    const int lote = loteEntrada(o, false, {}, {}, ReportScenario::kDia);
    // The older carcass is weighed first, so the expected order, latest first, can't come from the
    // order of insertion.
    pesa(o, lote, cenario.registroAbate(antes, exp));
    pesa(o, lote, cenario.registroAbate(ontem, exp));
    pesa(o, lote);  // no carcass: the lot's slaughter date, no type
    dados.executa(filtro);
    const MemDataSet& e = dados.cds_RelEntradas;
    ASSERT_EQ(e.rowCount(), 3);
    // By classification (null last), then type, then slaughter date descending.
    EXPECT_EQ(textos(e, "TIPO"), QStringList({"Exportacao", "Exportacao", "<null>"}));
    EXPECT_EQ(textos(e, "CLASSIFICACAO_RASTREABILIDADE"),
              QStringList({"Classe E", "Classe E", "<null>"}));
    const QVariantList datas = coluna(e, "DATA_ABATE");
    EXPECT_EQ(datas[0].toDate(), ontem);
    EXPECT_EQ(datas[1].toDate(), antes);
    EXPECT_EQ(datas[2].toDate(), ReportScenario::kDia);
}

// Both weighings share lot, description, classification and type, which leaves the slaughter date
// as the deciding column: the day before `kDia` must precede the one three days before it.
TEST_F(Entradas, RowsComeByDescriptionClassificationTypeOrderAndLatestSlaughterFirst) {
    const int exp =
        cenario.destino(QStringLiteral("EXP"), QStringLiteral("Exportacao"), QStringLiteral("A"));
    const Ordem o = ordem(1);
    const int lote = loteEntrada(o, true);
    const QDate d1 = ReportScenario::kDia.addDays(-3);
    const QDate d2 = ReportScenario::kDia.addDays(-1);
    pesa(o, lote, cenario.registroAbate(d1, exp));
    pesa(o, lote, cenario.registroAbate(d2, exp));
    dados.executa(filtro);
    const QVariantList datas = coluna(dados.cds_RelEntradas, "DATA_ABATE");
    // Stops the test when the row count differs, since the indexing below would otherwise run past
    // the end of the list.
    ASSERT_EQ(datas.size(), 2);
    EXPECT_EQ(datas[0].toDate(), d2);
    EXPECT_EQ(datas[1].toDate(), d1);
}

TEST_F(Entradas, AnOrderWhoseLotsAreReturnsOrOutsideTheFiltersHasNoEntries) {
    const int linha = cenario.linha();
    const int produto = cenario.produto({});
    const int ordemDev = cenario.ordem(linha, 1);
    const int item = cenario.item(
        {.ordem = ordemDev, .produto = produto, .ordemVenda = {}, .rastreabilidade = {}});
    // This is the order's one lot, and its species is "DEV". It gets a weighing as well, so the
    // order's absence from the result can't be put down to having nothing weighed.
    const int loteDev = cenario.lote({.item = item, .especie = QStringLiteral("DEV")});
    cenario.pesagem({.lote = loteDev,
                     .ordemProducao = cenario.ordemProducao(ordemDev),
                     .produto = produto,
                     .registro = {}});
    // A valid order beside the returned one shows that the run does produce entries and leaves out
    // just the other.
    const Ordem boa = ordem(1);
    pesa(boa, loteEntrada(boa, false));
    dados.executa(filtro);
    EXPECT_EQ(inteiros(dados.cds_RelEntradas, "OP"), QList<int>({boa.ordem}));

    // A destination filter no lot meets leaves the entries empty too.
    filtro.destinos = leDestinos(QStringLiteral("EXP"));
    // The orders here have no sales order, so none leads to the destination EXP. The second run
    // must also clear the row left by the first.
    dados.executa(filtro);
    EXPECT_EQ(dados.cds_RelEntradas.rowCount(), 0);
}

}  // namespace
}  // namespace desossa::test

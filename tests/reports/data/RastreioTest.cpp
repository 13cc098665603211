// The two traces on a small fixture: two slaughter days, three orders sharing carcasses of both.
#include "RelatorioDadosTestBase.h"
#include "engine/core/ModuleError.h"
#include "reports/Rastreio.h"
#include "reports/RastreioRelatorio.h"

#include <functional>
#include <map>

namespace desossa::test {
namespace {

// Builds orders, carcasses and weighings through the inherited cenario, and runs the report itself
// through dados and filtro, so that a trace can be compared with the report over the same rows.
class RastreioTest : public RelatorioDadosTest {
protected:
    static inline const QDate kAbate1{2024, 1, 30};
    static inline const QDate kAbate2{2024, 1, 31};

    struct Ordem {
        // Keys of the rows created for one order. The traces report and accept ordem;
        // ordemProducao is the deboning record that the weighings point to.
        int ordem, item, produto, ordemProducao;
    };
    // An order with two boxes produced on kDia, and its deboning record.
    Ordem ordem(int linha) {
        // The order of the steps follows the keys: the item needs the order and the product, the
        // lots need the item, and the deboning record needs the order.
        Ordem o{};
        o.produto = cenario.produto({.descricao = QStringLiteral("Quarto")});
        o.ordem = cenario.ordem(linha, 1);
        o.item = cenario.item({.ordem = o.ordem, .produto = o.produto});
        cenario.lote({.item = o.item, .peso = 100});
        cenario.lote({.item = o.item, .peso = 60});
        o.ordemProducao = cenario.ordemProducao(o.ordem);
        return o;
    }
    // A quarter of carcass `registro` weighed into the order's deboning.
    void pesa(const Ordem& o, int registro, double peso) {
        // Each call makes a new lot, which both the quartering and the weighing refer to. The
        // carcass is given to both as well, so the weighing can be dated by it.
        const int lote = cenario.lote({.item = o.item, .especie = QStringLiteral("QRT")});
        cenario.quarteio(lote, registro);
        cenario.pesagem({.lote = lote,
                         .ordemProducao = o.ordemProducao,
                         .produto = o.produto,
                         .registro = registro,
                         .peso = peso});
    }

    // Day 1 carcasses go into orders A and B, day 2 carcasses into B and C.
    void cenarioDeDoisAbates() {
        const int linha = cenario.linha();
        a = ordem(linha);
        b = ordem(linha);
        c = ordem(linha);
        // Carcass 2 is split between A and B, and carcass 3 between B and C. A receives 80 + 70 =
        // 150, all from day 1; B receives 75 from day 1 and 90 from day 2, 165 in all; C receives
        // 85 from day 2.
        const int carcaca1 = cenario.registroAbate(kAbate1, {});
        const int carcaca2 = cenario.registroAbate(kAbate1, {});
        const int carcaca3 = cenario.registroAbate(kAbate2, {});
        pesa(a, carcaca1, 80);
        pesa(a, carcaca2, 70);
        pesa(b, carcaca2, 75);
        pesa(b, carcaca3, 90);
        pesa(c, carcaca3, 85);
    }

    // The report's own run for `ordens`, without date or piece filters.
    void relatorioDas(const QList<int>& ordens) {
        // The filter belongs to the fixture and keeps its orders between calls, so a second run
        // without this would add to the first.
        filtro.ordensProducao.clear();
        for (const int o : ordens) filtro.ordensProducao << OrdemDigitada::de(o);
        filtro.filtrarDataProducao = false;
        // With the three pieces off, the piece flag becomes 0 and the report does not restrict by
        // piece.
        filtro.traseiro = filtro.pontaAgulha = filtro.dianteiro = false;
        dados.executa(filtro);
    }
    static double soma(const MemDataSet& ds, const char* campo) {
        double s = 0;
        // A null value converts to 0 and so adds nothing.
        for (const QVariant& v : coluna(ds, campo)) s += v.toDouble();
        return s;
    }

    Ordem a{}, b{}, c{};
};

TEST_F(RastreioTest, ADayRecalledGivesItsOrdersAndEachTracesBackToIt) {
    cenarioDeDoisAbates();
    Rastreio recolhimento;
    recolhimento.recolhimento({kAbate1, kAbate1, {}, {}, 0});
    QList<int> ordens;
    for (const Rastreio::Ordem& o : recolhimento.ordens()) ordens << o.ordem;
    // Lists compare position by position, so this also fixes the sequence of the orders, A before
    // B.
    EXPECT_EQ(ordens, (QList<int>{a.ordem, b.ordem}));
    // How much of each order's entries came from day 1.
    std::map<int, std::pair<double, double>> doAbate;
    for (const Rastreio::Ordem& o : recolhimento.ordens())
        doAbate[o.ordem] = {o.pesoDoAbate, o.pesoEntradas};
    // A took both its weighings from day 1, 80 + 70. B's first figure is its 75 from day 1 alone,
    // while the second also counts the 90 from day 2.
    EXPECT_DOUBLE_EQ(doAbate[a.ordem].first, 150.0);
    EXPECT_DOUBLE_EQ(doAbate[a.ordem].second, 150.0);
    EXPECT_DOUBLE_EQ(doAbate[b.ordem].first, 75.0);
    EXPECT_DOUBLE_EQ(doAbate[b.ordem].second, 165.0);

    // The totals are the report's own for those orders.
    relatorioDas(ordens);
    // These comparisons have to come before the loop below, which runs the report again into the
    // same dados for one order at a time.
    EXPECT_DOUBLE_EQ(recolhimento.producao().peso, soma(dados.cds_Relatorio, "PESO"));
    EXPECT_DOUBLE_EQ(recolhimento.producao().volume, soma(dados.cds_Relatorio, "VOLUME"));
    EXPECT_DOUBLE_EQ(recolhimento.pesoEntradas(), soma(dados.cds_RelEntradas, "PESO"));
    EXPECT_DOUBLE_EQ(recolhimento.pecasEntradas(), soma(dados.cds_RelEntradas, "TOTAL"));
    EXPECT_EQ(recolhimento.dados.cds_Relatorio.rowCount(), dados.cds_Relatorio.rowCount());

    // Each order found, traced backward, lists day 1 among its slaughter dates.
    for (const int ordem : ordens) {
        SCOPED_TRACE(ordem);
        Rastreio origem;
        origem.origem(ordem);
        EXPECT_EQ(origem.titulo(), QStringLiteral("Origem da O.P. %1").arg(ordem));
        QList<QDate> dias;
        for (const QVariant& d : coluna(origem.dados.cds_RelEntradas, "DATA_ABATE"))
            dias << d.toDate();
        // Containing the day is enough: B also lists day 2, because carcass 3 went into it.
        EXPECT_TRUE(dias.contains(kAbate1));
        // The yield: the weight the report shows produced over the weight it shows entered.
        relatorioDas({ordem});
        // The yield is optional, so its presence is asserted before it is read.
        ASSERT_TRUE(origem.rendimento().has_value());
        EXPECT_DOUBLE_EQ(*origem.rendimento(),
                         soma(dados.cds_Relatorio, "PESO") / soma(dados.cds_RelEntradas, "PESO"));
    }
    // Day 2 reaches B and C, not A.
    Rastreio dia2;
    dia2.recolhimento({kAbate2, kAbate2, {}, {}, 0});
    // The list still holds the orders of day 1 and is emptied before being reused.
    ordens.clear();
    for (const Rastreio::Ordem& o : dia2.ordens()) ordens << o.ordem;
    EXPECT_EQ(ordens, (QList<int>{b.ordem, c.ordem}));
}

// A weighing is dated by its carcass, and by its lot only when it has no carcass: the recall
// must find the first kind through the carcass's date alone and the second through the lot's.
TEST_F(RastreioTest, AWeighingWithoutACarcassIsRecalledByItsLotsSlaughterDate) {
    const int linha = cenario.linha();
    const Ordem semCarcaca = ordem(linha);
    const Ordem loteDoDia = ordem(linha);
    // The lot carries day 1 and the weighing below names no carcass, so the lot's date is the only
    // one available.
    const int loteSemCarcaca =
        cenario.lote({.item = semCarcaca.item, .abate = kAbate1, .especie = QStringLiteral("QRT")});
    cenario.pesagem({.lote = loteSemCarcaca,
                     .ordemProducao = semCarcaca.ordemProducao,
                     .produto = semCarcaca.produto,
                     .peso = 40});
    // Its lot says day 1, its carcass day 2: the carcass decides.
    const int carcaca2 = cenario.registroAbate(kAbate2, {});
    const int loteDia1 =
        cenario.lote({.item = loteDoDia.item, .abate = kAbate1, .especie = QStringLiteral("QRT")});
    cenario.quarteio(loteDia1, carcaca2);
    cenario.pesagem({.lote = loteDia1,
                     .ordemProducao = loteDoDia.ordemProducao,
                     .produto = loteDoDia.produto,
                     .registro = carcaca2,
                     .peso = 55});

    const auto ordensDoDia = [](QDate dia) {
        Rastreio r;
        r.recolhimento({dia, dia, {}, {}, 0});
        QList<int> ordens;
        for (const Rastreio::Ordem& o : r.ordens()) ordens << o.ordem;
        return ordens;
    };
    // Both lots say day 1. Were the lot's date used even where there is a carcass, loteDoDia would
    // appear here as well.
    EXPECT_EQ(ordensDoDia(kAbate1), QList<int>{semCarcaca.ordem});
    // Found through the carcass alone, as no lot weighed here carries day 2.
    EXPECT_EQ(ordensDoDia(kAbate2), QList<int>{loteDoDia.ordem});
}

TEST_F(RastreioTest, WhatCannotBeTracedIsSaidInTheUsersWords) {
    // The fixture rows are there on purpose: the cases that find nothing do so because of what
    // they ask, not because the tables are empty.
    cenarioDeDoisAbates();
    struct Caso {
        const char* nome;
        // Held as a function so that the request runs inside the try block below, on a new
        // Rastreio for each case.
        std::function<void(Rastreio&)> pedido;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no such order", [](Rastreio& r) { r.origem(987654); },
         QStringLiteral("A ordem de produção 987654 não existe.")},
        {"no order", [](Rastreio& r) { r.origem(0); },
         QStringLiteral("A ordem de produção deve ser um número maior que zero.")},
        {"a day without carcasses",
         [](Rastreio& r) {
             // Five days before 30/01/2024 is 25/01/2024, the date in the message, and no carcass
             // was slaughtered then.
             r.recolhimento({kAbate1.addDays(-5), kAbate1.addDays(-5), {}, {}, 0});
         },
         QStringLiteral("Nenhuma desossa pesou carcaças abatidas de 25/01/2024 a 25/01/2024.")},
        {"another SIF",
         [](Rastreio& r) {
             // The day does have carcasses; only the SIF rules them out, and the message then adds
             // it after the period.
             r.recolhimento({kAbate1, kAbate1, QStringLiteral("9999"), {}, 0});
         },
         QStringLiteral(
             "Nenhuma desossa pesou carcaças abatidas de 30/01/2024 a 30/01/2024, SIF 9999.")},
        {"an inverted range",
         [](Rastreio& r) {
             // Start and end swapped. The message gives the end first, 30/01/2024, and then the
             // start, 31/01/2024.
             r.recolhimento({kAbate2, kAbate1, {}, {}, 0});
         },
         QStringLiteral("O período de abate termina (30/01/2024) antes de começar (31/01/2024).")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Rastreio r;
        try {
            caso.pedido(r);
            ADD_FAILURE() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), caso.mensagem);
        }
    }
}

TEST_F(RastreioTest, TheSummaryCarriesTheYieldAndEachOrdersShare) {
    cenarioDeDoisAbates();
    Rastreio r;
    r.recolhimento({kAbate1, kAbate1, {}, {}, 0});
    const table::SummarySheet resumo = resumoDoRastreio(r, QDateTime(kAbate2, QTime(8, 0)));
    EXPECT_EQ(resumo.title, QStringLiteral("Recolhimento"));
    EXPECT_EQ(resumo.lines.value(0), QStringLiteral("Abate: 30/01/2024 a 30/01/2024"));
    // Looks a table up by its title, so the checks do not depend on where it stands in the
    // summary. A title that is not found fails the test.
    const auto tabela = [&](const QString& titulo) {
        for (const table::SummaryTable& t : resumo.tables)
            if (t.title == titulo) return t;
        ADD_FAILURE() << titulo.toStdString();
        return table::SummaryTable{};
    };
    const table::SummaryTable ordens = tabela(QStringLiteral("Ordens de produção"));
    // Asserted because the second row is read next: day 1 reaches A and B, one row each.
    ASSERT_EQ(ordens.rows.size(), 2u);
    EXPECT_EQ(ordens.rows[1][0].toInt(), b.ordem);
    // B's share from the recalled day: 75 of the 165 that entered it, about 45%.
    EXPECT_DOUBLE_EQ(ordens.rows[1][3].toDouble(), 75.0 / 165.0);
    EXPECT_DOUBLE_EQ(tabela(QStringLiteral("Rendimento")).rows[0][1].toDouble(), *r.rendimento());
    const table::TableSheets planilhas = planilhasDoRastreio(r);
    ASSERT_EQ(planilhas.size(), 3u);
    EXPECT_EQ(planilhas[1].name, QStringLiteral("Produção"));
    EXPECT_EQ(planilhas[2].name, QStringLiteral("Entradas"));
}

}  // namespace
}  // namespace desossa::test

namespace desossa::test {

// Covers the step from a row on screen to a new trace: a production row gives an order to trace
// back, an entry row gives a request for a recall. A row lacking the needed value gives nothing
// instead of raising an error.
TEST(RastreioDaLinha, AProductionRowLeadsToItsOrderAndAnEntryToItsCarcasses) {
    MemDataSet producao;
    // The first two rows hold an order, and 100032.0 counts as the whole number 100032. The other
    // three, a null, a zero and a text, hold none.
    producao.setRows({"OP", "PESO"},
                     {{100031, 1.0}, {100032.0, 1.0}, {QVariant(), 1.0}, {0, 1.0}, {"x", 1.0}});
    EXPECT_EQ(ordemDaProducao(producao, 0), 100031);
    EXPECT_EQ(ordemDaProducao(producao, 1), 100032);
    for (int linha : {2, 3, 4}) EXPECT_FALSE(ordemDaProducao(producao, linha)) << linha;

    MemDataSet entradas;
    // The first row has a slaughter date and texts with stray blanks; the second has no date and
    // so cannot lead to a recall.
    entradas.setRows({"DATA_ABATE", "SIF", "PROCEDENCIA"},
                     {{QDateTime(QDate(2024, 1, 30), QTime(0, 0)), " 99 ", "Fazenda X "},
                      {QVariant(), "99", "Fazenda Y"}});
    const auto pedido = recolhimentoDaEntrada(entradas, 0, 7);
    ASSERT_TRUE(pedido);
    // The row's date and time are cut to the date, which becomes both ends of the period: a recall
    // of that single day.
    EXPECT_EQ(pedido->abateInicio, QDate(2024, 1, 30));
    EXPECT_EQ(pedido->abateFim, QDate(2024, 1, 30));
    EXPECT_EQ(pedido->sif, QStringLiteral("99"));
    EXPECT_EQ(pedido->procedencia, QStringLiteral("Fazenda X"));
    // The line is not in the row; it is the caller's argument handed on.
    EXPECT_EQ(pedido->idLinhaProducao, 7);
    EXPECT_FALSE(recolhimentoDaEntrada(entradas, 1, 7));
}

}  // namespace desossa::test

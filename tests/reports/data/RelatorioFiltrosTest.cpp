/*
 * Runs the report with one filter after another and checks which orders remain in `cds_Relatorio`.
 * Several tests also read the key lists a run leaves in `zenta.clausula_in`: key 1 holds orders,
 * key 2 piece type references and key 3 destinations. The indicators of `filtroDaExecucao` tell
 * whether a filter was on at all, which an empty list alone can't show. Most tests call `executa`
 * repeatedly on the same `dados` and `filtro`, so a run must replace the rows and keys of the
 * previous one, and settings not reassigned stay in force.
 */
#include "RelatorioDadosTestBase.h"

#include "engine/core/ModuleError.h"

namespace desossa::test {
namespace {

using Filtros = RelatorioDadosTest;

// Each call of `simples` creates its own line, so the two orders differ by line. After the second
// run key 1 must hold b's order alone, with a's gone from the first run.
TEST_F(Filtros, LineZeroReportsEveryLineAndAKeyOnlyItsOwn) {
    const Simples a = simples();
    const Simples b = simples();
    dados.executa(filtro);
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), QList<int>({a.ordem, b.ordem}));
    filtro.idLinhaProducao = b.linha;
    dados.executa(filtro);
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), QList<int>({b.ordem}));
    EXPECT_EQ(chave(1), QList<double>({double(b.ordem)}));
}

// Lots lie on days -1 to 3 around `kDia` and the range is 0 to 2, so one lot falls just outside
// each end: days 0, 1 and 2 remain.
TEST_F(Filtros, ProductionRangeIncludesBothEndsAndCanBeSwitchedOff) {
    const int linha = cenario.linha();
    QMap<int, int> ordemDoDia;
    // One order per day lets the OP column tell which day's lot passed.
    for (int dia = -1; dia <= 3; ++dia) {
        const int ordem = cenario.ordem(linha);
        const int item = cenario.item({.ordem = ordem,
                                       .produto = cenario.produto({}),
                                       .ordemVenda = {},
                                       .rastreabilidade = {}});
        cenario.lote({.item = item, .producao = ReportScenario::kDia.addDays(dia)});
        ordemDoDia.insert(dia, ordem);
    }
    filtro.dataInicio = ReportScenario::kDia;
    filtro.dataFim = ReportScenario::kDia.addDays(2);
    dados.executa(filtro);
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"),
              QList<int>({ordemDoDia[0], ordemDoDia[1], ordemDoDia[2]}));

    // The dates stay set; the switch alone must bring back all five orders.
    filtro.filtrarDataProducao = false;
    dados.executa(filtro);
    EXPECT_EQ(dados.filtroDaExecucao().indicadores().filtrarDataProducao, 0);
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 5);
}

// Slaughter days run from -3 to 1 and the range from -2 to 0, so again one lot falls just outside
// each end. The production filter stays on and lets them all through, as the lots keep the
// scenario's default production date.
TEST_F(Filtros, SlaughterRangeIncludesBothEndsWhenSwitchedOn) {
    const int linha = cenario.linha();
    QMap<int, int> ordemDoDia;
    for (int dia = -3; dia <= 1; ++dia) {
        const int ordem = cenario.ordem(linha);
        const int item = cenario.item({.ordem = ordem,
                                       .produto = cenario.produto({}),
                                       .ordemVenda = {},
                                       .rastreabilidade = {}});
        cenario.lote({.item = item, .abate = ReportScenario::kDia.addDays(dia)});
        ordemDoDia.insert(dia, ordem);
    }
    // A lot without a slaughter date can't lie in a range, so it is left out while the filter is
    // on and returns when it is off: five dated orders plus this one make 6 rows.
    const int semAbate = simples().ordem;
    filtro.filtrarDataAbate = true;
    filtro.dataAbateInicio = ReportScenario::kDia.addDays(-2);
    filtro.dataAbateFim = ReportScenario::kDia;
    dados.executa(filtro);
    EXPECT_EQ(dados.filtroDaExecucao().indicadores().filtrarDataAbate, 1);
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"),
              QList<int>({ordemDoDia[-2], ordemDoDia[-1], ordemDoDia[0]}));

    filtro.filtrarDataAbate = false;
    dados.executa(filtro);
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 6);
    EXPECT_TRUE(inteiros(dados.cds_Relatorio, "OP").contains(semAbate));
}

// Ticking all three types is not the same as ticking none: the first leaves out family 4, which
// has no reference, while the second switches the filter off and reports all four orders.
TEST_F(Filtros, PieceTypesNoneSomeOrAll) {
    // Families 1-3 carry the references 1-3, family 4 none.
    QList<int> ordens;
    // Position i of `ordens` holds the order of family i + 1; the `indices` of the cases below
    // rely on this.
    for (int grupo = 1; grupo <= 4; ++grupo)
        ordens << simples({}, {.codigo = QString::number(grupo), .grupo = grupo}).ordem;
    struct Caso {
        bool traseiro, ponta, dianteiro;
        QList<int> indices;
        QList<double> chave2;
    };
    // For example, with `ponta` alone the list under key 2 is {2} and index 1, the order of family
    // 2, is reported.
    const Caso casos[] = {
        {true, true, true, {0, 1, 2}, {1, 2, 3}},
        {false, true, false, {1}, {2}},
        {true, false, true, {0, 2}, {1, 3}},
        {false, false, false, {0, 1, 2, 3}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.traseiro << c.ponta << c.dianteiro);
        filtro.traseiro = c.traseiro;
        filtro.pontaAgulha = c.ponta;
        filtro.dianteiro = c.dianteiro;
        dados.executa(filtro);
        QList<int> esperadas;
        for (int i : c.indices) esperadas << ordens[i];
        EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), esperadas);
        EXPECT_EQ(chave(2), c.chave2);
        // An empty key 2 must go together with an indicator of 0; with the indicator at 1 it would
        // match no piece type instead of lifting the filter.
        EXPECT_EQ(dados.filtroDaExecucao().indicadores().filtrarTipoPeca,
                  c.chave2.isEmpty() ? 0 : 1);
    }
}

// Two kinds of order count as having no destination: one without a sales order, and one whose
// sales order names none. "MI" must find both.
TEST_F(Filtros, DestinationsSkipBlankLinesAndMiSelectsRowsWithoutDestination) {
    const int exp = cenario.destino(QStringLiteral("EXP"), QStringLiteral("Exportacao"));
    const int nac = cenario.destino(QStringLiteral("NAC"), QStringLiteral("Nacional"));
    const int semVenda = simples({}, {.codigo = QStringLiteral("1")}).ordem;
    const int vendaSemDestino =
        simples({}, {.codigo = QStringLiteral("2")}, cenario.ordemVenda({})).ordem;
    const int paraExp = simples({}, {.codigo = QStringLiteral("3")}, cenario.ordemVenda(exp)).ordem;
    const int paraNac = simples({}, {.codigo = QStringLiteral("4")}, cenario.ordemVenda(nac)).ordem;
    struct Caso {
        const char* memo;
        QList<int> ordens;
        qint16 flag;
    };
    // Memos made of blanks leave the filter off, as the empty one does. An unknown code such as
    // "XYZ" still turns it on, so the result is empty and not the full report.
    const Caso casos[] = {
        {"", {semVenda, vendaSemDestino, paraExp, paraNac}, 0},
        {"  \r\n\r\n \t", {semVenda, vendaSemDestino, paraExp, paraNac}, 0},
        {"MI", {semVenda, vendaSemDestino}, 1},
        {"\r\nEXP\r\n  \r\nNAC\r\n", {paraExp, paraNac}, 1},
        {"XYZ", {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.memo);
        filtro.destinos = leDestinos(QString::fromLatin1(c.memo));
        dados.executa(filtro);
        EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), c.ordens);
        EXPECT_EQ(dados.filtroDaExecucao().indicadores().filtrarDestino, c.flag);
    }
    // A lone line feed separates the values here, where the cases above use carriage return and
    // line feed.
    filtro.destinos = leDestinos(QStringLiteral(" EXP\t\nMI\u00a0"));
    dados.executa(filtro);
    // Trimmed of every blank, tabs and no-break spaces included, as desossa-batch does.
    EXPECT_EQ(chaveTexto(3), QStringList({"EXP", "MI"}));
}

// Key 1 takes typed orders as they are, without looking at their lots; the date filter acts later,
// on the report's rows. That is why the key holds two orders and the report shows one.
TEST_F(Filtros, TypedOrdersAreReportedOnlyWhenTheirLotsPassTheFilters) {
    const Simples hoje = simples();
    const Simples outroDia = simples();
    // `simples` offers no way to choose the lot's production date, so the row is changed in the
    // database after it is created.
    cenario.banco.exec(QStringLiteral("update zenta_pcp.lote_entrada set data_producao = "
                                      "timestamp '2024-01-15' where id_lote_entrada = %1")
                           .arg(outroDia.lote));
    // Its lot passes the date filter, so it is missing from the result just because it was not
    // typed.
    const Simples naoDigitada = simples();
    filtro.ordensProducao =
        leOrdensProducao(QStringLiteral("%1\r\n%2").arg(hoje.ordem).arg(outroDia.ordem));
    dados.executa(filtro);
    EXPECT_TRUE(dados.filtroDaExecucao().usaOrdensDigitadas());
    EXPECT_EQ(chave(1), QList<double>({double(hoje.ordem), double(outroDia.ordem)}));
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), QList<int>({hoje.ordem}));
    Q_UNUSED(naoDigitada);
}

TEST_F(Filtros, ZeroAloneMeansNoOrderButZeroAmongOthersIsOrderZero) {
    const int linha = cenario.linha();
    // The last argument sets the order's number to 0, so that a real order exists for the typed
    // "0" to find.
    const int ordemZero = cenario.ordem(linha, 1, 0);
    const int produto = cenario.produto({});
    cenario.lote(
        {.item = cenario.item(
             {.ordem = ordemZero, .produto = produto, .ordemVenda = {}, .rastreabilidade = {}})});
    const Simples outra = simples();

    // In these three memos nothing counts as typed, so key 1 is filled from the lots. Order 0
    // appears there because it has a lot on the day, not because of the "0" in the memo.
    for (const char* memo : {"0", " 0 \r\n", ""}) {
        SCOPED_TRACE(memo);
        filtro.ordensProducao = leOrdensProducao(QString::fromLatin1(memo));
        dados.executa(filtro);
        // Key 1 came from the lots of the day.
        EXPECT_EQ(chave(1), QList<double>({0.0, double(outra.ordem)}));
    }
    // Typed, "0" is order 0: key 1 holds what was typed, lots of other days included.
    const int longe = cenario.ordem(linha);
    cenario.lote(
        {.item = cenario.item(
             {.ordem = longe, .produto = produto, .ordemVenda = {}, .rastreabilidade = {}}),
         .producao = ReportScenario::kDia.addDays(10)});
    // The blank line between the values is skipped. `outra` drops out of key 1 as it was not
    // typed, and `longe` is in the key but not in the report, its lot being ten days later.
    filtro.ordensProducao = leOrdensProducao(QStringLiteral("0\r\n\r\n  %1").arg(longe));
    dados.executa(filtro);
    EXPECT_EQ(chave(1), QList<double>({0.0, double(longe)}));
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "OP"), QList<int>({0}));
}

// The first run leaves a known state, one row and one key, against which the refused memo is
// checked.
TEST_F(Filtros, ABadOrderLineIsRefusedBeforeAnyStatementAndBlanksAroundAValueAreTrimmed) {
    const Simples s = simples();
    dados.executa(filtro);
    ASSERT_EQ(dados.cds_Relatorio.rowCount(), 1);
    const QList<double> doDia{double(s.ordem)};
    ASSERT_EQ(chave(1), doDia);
    // A value that is no integer stops the reading: no run starts, so key 1 and the last run's
    // rows stay as they were.
    const QString memo = QStringLiteral("%1\r\n12\t\r\n1 3\r\n14").arg(s.ordem);
    try {
        // When the call throws, the assignment doesn't take place and `filtro` keeps the orders it
        // had before.
        filtro.ordensProducao = leOrdensProducao(memo);
        FAIL() << "no error";
    } catch (const ModuleError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1 3' is not a valid integer value"));
    }
    EXPECT_EQ(chave(1), doDia);
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 1);
    // Blanks around a value are trimmed ("12\t" is 12).
    filtro.ordensProducao = leOrdensProducao(QStringLiteral("%1\r\n12\t\r\n14").arg(s.ordem));
    dados.executa(filtro);
    // The scenario chooses the number of `s.ordem`, so its place relative to 12 and 14 is unknown;
    // `chave` returns its values ascending, and the expected list is sorted to match.
    QList<double> digitadas{12.0, 14.0, double(s.ordem)};
    std::sort(digitadas.begin(), digitadas.end());
    EXPECT_EQ(chave(1), digitadas);
    // 12 and 14 enter key 1 but add no row to the report.
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 1);
}

// The same number is typed three times, once with a leading blank, so duplicates have to be found
// after trimming. A key stored three times could multiply the lot in a join; a VOLUME of 1 shows
// that it doesn't.
TEST_F(Filtros, AnOrderTypedTwiceIsCountedOnce) {
    const Simples s = simples();
    filtro.ordensProducao = leOrdensProducao(QStringLiteral("%1\n%1\n %1").arg(s.ordem));
    dados.executa(filtro);
    EXPECT_EQ(chave(1), QList<double>({double(s.ordem)}));
    EXPECT_EQ(inteiros(dados.cds_Relatorio, "VOLUME"), QList<int>({1}));
}

// Four runs in a row change line, dates and typed orders, each starting from the filter the
// previous one left.
TEST_F(Filtros, KeyOneFromTheLotsFollowsLineAndTickedDatesOnly) {
    const Simples a = simples();
    const Simples b = simples();
    const int ordemSemLote = cenario.ordem(a.linha);
    const int item = cenario.item(
        {.ordem = a.ordem, .produto = a.produto, .ordemVenda = {}, .rastreabilidade = {}});
    // A second lot for a's order, outside the production day but with a slaughter date. The third
    // run finds a's order through this lot.
    cenario.lote(
        {.item = item, .producao = ReportScenario::kDia.addDays(5), .abate = ReportScenario::kDia});
    // This order's lot is old and of species "DEV". It is absent from the first run because of its
    // date, yet enters key 1 in the second, which shows that species plays no part in filling the
    // key.
    const int ordemAntiga = cenario.ordem(b.linha);
    cenario.lote(
        {.item = cenario.item(
             {.ordem = ordemAntiga, .produto = b.produto, .ordemVenda = {}, .rastreabilidade = {}}),
         .producao = ReportScenario::kDia.addDays(-9),
         .especie = QStringLiteral("DEV")});
    Q_UNUSED(ordemSemLote);

    // No order typed: the run writes key 1 from the lots.
    dados.executa(filtro);
    EXPECT_FALSE(dados.filtroDaExecucao().usaOrdensDigitadas());
    EXPECT_EQ(chave(1), QList<double>({double(a.ordem), double(b.ordem)}));

    filtro.idLinhaProducao = b.linha;
    filtro.filtrarDataProducao = false;
    dados.executa(filtro);
    EXPECT_EQ(chave(1), QList<double>({double(b.ordem), double(ordemAntiga)}));

    // The production filter is still off from the run before, so the slaughter date decides alone:
    // a's second lot is the one that has it.
    filtro.idLinhaProducao = 0;
    filtro.filtrarDataAbate = true;
    filtro.dataAbateInicio = filtro.dataAbateFim = ReportScenario::kDia;
    dados.executa(filtro);
    EXPECT_EQ(chave(1), QList<double>({double(a.ordem)}));

    // Typed orders come first: the lots add nothing to them.
    filtro.ordensProducao = leOrdensProducao(QString::number(b.ordem));
    dados.executa(filtro);
    EXPECT_TRUE(dados.filtroDaExecucao().usaOrdensDigitadas());
    EXPECT_EQ(chave(1), QList<double>({double(b.ordem)}));
}

// With no order found, an empty key 1 must mean no rows. Taking it for "no restriction" would
// report the order created here, whose lot lies ten days before the range.
TEST_F(Filtros, NoMatchingLotLeavesKeyOneEmptyAndBothDataSetsEmpty) {
    simples();
    filtro.dataInicio = filtro.dataFim = ReportScenario::kDia.addDays(10);
    dados.executa(filtro);
    EXPECT_TRUE(chave(1).isEmpty());
    EXPECT_EQ(dados.cds_Relatorio.rowCount(), 0);
    EXPECT_EQ(dados.cds_RelEntradas.rowCount(), 0);
}

}  // namespace
}  // namespace desossa::test

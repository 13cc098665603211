// The filter's reading of the window's memos: what a run, the header and the summary receive,
// and the conversion error that stops the reading before any statement.
#include "engine/core/ModuleError.h"
#include "reports/FiltroRastreabilidade.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

// One memo, the orders expected from it and whether the filter then counts them as typed by the
// user.
struct CasoOrdens {
    const char* nome;
    QString memo;
    // Each order keeps the trimmed text beside its number, so 007 must give both the text "007"
    // and the value 7.
    QList<OrdemDigitada> ordens;
    // False for an empty list and for a single line reading exactly 0. Written as 00, repeated on
    // two lines or placed among other orders, zero counts as typed.
    bool usaDigitadas;
};

// A line ends at \r\n, \n or a lone \r, is trimmed of blanks, tabs and no-break spaces, and is
// dropped if nothing remains. Repeated values are kept: two lines of 0 give two orders.
TEST(LeOrdensProducao, ReadsEveryNonBlankLineTrimmed) {
    const CasoOrdens casos[] = {
        {"empty", "", {}, false},
        {"onlyBlanks", "  \r\n\t\n \u00a0", {}, false},
        {"finalLineBreak", "100\n200\n", {{"100", 100}, {"200", 200}}, true},
        {"blankLinesAmong", "\n100\n\n  \n200", {{"100", 100}, {"200", 200}}, true},
        {"everyBreak", "1\r\n2\r3", {{"1", 1}, {"2", 2}, {"3", 3}}, true},
        {"blanksAround", " 42\t\r\n\u00a07\u00a0", {{"42", 42}, {"7", 7}}, true},
        {"leadingZerosKeptInTheText", "007", {{"007", 7}}, true},
        {"zeroAlone", "0", {{"0", 0}}, false},
        {"zeroAloneWithBlanks", " 0 \r\n\r\n", {{"0", 0}}, false},
        {"zeroWrittenTwice", "00", {{"00", 0}}, true},
        {"zeroAmongOthers", "0\n5", {{"0", 0}, {"5", 5}}, true},
        {"zeroOnTwoLines", "0\n0", {{"0", 0}, {"0", 0}}, true},
        {"signs", "-7\n+7", {{"-7", -7}, {"+7", 7}}, true},
        {"limits32Bits",
         "2147483647\n-2147483648",
         {{"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}},
         true},
    };
    for (const CasoOrdens& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroRastreabilidade f;
        f.ordensProducao = leOrdensProducao(c.memo);
        EXPECT_EQ(f.ordensProducao, c.ordens);
        EXPECT_EQ(f.usaOrdensDigitadas(), c.usaDigitadas);
    }
}

// Reading stops at the first bad line: 12, then "1 3", then abc names "1 3". Values outside 32
// bits are refused like any other text, from 2147483648 upward and from -2147483649 downward.
TEST(LeOrdensProducao, RefusesTheFirstValueThatIsNoIntegerWithTheStandardMessage) {
    const std::pair<QString, QString> casos[] = {
        {"12\n1 3\nabc", "1 3"},
        {"12\nabc\n14", "abc"},
        {"\n  x1 \n", "x1"},  // the value trimmed, as the header would print it
        {"2147483648", "2147483648"},
        {"-2147483649", "-2147483649"},
        {"99999999999999999999", "99999999999999999999"},
        {"1.5", "1.5"},
        {"1,5", "1,5"},
        {"12x", "12x"},
        {"-", "-"},
    };
    for (const auto& [memo, valor] : casos) {
        SCOPED_TRACE(memo.toStdString());
        try {
            // The result is dropped because only the exception matters; getting past this call is
            // the failure.
            leOrdensProducao(memo);
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(valor));
        }
    }
}

TEST(LeOrdemProducao, OneValueByTheSameRules) {
    EXPECT_EQ(leOrdemProducao(QStringLiteral("100031")), (OrdemDigitada{"100031", 100031}));
    // The way back, from number to text, must give an order equal to the one read from the typed
    // text.
    EXPECT_EQ(OrdemDigitada::de(100031), (OrdemDigitada{"100031", 100031}));
    EXPECT_THROW(leOrdemProducao(QStringLiteral("1'")), ModuleError);
}

// Unlike the orders, any text passes here: xyz comes back as it is. A memo of blanks gives an
// empty list, which leaves the destination filter off.
TEST(LeDestinos, ReadsEveryNonBlankLineTrimmedAndUnchecked) {
    const std::pair<QString, QStringList> casos[] = {
        {"", {}},
        {"  \r\n\r\n \t", {}},
        {"\r\nMI\r\nEX", {"MI", "EX"}},
        {" EXP\t\nMI\u00a0\n", {"EXP", "MI"}},
        {"xyz", {"xyz"}},
    };
    for (const auto& [memo, destinos] : casos) {
        SCOPED_TRACE(memo.toStdString());
        EXPECT_EQ(leDestinos(memo), destinos);
    }
}

// The flags the report statements receive follow the filter alone.
TEST(FiltroRastreabilidade, FlagsAreAViewOfTheFilter) {
    // A new filter has the production date and all three pieces on, the slaughter date off and no
    // destination.
    FiltroRastreabilidade f;
    IndicadoresFiltro i = f.indicadores();
    EXPECT_EQ(i.filtrarDataProducao, 1);
    EXPECT_EQ(i.filtrarDataAbate, 0);
    EXPECT_EQ(i.filtrarTipoPeca, 1);
    EXPECT_EQ(i.filtrarDestino, 0);
    EXPECT_EQ(f.tiposPeca(), (QList<qint16>{1, 2, 3}));

    f.filtrarDataProducao = false;
    f.filtrarDataAbate = true;
    // Only pontaAgulha stays on, which is piece 2 in the list. The piece flag remains 1 as long as
    // one piece is chosen.
    f.traseiro = f.dianteiro = false;
    f.destinos = leDestinos(QStringLiteral("MI"));
    // The flags are values computed at the call, so they have to be asked for again after the
    // filter changes.
    i = f.indicadores();
    EXPECT_EQ(i.filtrarDataProducao, 0);
    EXPECT_EQ(i.filtrarDataAbate, 1);
    EXPECT_EQ(i.filtrarTipoPeca, 1);
    EXPECT_EQ(i.filtrarDestino, 1);
    EXPECT_EQ(f.tiposPeca(), (QList<qint16>{2}));

    // With no piece chosen the flag drops to 0, and the statements then skip the piece condition
    // instead of matching against an empty list.
    f.pontaAgulha = false;
    EXPECT_EQ(f.indicadores().filtrarTipoPeca, 0);
    EXPECT_TRUE(f.tiposPeca().isEmpty());
}

}  // namespace
}  // namespace desossa

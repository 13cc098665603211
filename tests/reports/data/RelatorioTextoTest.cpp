/*
 * Pins down the text handling behind the reports: parsing an integer, splitting a memo into lines,
 * trimming, and building the production order search as SQL text. The calls are static and take
 * plain strings or a filter, so these tests open no database and depend on no order. The query
 * checks compare exact fragments, spacing included, so reformatting the SQL breaks them.
 */
#include "engine/core/ModuleError.h"
#include "reports/RelatorioDados.h"

#include <gtest/gtest.h>

namespace desossa {
namespace {

TEST(ParaInteiro, AcceptsWhatTheStandardConversionAccepts) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const std::pair<const char*, int> casos[] = {
        {"0", 0},
        {"123", 123},
        {"  42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [texto, valor] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(RelatorioDados::paraInteiro(QString::fromLatin1(texto)), valor);
    }
}

TEST(ParaInteiro, RefusesOtherTextWithTheLineAsTyped) {
    // Leading spaces are skipped, but a leading tab or a trailing space makes the text invalid.
    const char* casos[] = {"12 ", "1a",  "a1",  "",           " ",           "-",
                           "+",   "1.5", "1,5", "2147483648", "-2147483649", "99999999999999999999",
                           "1 2", "\t5"};
    for (const char* texto : casos) {
        SCOPED_TRACE(texto);
        try {
            RelatorioDados::paraInteiro(QString::fromLatin1(texto));
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // texts still run.
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value")
                                       .arg(QString::fromLatin1(texto)));
        }
    }
}

TEST(LinhasDoMemo, SplitsOnEveryKindOfLineBreak) {
    EXPECT_EQ(RelatorioDados::linhasDoMemo(QStringLiteral("1\r\n2\n3\r4")),
              QStringList({"1", "2", "3", "4"}));
    // The blank line in the middle is kept, but the final break adds no fourth entry.
    EXPECT_EQ(RelatorioDados::linhasDoMemo(QStringLiteral("1\n\n2\n")),
              QStringList({"1", "", "2"}));
    EXPECT_TRUE(RelatorioDados::linhasDoMemo(QString()).isEmpty());
}

TEST(Apara, TrimsBlanksAndControlCharacters) {
    EXPECT_EQ(RelatorioDados::apara(QStringLiteral(" \t0\r\n ")), QStringLiteral("0"));
    EXPECT_EQ(RelatorioDados::apara(QStringLiteral(" a b ")), QStringLiteral("a b"));
    EXPECT_TRUE(RelatorioDados::apara(QStringLiteral("\n \n")).isEmpty());
}

TEST(PesquisaOrdemProducao, QuotesTheDatesAndTheLineKey) {
    FiltroRastreabilidade f;
    f.dataInicio = QDate(2024, 2, 1);
    // Day 29 cannot be a month, so swapping day and month would show.
    f.dataFim = QDate(2024, 2, 29);
    const QString todas = RelatorioDados::sqlPesquisaOrdemProducao(f, SqlDialect::Oracle);
    EXPECT_TRUE(todas.contains(
        QStringLiteral("between '01/02/2024' and '29/02/2024'   and t.Id_Tabela_Pcp not in")));
    EXPECT_FALSE(todas.contains(QStringLiteral("id_linha_producao")));
    f.idLinhaProducao = 12;
    const QString uma = RelatorioDados::sqlPesquisaOrdemProducao(f, SqlDialect::Oracle);
    EXPECT_TRUE(
        uma.contains(QStringLiteral("'29/02/2024'   and t.id_linha_producao = '12'    and "
                                    "t.Id_Tabela_Pcp not in (select numero "
                                    "from zenta.clausula_in where chave = 1)")));
}

}  // namespace
}  // namespace desossa

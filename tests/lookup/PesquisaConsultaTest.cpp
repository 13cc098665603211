#include "lookup/PesquisaConsulta.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace desossa {
namespace {

struct CasoPredicado {
    const char* operador;
    QString valor;
    QString esperado;
};

TEST(PesquisaPredicado, BuildsOneLiteralPerComparisonWord) {
    const CasoPredicado casos[] = {
        {"Contendo", QStringLiteral("boi"), QStringLiteral("LIKE '%boi%' ")},
        {"Iniciado", QStringLiteral("boi"), QStringLiteral("LIKE 'boi%' ")},
        {"Finalizado", QStringLiteral("boi"), QStringLiteral("LIKE '%boi' ")},
        {"=", QStringLiteral("12"), QStringLiteral("= '12' ")},
        {"<", QStringLiteral("12"), QStringLiteral("< '12' ")},
        {"<=", QStringLiteral("12"), QStringLiteral("<= '12' ")},
        {">", QStringLiteral("12"), QStringLiteral("> '12' ")},
        {">=", QStringLiteral("12"), QStringLiteral(">= '12' ")},
        {"<>", QStringLiteral("12"), QStringLiteral("<> '12' ")},
        // Empty value with Contendo matches every non-null value.
        {"Contendo", QString(), QStringLiteral("LIKE '%%' ")},
        // Blanks and control characters around the value go; inner ones stay.
        {"=", QStringLiteral(" \t a b\r\n"), QStringLiteral("= 'a b' ")},
        // Apostrophes are doubled: the text stays data, whatever it holds.
        {"=", QStringLiteral("D'Ávila"), QStringLiteral("= 'D''Ávila' ")},
        {"Contendo", QStringLiteral("x' OR '1'='1"), QStringLiteral("LIKE '%x'' OR ''1''=''1%' ")},
        {"Finalizado", QStringLiteral("'; drop table t; --"),
         QStringLiteral("LIKE '%''; drop table t; --' ")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Predicado(QLatin1String(c.operador), c.valor), c.esperado)
            << c.operador << " " << c.valor.toStdString();
}

TEST(PesquisaPredicado, ComparisonWordsAreMatchedExactly) {
    // Another case is not the word: it is used as the operator itself.
    EXPECT_EQ(Predicado(QStringLiteral("contendo"), QStringLiteral("a")),
              QStringLiteral("contendo 'a' "));
    EXPECT_EQ(palavrasComparacao(),
              QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

TEST(PesquisaCaseOptions, OnlyAsciiLettersChange) {
    EXPECT_EQ(maiusculasAZ(QStringLiteral("ação ÿz")), QStringLiteral("AçãO ÿZ"));
    EXPECT_EQ(minusculasAZ(QStringLiteral("AÇÃO Éz")), QStringLiteral("aÇÃo Éz"));
}

TEST(PesquisaSearchLine, ColumnExpressionFollowsTheCaseOption) {
    EXPECT_EQ(linhaPesquisa(QStringLiteral("Descrição"), OpcaoCaixa::Maiusculas,
                            QStringLiteral("Contendo"), QStringLiteral("ação")),
              QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%AçãO%' "));
    EXPECT_EQ(linhaPesquisa(QStringLiteral("sigla"), OpcaoCaixa::Minusculas,
                            QStringLiteral("Iniciado"), QStringLiteral("BoV")),
              QStringLiteral("WHERE Lower(\"sigla\") LIKE 'bov%' "));
    EXPECT_EQ(linhaPesquisa(QStringLiteral("a\"b"), OpcaoCaixa::Identico, QStringLiteral("="),
                            QStringLiteral("BoV")),
              QStringLiteral("WHERE \"a\"\"b\" = 'BoV' "));
}

QStringList base() {
    return {QStringLiteral("SELECT * FROM ("), QStringLiteral("select 1 x"), QStringLiteral(")"),
            kMarcaWhere, kMarcaOrderBy};
}

TEST(PesquisaMarkerLines, SearchReplacesOnlyTheSearchLine) {
    QStringList linhas = base();
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE a"));
    EXPECT_EQ(linhas, QStringList({"SELECT * FROM (", "select 1 x", ")", kMarcaWhere, "WHERE a",
                                   kMarcaOrderBy}));
    trocaLinhaOrdem(linhas, QStringLiteral("x"));
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE b"));
    EXPECT_EQ(linhas, QStringList({"SELECT * FROM (", "select 1 x", ")", kMarcaWhere, "WHERE b",
                                   kMarcaOrderBy, "ORDER BY \"x\""}));
    trocaLinhaOrdem(linhas, QStringLiteral("y\"z"));
    EXPECT_EQ(linhas, QStringList({"SELECT * FROM (", "select 1 x", ")", kMarcaWhere, "WHERE b",
                                   kMarcaOrderBy, "ORDER BY \"y\"\"z\""}));
}

TEST(PesquisaMarkerLines, MarkerTextInsideOtherLinesDoesNotMoveTheClauses) {
    QStringList linhas = {QStringLiteral("SELECT * FROM ("),
                          QStringLiteral("select 1 x /* Clausula ORDER BY */"), QStringLiteral(")"),
                          kMarcaWhere, kMarcaOrderBy};
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE x LIKE '%/* Clausula WHERE */%' "));
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE c"));
    EXPECT_EQ(linhas.mid(3), QStringList({kMarcaWhere, "WHERE c", kMarcaOrderBy}));
    EXPECT_EQ(ultimaLinhaMarca(linhas, kMarcaOrderBy), 5);
}

TEST(PesquisaValueText, PlainDecimalsShortDatesEmptyNull) {
    EXPECT_EQ(textoValor(QVariant(1234.0)), QStringLiteral("1234"));
    EXPECT_EQ(textoValor(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(textoValor(QVariant(qint32(77))), QStringLiteral("77"));
    EXPECT_EQ(textoValor(QVariant::fromValue<qint8>(1)), QStringLiteral("1"));
    EXPECT_EQ(textoValor(QVariant::fromValue<qint8>(-7)), QStringLiteral("-7"));
    EXPECT_EQ(textoValor(QVariant::fromValue<qint16>(300)), QStringLiteral("300"));
    EXPECT_EQ(textoValor(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(textoValor(QVariant(QMetaType(QMetaType::Double))), QString());
    EXPECT_EQ(textoValor(QVariant(QStringLiteral("abc"))), QStringLiteral("abc"));
}

}  // namespace
}  // namespace desossa

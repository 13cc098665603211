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
        EXPECT_EQ(Predicado(QLatin1String(c.operador), c.valor, SqlDialect::Oracle), c.esperado)
            << c.operador << " " << c.valor.toStdString();
}

TEST(PesquisaPredicado, ComparisonWordsAreMatchedExactly) {
    // Another case is not the word: it is used as the operator itself.
    EXPECT_EQ(Predicado(QStringLiteral("contendo"), QStringLiteral("a"), SqlDialect::Oracle),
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
                            QStringLiteral("Contendo"), QStringLiteral("ação"), SqlDialect::Oracle),
              QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%AçãO%' "));
    EXPECT_EQ(linhaPesquisa(QStringLiteral("sigla"), OpcaoCaixa::Minusculas,
                            QStringLiteral("Iniciado"), QStringLiteral("BoV"), SqlDialect::Oracle),
              QStringLiteral("WHERE Lower(\"sigla\") LIKE 'bov%' "));
    EXPECT_EQ(linhaPesquisa(QStringLiteral("a\"b"), OpcaoCaixa::Identico, QStringLiteral("="),
                            QStringLiteral("BoV"), SqlDialect::Oracle),
              QStringLiteral("WHERE \"a\"\"b\" = 'BoV' "));
}

TEST(PesquisaSearchLine, PostgreSqlWritesEscapeLiteralsAndComparesTextAsText) {
    const auto pg = [](const char* coluna, OpcaoCaixa caixa, const char* operador,
                       const char* texto, TipoColuna tipo) {
        return linhaPesquisa(QString::fromUtf8(coluna), caixa, QLatin1String(operador),
                             QString::fromUtf8(texto), SqlDialect::PostgreSql, tipo);
    };
    // The one literal writer: backslashes and apostrophes doubled inside E'...'; LIKE without
    // an escape character, as Oracle's.
    EXPECT_EQ(pg("d", OpcaoCaixa::Identico, "Contendo", "\\' OR 1=1 --", TipoColuna::Texto),
              QStringLiteral("WHERE \"d\" LIKE E'%\\\\'' OR 1=1 --%' ESCAPE E'' "));
    // Comparisons that are not on text keep the column as it is: numbers and dates compare as
    // numbers and dates, as Oracle converts the literal.
    EXPECT_EQ(pg("n", OpcaoCaixa::Identico, "=", "12", TipoColuna::Numero),
              QStringLiteral("WHERE \"n\" = E'12' "));
    EXPECT_EQ(pg("n", OpcaoCaixa::Identico, "Iniciado", "12", TipoColuna::Numero),
              QStringLiteral("WHERE CAST(trim_scale(CAST(\"n\" AS numeric)) AS text) LIKE E'12%' "
                             "ESCAPE E'' "));
    EXPECT_EQ(pg("d", OpcaoCaixa::Maiusculas, "=", "1/12/2026", TipoColuna::Data),
              QStringLiteral("WHERE Upper(to_char(\"d\", E'DD/MM/YYYY')) = E'1/12/2026' "));
    EXPECT_EQ(pg("x", OpcaoCaixa::Minusculas, "<>", "A", TipoColuna::Desconhecido),
              QStringLiteral("WHERE Lower(CAST(\"x\" AS text)) <> E'a' "));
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

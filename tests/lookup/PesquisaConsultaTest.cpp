/*
 * Checks, as exact strings, the search condition the lookups send and where it lands in their
 * statement. Predicado turns a comparison word and a text into operator plus literal, and
 * linhaPesquisa puts the column in front, shaped by case option, dialect and column kind, or
 * throws ModuleError when the kind cannot read the text. The finished line then goes under its
 * marker through trocaLinhaPesquisa, as the order column does through trocaLinhaOrdem. Blanks
 * count in these comparisons, so a change in spacing fails here even where the SQL would mean the
 * same.
 */
#include "lookup/PesquisaConsulta.h"

#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace desossa {
namespace {

// The expected text includes the blank that ends a predicate; leaving it out of a new row makes
// that row fail.
struct CasoPredicado {
    const char* operador;
    QString valor;
    QString esperado;
};

// The word picks both the SQL operator and the side of the percent sign: "Finalizado" with boi
// gives LIKE '%boi', so only the end of the value is fixed. Trimming comes before quoting, and the
// percent signs are added inside the quotes.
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
    // List equality also compares order, so moving a word in palavrasComparacao fails here just as
    // removing one does.
    EXPECT_EQ(palavrasComparacao(),
              QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

// The function goes around both column and literal, and the server does the folding: BoV stays in
// mixed case inside Lower('BoV%').
TEST(PesquisaSearchLine, ColumnExpressionFollowsTheCaseOption) {
    EXPECT_EQ(linhaPesquisa(QStringLiteral("Descrição"), OpcaoCaixa::Maiusculas,
                            QStringLiteral("Contendo"), QStringLiteral("ação"), SqlDialect::Oracle),
              QStringLiteral("WHERE Upper(\"Descrição\") LIKE Upper('%ação%') "));
    EXPECT_EQ(linhaPesquisa(QStringLiteral("sigla"), OpcaoCaixa::Minusculas,
                            QStringLiteral("Iniciado"), QStringLiteral("BoV"), SqlDialect::Oracle),
              QStringLiteral("WHERE Lower(\"sigla\") LIKE Lower('BoV%') "));
    // Idêntico adds no function on either side. A quote inside the column name is doubled, so a"b
    // becomes "a""b" and remains one identifier.
    EXPECT_EQ(linhaPesquisa(QStringLiteral("a\"b"), OpcaoCaixa::Identico, QStringLiteral("="),
                            QStringLiteral("BoV"), SqlDialect::Oracle),
              QStringLiteral("WHERE \"a\"\"b\" = 'BoV' "));
}

// Backslashes are escaped twice in these expectations: four in the C++ source are two in the SQL,
// which E'...' reads as the single one that was typed.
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
    // Comparisons that are not on text keep the column's kind: numbers and dates compare as
    // numbers and dates, as Oracle converts the literal (numbers as numeric, so an integer
    // column takes a decimal).
    EXPECT_EQ(pg("n", OpcaoCaixa::Identico, "=", "12", TipoColuna::Numero),
              QStringLiteral("WHERE CAST(\"n\" AS numeric) = E'12' "));
    EXPECT_EQ(pg("d", OpcaoCaixa::Identico, ">", "1/12/2026", TipoColuna::Data),
              QStringLiteral("WHERE \"d\" > E'1/12/2026' "));
    // A LIKE needs text on its left. trim_scale takes only numeric, hence the inner cast; it drops
    // trailing zeros, so 31.500 is compared as 31.5 and a search for values ending in .5 can find
    // it.
    EXPECT_EQ(pg("n", OpcaoCaixa::Identico, "Iniciado", "12", TipoColuna::Numero),
              QStringLiteral("WHERE CAST(trim_scale(CAST(\"n\" AS numeric)) AS text) LIKE E'12%' "
                             "ESCAPE E'' "));
    // A case option makes even "=" a text comparison, because Upper works on text; the date is
    // therefore printed by to_char first instead of keeping its kind.
    EXPECT_EQ(pg("d", OpcaoCaixa::Maiusculas, "=", "1/12/2026", TipoColuna::Data),
              QStringLiteral("WHERE Upper(to_char(\"d\", E'DD/MM/YYYY')) = Upper(E'1/12/2026') "));
    EXPECT_EQ(pg("x", OpcaoCaixa::Minusculas, "<>", "A", TipoColuna::Desconhecido),
              QStringLiteral("WHERE Lower(CAST(\"x\" AS text)) <> Lower(E'A') "));
}

// Where the column keeps its kind (Idêntico with a comparison word) a text the kind cannot read
// is refused in the user's words before any statement; elsewhere it is compared as text.
TEST(PesquisaSearchLine, TextANumberOrDateColumnCannotReadIsRefused) {
    // Each row sets exactly one of linha and mensagem; the loop looks at linha to decide which
    // outcome to expect.
    struct Caso {
        TipoColuna tipo;
        OpcaoCaixa caixa;
        const char* operador;
        const char* texto;
        SqlDialect dialeto;
        const char* linha;     // the search line, or null when refused
        const char* mensagem;  // the start of the refusal
    };
    const auto ident = OpcaoCaixa::Identico;
    const auto pg = SqlDialect::PostgreSql;
    const auto num = TipoColuna::Numero;
    const auto data = TipoColuna::Data;
    // A number is trimmed and checked before it is written. For PostgreSQL the decimal comma
    // becomes a point, so " 12,5 " is sent as 12.5, while Oracle gets 12,5 as typed; 1.234,5, with
    // both separators, is refused. Dates are checked against the calendar and the clock, which
    // rules out 31/02 and 25:00. "Contendo" or a case option skips these checks, so abc is
    // accepted there even on a number column.
    const Caso casos[] = {
        {num, ident, "=", "abc", pg, nullptr,
         "\"abc\" não é um número: a coluna \"c\" só aceita números."},
        {num, ident, ">", "", pg, nullptr, "Informe um número: a coluna \"c\" só aceita números."},
        {num, ident, "<>", "1.234,5", pg, nullptr, "\"1.234,5\" não é um número"},
        {num, ident, "=", "12abc", SqlDialect::Oracle, nullptr, "\"12abc\" não é um número"},
        {num, ident, "=", " 12,5 ", pg, "WHERE CAST(\"c\" AS numeric) = E'12.5' ", nullptr},
        {num, ident, ">=", "-3", pg, "WHERE CAST(\"c\" AS numeric) >= E'-3' ", nullptr},
        {num, ident, "=", "12,5", SqlDialect::Oracle, "WHERE \"c\" = '12,5' ", nullptr},
        {num, ident, "Contendo", "abc", pg,
         "WHERE CAST(trim_scale(CAST(\"c\" AS numeric)) AS text) LIKE E'%abc%' ESCAPE E'' ",
         nullptr},
        {num, OpcaoCaixa::Maiusculas, "=", "abc", pg,
         "WHERE Upper(CAST(trim_scale(CAST(\"c\" AS numeric)) AS text)) = Upper(E'abc') ", nullptr},
        {data, ident, "=", "31/02/2026", pg, nullptr,
         "\"31/02/2026\" não é uma data: a coluna \"c\""},
        {data, ident, "<", "12/12/2026 25:00", pg, nullptr, "\"12/12/2026 25:00\" não é uma data"},
        {data, ident, ">", "", pg, nullptr, "Informe uma data: a coluna \"c\" só aceita datas"},
        {data, ident, "=", "1/2/2026 10:30", pg, "WHERE \"c\" = E'1/2/2026 10:30' ", nullptr},
        // A kind not seen (no rows) is compared as text; text is compared as it is.
        {TipoColuna::Desconhecido, ident, "=", "abc", pg, "WHERE CAST(\"c\" AS text) = E'abc' ",
         nullptr},
        {TipoColuna::Texto, ident, "<", "abc", pg, "WHERE \"c\" < E'abc' ", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.operador) + " " + c.texto);
        // Wrapped in a lambda so that a refused row makes the call inside the try below. An
        // accepted row calls it outside, where an unexpected ModuleError ends the test and the
        // later rows do not run.
        const auto linha = [&] {
            return linhaPesquisa(QStringLiteral("c"), c.caixa, QString::fromUtf8(c.operador),
                                 QString::fromUtf8(c.texto), c.dialeto, c.tipo);
        };
        if (c.linha) {
            EXPECT_EQ(linha(), QString::fromUtf8(c.linha));
            continue;
        }
        try {
            const QString feita = linha();
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows are still checked.
            ADD_FAILURE() << "not refused: " << feita.toStdString();
        } catch (const ModuleError& e) {
            // Only the start is compared, so a row may give the whole message or just its opening
            // words.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem)))
                << e.message().toStdString();
        }
    }
}

// The smallest statement with both markers, at indexes 3 and 4, and no clause yet. A clause line
// belongs directly after its marker.
QStringList base() {
    return {QStringLiteral("SELECT * FROM ("), QStringLiteral("select 1 x"), QStringLiteral(")"),
            kMarcaWhere, kMarcaOrderBy};
}

// The first search line is inserted at index 4 and pushes the order marker to 5; the second
// overwrites index 4, so the list does not grow with repeated searches. The order line must
// survive that.
TEST(PesquisaMarkerLines, SearchReplacesOnlyTheSearchLine) {
    QStringList linhas = base();
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE a"));
    EXPECT_EQ(linhas, QStringList({"SELECT * FROM (", "select 1 x", ")", kMarcaWhere, "WHERE a",
                                   kMarcaOrderBy}));
    // Unlike the search line, which is passed ready-made, this takes a bare column name and adds
    // ORDER BY and the quotes itself.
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
    // This search line holds marker text of its own. If the next replacement took it for the
    // marker, WHERE c would land below it and the old condition would stay in the statement.
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE x LIKE '%/* Clausula WHERE */%' "));
    trocaLinhaPesquisa(linhas, QStringLiteral("WHERE c"));
    EXPECT_EQ(linhas.mid(3), QStringList({kMarcaWhere, "WHERE c", kMarcaOrderBy}));
    // Indexes count from zero: the WHERE marker is at 3, its clause at 4 and the order marker at
    // 5. The similar text inside the select, at index 1, must not be returned.
    EXPECT_EQ(ultimaLinhaMarca(linhas, kMarcaOrderBy), 5);
}

TEST(PesquisaValueText, PlainDecimalsShortDatesEmptyNull) {
    EXPECT_EQ(textoValor(QVariant(1234.0)), QStringLiteral("1234"));
    EXPECT_EQ(textoValor(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(textoValor(QVariant(qint32(77))), QStringLiteral("77"));
    // One-byte integers must come out as digits, not as the character with that code.
    EXPECT_EQ(textoValor(QVariant::fromValue<qint8>(1)), QStringLiteral("1"));
    EXPECT_EQ(textoValor(QVariant::fromValue<qint8>(-7)), QStringLiteral("-7"));
    EXPECT_EQ(textoValor(QVariant::fromValue<qint16>(300)), QStringLiteral("300"));
    // Typed nulls give an empty text; a null Double must not turn into "0". QString equality
    // treats null and empty alike, so either result passes.
    EXPECT_EQ(textoValor(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(textoValor(QVariant(QMetaType(QMetaType::Double))), QString());
    EXPECT_EQ(textoValor(QVariant(QStringLiteral("abc"))), QStringLiteral("abc"));
}

}  // namespace
}  // namespace desossa

/*
 * Checks how database values become JSON, first one value at a time and then as whole rows. The
 * tables of cases feed valorParaJSON with variants of many types, either expecting an exact JSON
 * value or expecting a ModuleError that names the column. The row tests fill a memory data set by
 * hand and pass it to linhaParaJSON with one of the mapping lists, which decides the keys and
 * kinds. Together they fix two rules: a missing value becomes null under its key, while a value
 * that does not fit its kind is refused.
 */
#include "engine/core/ModuleError.h"
#include "engine/data/MemDataSet.h"
#include "export/LinhaParaJSON.h"
#include "export/UMapeamentoDadosParaJSON.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

namespace desossa {
namespace {

// QJsonDocument takes an array or an object, not a bare value, so the value is wrapped in an array
// of one: 3 reads as "[3]".
QString comoTexto(const QJsonValue& valor) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact));
}

// One accepted value with the kind it is written as and the JSON expected. The result follows the
// kind, not the type delivered: 42 as tpString gives the text "42", while the text "12.000" as
// tpInteger gives the number 12.
struct Conversao {
    const char* caso;
    QVariant valor;
    TJSONTipoCampo tipo;
    QJsonValue esperado;
};

// How each kind writes the values the database layer delivers.
const Conversao kConversoes[] = {
    {"null variant", QVariant(), tpString, QJsonValue::Null},
    {"typed SQL null", QVariant(QMetaType::fromType<int>()), tpInteger, QJsonValue::Null},
    {"null text", QVariant(QString()), tpString, QJsonValue::Null},
    {"null date", QVariant(QDate()), tpDate, QJsonValue::Null},
    {"text", QVariant(QStringLiteral("Lote Açaí 7")), tpString, QStringLiteral("Lote Açaí 7")},
    {"empty text", QVariant(QStringLiteral("")), tpString, QStringLiteral("")},
    {"integer as text", QVariant(42), tpString, QStringLiteral("42")},
    {"date as text", QVariant(QDate(2024, 2, 1)), tpString, QStringLiteral("2024-02-01")},
    {"double", QVariant(312.75), tpNumeric, 312.75},
    {"int", QVariant(7), tpNumeric, 7},
    {"qint8", QVariant::fromValue<qint8>(-3), tpNumeric, -3},
    {"numeric text", QVariant(QStringLiteral("1234.500")), tpNumeric, 1234.5},
    {"numeric text integral", QVariant(QStringLiteral(" 12 ")), tpNumeric, 12},
    {"money", QVariant(19.9), tpMoney, 19.9},
    {"big integer exact", QVariant(Q_INT64_C(9007199254740993)), tpInteger,
     QJsonValue(Q_INT64_C(9007199254740993))},
    {"int16", QVariant::fromValue<qint16>(300), tpInteger, 300},
    {"whole double", QVariant(12.0), tpInteger, 12},
    {"numeric text with zero scale", QVariant(QStringLiteral("12.000")), tpInteger, 12},
    {"bool as integer", QVariant(true), tpInteger, 1},
    {"date", QVariant(QDate(2024, 2, 1)), tpDate, QStringLiteral("2024-02-01")},
    {"timestamp keeps its day", QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))), tpDate,
     QStringLiteral("2023-12-31")},
    {"ISO text date", QVariant(QStringLiteral("2024-02-29")), tpDate, QStringLiteral("2024-02-29")},
    {"date-time", QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6))), tpDateTime,
     QStringLiteral("2024-03-05T08:07:06")},
    {"date as date-time", QVariant(QDate(2024, 3, 5)), tpDateTime,
     QStringLiteral("2024-03-05T00:00:00")},
    {"bool", QVariant(false), tpBoolean, false},
    {"S", QVariant(QStringLiteral("s")), tpBoolean, true},
    {"N", QVariant(QStringLiteral("N")), tpBoolean, false},
    {"number as bool", QVariant(2), tpBoolean, true},
};

// Null text and empty text are told apart: a null QString gives JSON null, an empty one gives "".
TEST(ExportValorParaJSON, WritesEachKind) {
    for (const Conversao& c : kConversoes) {
        SCOPED_TRACE(c.caso);
        const QJsonValue lido = valorParaJSON(c.valor, c.tipo, QStringLiteral("COL"));
        EXPECT_EQ(lido, c.esperado) << qPrintable(comoTexto(lido));
    }
}

TEST(ExportValorParaJSON, IntegersStayExactInTheText) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; passing through one would print
    // 9007199254740992. Comparing the text shows that the digits survive up to the output.
    EXPECT_EQ(comoTexto(valorParaJSON(QVariant(Q_INT64_C(9007199254740993)), tpInteger,
                                      QStringLiteral("C"))),
              QStringLiteral("[9007199254740993]"));
    // A whole number of the numeric kind is written without a decimal point.
    EXPECT_EQ(comoTexto(valorParaJSON(QVariant(3), tpNumeric, QStringLiteral("C"))),
              QStringLiteral("[3]"));
}

// One value that must be refused for its kind. The limits matter as much as the wrong types: 1e19
// is whole but lies above the int64 maximum of about 9.22e18, and "2023-02-29" has the right form
// but 2023 is not a leap year.
struct Recusa {
    const char* caso;
    QVariant valor;
    TJSONTipoCampo tipo;
};

// Values that cannot be written in their kind: refused, never guessed or rounded.
const Recusa kRecusas[] = {
    {"fraction as integer", QVariant(12.5), tpInteger},
    {"fractional text as integer", QVariant(QStringLiteral("12.5")), tpInteger},
    {"word as integer", QVariant(QStringLiteral("doze")), tpInteger},
    {"double beyond int64", QVariant(1e19), tpInteger},
    {"uint64 beyond int64", QVariant(std::numeric_limits<quint64>::max()), tpInteger},
    {"word as number", QVariant(QStringLiteral("abc")), tpNumeric},
    {"comma decimal", QVariant(QStringLiteral("1,5")), tpNumeric},
    {"infinite number", QVariant(std::numeric_limits<double>::infinity()), tpNumeric},
    {"NaN text", QVariant(QStringLiteral("NaN")), tpNumeric},
    {"date as number", QVariant(QDate(2024, 1, 1)), tpNumeric},
    {"text not a date", QVariant(QStringLiteral("01/02/2024")), tpDate},
    {"impossible date", QVariant(QStringLiteral("2023-02-29")), tpDate},
    {"number as date", QVariant(45000.0), tpDate},
    {"word as bool", QVariant(QStringLiteral("talvez")), tpBoolean},
    {"list as text", QVariant(QVariantList{1, 2}), tpString},
};

TEST(ExportValorParaJSON, RefusesWhatItCannotWriteNamingTheColumn) {
    for (const Recusa& r : kRecusas) {
        SCOPED_TRACE(r.caso);
        try {
            valorParaJSON(r.valor, r.tipo, QStringLiteral("PESO"));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and GoogleTest reports it as a failure too.
            ADD_FAILURE() << "accepted";
        } catch (const ModuleError& e) {
            // Only the start of the message is fixed, so the text after the column name can differ
            // by reason.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Coluna PESO:")))
                << e.message().toStdString();
        }
    }
}

// One weighing row, with the columns in another order and case than the list.
void umaPesagem(MemDataSet& dados, const QVariant& peso = 251.5) {
    // Names and values are listed in the same order, since they are matched by position: 2 is
    // carcaca and 17 is sequencia. The lower case names show that columns are found by name
    // without regard to case.
    dados.setRows(
        {QStringLiteral("id_lote_ecotrace"), QStringLiteral("peso"), QStringLiteral("carcaca"),
         QStringLiteral("sequencia"), QStringLiteral("data_abate")},
        {{QStringLiteral("ECO-1"), peso, 2, 17, QDate(2024, 2, 1)}});
}

TEST(ExportLinhaParaJSON, WritesEveryEntryOfTheListUnderItsKey) {
    MemDataSet dados;
    umaPesagem(dados);
    const QJsonObject esperado{{QStringLiteral("in_dt_abate"), QStringLiteral("2024-02-01")},
                               {QStringLiteral("in_nr_sequencial"), 17},
                               {QStringLiteral("in_nr_banda"), 2},
                               {QStringLiteral("in_peso"), 251.5},
                               {QStringLiteral("in_nr_lote_abate"), QStringLiteral("ECO-1")}};
    // Row 0 has its columns in nearly the reverse order of the list, so taking values by position
    // would put them under the wrong keys.
    EXPECT_EQ(linhaParaJSON(dados, 0, *MapeamentoPesagemCarcacaLote), esperado);
    // A shorter list of the same record takes only its own keys.
    QJsonObject semLote = esperado;
    semLote.remove(QStringLiteral("in_nr_lote_abate"));
    // The data still holds id_lote_ecotrace; a column the list does not name is passed over
    // without an error.
    EXPECT_EQ(linhaParaJSON(dados, 0, *MapeamentoPesagemCarcaca), semLote);
}

TEST(ExportLinhaParaJSON, NullValueBlankColumnAndAbsentColumnGiveNull) {
    MemDataSet dados;
    // An invalid QVariant stands for a database null in the peso column.
    umaPesagem(dados, QVariant());
    // For a key that is not there, value() gives an undefined value, which differs from null, so
    // this also proves that the key is present.
    EXPECT_EQ(linhaParaJSON(dados, 0, *MapeamentoPesagemCarcaca).value(QStringLiteral("in_peso")),
              QJsonValue(QJsonValue::Null));

    // List 1 against a row that has only two of its columns.
    MemDataSet lote;
    lote.setRows({QStringLiteral("NUMERO_ORDEM_PRODUCAO"), QStringLiteral("QUANTIDADE")},
                 {{QStringLiteral("OP-9"), 40}});
    // The record has one key per list entry, 36 here, although the row supplies just two of the
    // columns.
    const QJsonObject registro = linhaParaJSON(lote, 0, *MapeamentoLoteAbate);
    EXPECT_EQ(registro.size(), 36);
    EXPECT_EQ(registro.value(QStringLiteral("nr_op")), QJsonValue(QStringLiteral("OP-9")));
    EXPECT_EQ(registro.value(QStringLiteral("qtde")), QJsonValue(40));
    // The first four keys and dt_alteracao_escala belong to entries with a blank column name;
    // dt_abate and prod_email name real columns that this row lacks. Both cases give null.
    for (const char* chave :
         {"faz_num_lar_lau", "faz_num_licenca_ambiental", "faz_num_licenca_operacao",
          "faz_num_sisbov", "dt_alteracao_escala", "dt_abate", "prod_email"}) {
        const QString k = QString::fromLatin1(chave);
        // Checked apart from isNull, which is false for a missing key as well as for a wrong
        // value; this tells the two failures apart.
        EXPECT_TRUE(registro.contains(k)) << chave;
        EXPECT_TRUE(registro.value(k).isNull()) << chave;
    }
}

TEST(ExportLinhaParaJSON, BlankEntryIgnoresAColumnNamedWithABlank) {
    MemDataSet dados;
    // The column name is a single blank, the same text the list uses for entries without a source,
    // so a plain lookup by name would find it and write its value.
    dados.setRows({QStringLiteral(" ")}, {{QStringLiteral("não é fonte")}});
    const QJsonObject registro = linhaParaJSON(dados, 0, *MapeamentoLoteAbate);
    EXPECT_TRUE(registro.value(QStringLiteral("faz_num_lar_lau")).isNull());
}

TEST(ExportLinhaParaJSON, FirstEntryOfARepeatedKeyWins) {
    // Both entries write to the key k but read different columns. They are declared before the
    // list, which is given their addresses, so they outlive it.
    TDeDadosParaJSON a(QStringLiteral("A"), QStringLiteral("k"), tpString);
    TDeDadosParaJSON b(QStringLiteral("B"), QStringLiteral("k"), tpString);
    TListaMapeamento lista;
    lista.append(a.NomeColunaDataSet(), &a);
    lista.append(b.NomeColunaDataSet(), &b);
    MemDataSet dados;
    dados.setRows({QStringLiteral("A"), QStringLiteral("B")},
                  {{QStringLiteral("a"), QStringLiteral("b")}});
    // The entry appended first decides: column A gives "a", and the later "b" does not overwrite
    // it.
    EXPECT_EQ(linhaParaJSON(dados, 0, lista),
              (QJsonObject{{QStringLiteral("k"), QStringLiteral("a")}}));
}

TEST(ExportLinhaParaJSON, RefusesARowOutsideTheData) {
    MemDataSet dados;
    umaPesagem(dados);
    // With a single row, index 0 is the only valid one; 1 is the first past the end.
    EXPECT_THROW(linhaParaJSON(dados, 1, *MapeamentoPesagemCarcaca), ModuleError);
    EXPECT_THROW(linhaParaJSON(dados, -1, *MapeamentoPesagemCarcaca), ModuleError);
    const MemDataSet vazio;
    // With no rows even index 0 is refused.
    EXPECT_THROW(linhaParaJSON(vazio, 0, *MapeamentoPesagemCarcaca), ModuleError);
}

TEST(ExportLinhaParaJSON, ABadValueNamesItsColumn) {
    MemDataSet dados;
    // The column is numeric in the list, so the word cannot be converted and the error has to pass
    // through linhaParaJSON to the caller.
    umaPesagem(dados, QStringLiteral("pesado"));
    try {
        linhaParaJSON(dados, 0, *MapeamentoPesagemCarcaca);
        ADD_FAILURE() << "accepted";
    } catch (const ModuleError& e) {
        // The data names the column in lower case, and this comparison minds case, so the message
        // must use the spelling of the list.
        EXPECT_TRUE(e.message().contains(QStringLiteral("PESO"))) << e.message().toStdString();
        // The refused value is quoted as well, which lets a user find the bad row data.
        EXPECT_TRUE(e.message().contains(QStringLiteral("pesado"))) << e.message().toStdString();
    }
}

}  // namespace
}  // namespace desossa

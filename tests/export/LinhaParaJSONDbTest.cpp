/*
 * Checks against a real database that carcass weighing rows turn into the same JSON records
 * however they were read. The test creates a scratch database with one complete row and one with
 * nulls, then loads it into a memory data set three ways: twice through Qt's own query with
 * different decimal policies and once through the module's connection. Each loaded set goes
 * through the same mapping and is compared with the same two expected objects. Differences in the
 * types a reader delivers must therefore disappear in the conversion.
 */
#include "engine/data/MemDataSet.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"
#include "export/LinhaParaJSON.h"
#include "export/UMapeamentoDadosParaJSON.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace desossa {
namespace {

// The order fixes which row is which: sequence 1017 is row 0, the complete one, and 1018 is row 1,
// the one with nulls.
const QString kConsulta = QStringLiteral(
    "SELECT data_abate, sequencia, carcaca, peso, id_lote_ecotrace "
    "FROM teste_json.pesagem_carcaca ORDER BY sequencia");

// Reads every row with Qt's own query, as the driver delivers them.
void leiaPeloDriver(MemDataSet& dados, const QSqlDatabase& banco,
                    QSql::NumericalPrecisionPolicy politica) {
    // The policy must be set before exec, as it does not affect a query that is already active.
    QSqlQuery consulta(banco);
    consulta.setNumericalPrecisionPolicy(politica);
    test::expectOk(consulta.exec(kConsulta), consulta);
    // Names and values are collected into plain lists first, because the query ends with this
    // function while the data set is read afterwards.
    QStringList campos;
    for (int i = 0; i < consulta.record().count(); ++i) campos << consulta.record().fieldName(i);
    QList<QVariantList> linhas;
    while (consulta.next()) {
        QVariantList linha;
        for (int i = 0; i < campos.size(); ++i) linha << consulta.value(i);
        linhas << linha;
    }
    dados.setRows(campos, linhas);
}

// Reads through the module's own connection and data set, with its field-type rules.
void leiaPeloModulo(MemDataSet& dados, const QString& textoDeConexao) {
    // Connection and query are local, and the caller reads the rows after they are gone, so the
    // data set has to hold its rows itself once open returns.
    DbConnection conexao(QStringLiteral("export_json_test"));
    applyConnectionText(conexao, textoDeConexao);
    conexao.open();
    DbQuery consulta(conexao);
    consulta.setSql(kConsulta);
    dados.open(consulta);
}

// Compact text of a record, used to make a failed comparison readable.
QString json(const QJsonObject& objeto) {
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}

TEST(ExportLinhaParaJSONDb, CarcassWeighingRowsBecomeServiceRecords) {
    test::ScratchDatabase banco(QStringLiteral("export_json"));
    // The columns of a carcass weighing with lot, as the enterprise database names them, in a
    // schema of its own: the login user has no rights on public.
    banco.exec(QStringLiteral("CREATE SCHEMA teste_json"));
    // In PostgreSQL a role needs both USAGE on the schema and SELECT on the table to read it;
    // without either grant zenta_app could not run the query.
    banco.exec(QStringLiteral("GRANT USAGE ON SCHEMA teste_json TO zenta_app"));
    banco.exec(QStringLiteral(
        "CREATE TABLE teste_json.pesagem_carcaca (data_abate date, sequencia integer, "
        "carcaca smallint, peso numeric(10,3), id_lote_ecotrace varchar(40))"));
    banco.exec(QStringLiteral("GRANT SELECT ON teste_json.pesagem_carcaca TO zenta_app"));
    banco.exec(
        QStringLiteral("INSERT INTO teste_json.pesagem_carcaca VALUES "
                       "('2024-02-01', 1017, 2, 251.750, 'ECO-2024-000123'), "
                       "(NULL, 1018, 1, NULL, NULL)"));

    // The stored 251.750 has three decimals but must come out as the number 251.75, whether it
    // arrives as a double or as the text "251.750".
    const QJsonObject completa{
        {QStringLiteral("in_dt_abate"), QStringLiteral("2024-02-01")},
        {QStringLiteral("in_nr_sequencial"), 1017},
        {QStringLiteral("in_nr_banda"), 2},
        {QStringLiteral("in_peso"), 251.75},
        {QStringLiteral("in_nr_lote_abate"), QStringLiteral("ECO-2024-000123")}};
    // SQL nulls stay in the record as JSON null under their keys; a record that left the keys out
    // would not compare equal.
    const QJsonObject comNulos{{QStringLiteral("in_dt_abate"), QJsonValue::Null},
                               {QStringLiteral("in_nr_sequencial"), 1018},
                               {QStringLiteral("in_nr_banda"), 1},
                               {QStringLiteral("in_peso"), QJsonValue::Null},
                               {QStringLiteral("in_nr_lote_abate"), QJsonValue::Null}};

    // Decimals arrive as doubles or as text, dates as dates or timestamps, integers in several
    // widths: the record is the same.
    const struct {
        const char* leitura;
        std::function<void(MemDataSet&)> leia;
    } leituras[] = {
        {"driver, doubles",
         [&](MemDataSet& d) { leiaPeloDriver(d, banco.admin(), QSql::LowPrecisionDouble); }},
        {"driver, decimal text",
         [&](MemDataSet& d) { leiaPeloDriver(d, banco.admin(), QSql::HighPrecision); }},
        {"module connection", [&](MemDataSet& d) { leiaPeloModulo(d, banco.connectionText()); }},
    };
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.leitura);
        // A fresh data set for each reading, so no rows or column types carry over from the one
        // before.
        MemDataSet dados;
        l.leia(dados);
        // Stops here on a wrong count, since the conversions below read rows 0 and 1.
        ASSERT_EQ(dados.rowCount(), 2);
        const QJsonObject primeira = linhaParaJSON(dados, 0, *MapeamentoPesagemCarcacaLote);
        EXPECT_EQ(primeira, completa) << qPrintable(json(primeira));
        const QJsonObject segunda = linhaParaJSON(dados, 1, *MapeamentoPesagemCarcacaLote);
        EXPECT_EQ(segunda, comNulos) << qPrintable(json(segunda));
    }
}

}  // namespace
}  // namespace desossa

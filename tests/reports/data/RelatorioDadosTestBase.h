#pragma once

#include "ConnectedModule.h"
#include "ReportScenario.h"
#include "engine/sql/DbQuery.h"
#include "reports/RelatorioDados.h"

#include <gtest/gtest.h>
#include <QSqlQuery>

namespace desossa::test {

// A scratch database with the report's base rows, the module connected to it, and the filters
// of a first run: all lines, production date kDia to kDia, no slaughter-date filter, all three
// piece types, no orders, no destinations.
class RelatorioDadosTest : public ::testing::Test {
protected:
    RelatorioDadosTest()
        : banco("relatorio_dados"), cenario(banco), modulo(banco.connectionText()) {
        filtro.dataInicio = filtro.dataFim = ReportScenario::kDia;
        filtro.dataAbateInicio = filtro.dataAbateFim = ReportScenario::kDia.addDays(-1);
    }

    static QVariantList coluna(const MemDataSet& ds, const char* nome) {
        const int campo = ds.fieldIndex(QString::fromLatin1(nome));
        EXPECT_GE(campo, 0) << nome;
        QVariantList valores;
        if (campo < 0) return valores;
        for (int r = 0; r < ds.rowCount(); ++r) valores << ds.value(r, campo);
        return valores;
    }
    static QStringList textos(const MemDataSet& ds, const char* nome) {
        QStringList t;
        for (const QVariant& v : coluna(ds, nome))
            t << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return t;
    }
    static QList<int> inteiros(const MemDataSet& ds, const char* nome) {
        QList<int> t;
        for (const QVariant& v : coluna(ds, nome)) t << v.toInt();
        return t;
    }

    // The NUMERO values under `chave`, as the module's session sees them, ascending.
    QList<double> chave(int c) {
        DbQuery q(modulo.connection());
        q.setSql(
            QStringLiteral("select numero from zenta.clausula_in where chave = %1 order by numero")
                .arg(c));
        q.exec();
        QList<double> out;
        while (q.next()) out << q.value(0).toDouble();
        return out;
    }
    QStringList chaveTexto(int c) {
        DbQuery q(modulo.connection());
        q.setSql(QStringLiteral(
                     "select caracter from zenta.clausula_in where chave = %1 order by caracter")
                     .arg(c));
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    QVariant umValor(const QString& sql) {
        QSqlQuery q(banco.admin());
        expectOk(q.exec(sql), q);
        return q.next() ? q.value(0) : QVariant();
    }

    // A line, an order on it with one item of a new product and one lot: the smallest report.
    struct Simples {
        int linha, produto, ordem, item, lote;
    };
    Simples simples(const ReportScenario::Linha& l = {}, ReportScenario::Produto p = {},
                    std::optional<int> ordemVenda = {}) {
        Simples s{};
        s.linha = cenario.linha(l);
        s.produto = cenario.produto(p);
        s.ordem = cenario.ordem(s.linha);
        s.item = cenario.item({.ordem = s.ordem,
                               .produto = s.produto,
                               .ordemVenda = ordemVenda,
                               .rastreabilidade = {}});
        s.lote = cenario.lote({.item = s.item});
        return s;
    }

    ScratchDatabase banco;
    ReportScenario cenario;
    ConnectedModule modulo;
    FiltroRastreabilidade filtro;
    RelatorioDados dados;
};

}  // namespace desossa::test

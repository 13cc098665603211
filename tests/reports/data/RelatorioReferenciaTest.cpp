// The report's PostgreSQL queries against reference texts (ReferenceQueries.cpp), on two months
// of demo data: same rows in the same order. The join-for-join references leave the order of
// rows that tie on their ORDER BY to the plan, so within a run of tied rows they are compared as
// a set; the catalogue's texts order those rows too, the same way whatever the plan.
#include "ConnectedModule.h"
#include "ReferenceQueries.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/DbQuery.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioDadosEtapas.h"
#include "support/TestCluster.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>

namespace desossa::test {
namespace {

const QDate kAncora{2026, 12, 15};

// The Oracle ORDER BY of each query: rows equal in these may come in any order from the reference.
const QStringList kOrdemRelatorio{"TIPO_PROCESSO", "DATA_PRODUCAO", "CODIGO_PRODUTO"};
const QStringList kOrdemEntradas{
    "DESCRICAO",  "CLASSIFICACAO_RASTREABILIDADE", "TIPO", "OP", "DATA_ABATE", "ORDEM", "SIF",
    "PROCEDENCIA"};

using Linhas = QList<QStringList>;

QString texto(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}

Linhas linhas(const MemDataSet& ds) {
    Linhas out;
    for (int r = 0; r < ds.rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < ds.fieldCount(); ++c) l << texto(ds.value(r, c));
        out << l;
    }
    return out;
}

QStringList campos(const MemDataSet& ds) {
    QStringList out;
    for (int c = 0; c < ds.fieldCount(); ++c) out << ds.fieldName(c);
    return out;
}

// Same rows in the same order, rows tied on `ordem` taken as a set; returns how many runs of tied
// rows there were (the comparison only means something when there are some).
int comparaComReferencia(const MemDataSet& atual, const MemDataSet& referencia,
                         const QStringList& ordem) {
    EXPECT_EQ(campos(atual), campos(referencia));
    const Linhas a = linhas(atual);
    const Linhas r = linhas(referencia);
    EXPECT_EQ(a.size(), r.size());
    if (a.size() != r.size()) return 0;
    QList<int> chave;
    for (const QString& c : ordem) chave << atual.fieldIndex(c);
    const auto chaveDe = [&chave](const QStringList& l) {
        QStringList k;
        for (int c : chave) k << l[c];
        return k;
    };
    int empates = 0;
    for (qsizetype i = 0; i < a.size();) {
        qsizetype fim = i + 1;
        while (fim < a.size() && chaveDe(a[fim]) == chaveDe(a[i])) ++fim;
        for (qsizetype j = i; j < fim; ++j) {
            EXPECT_EQ(chaveDe(r[j]), chaveDe(a[i])) << "row " << j;
            if (chaveDe(r[j]) != chaveDe(a[i])) return empates;
        }
        Linhas x = a.mid(i, fim - i), y = r.mid(i, fim - i);
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        EXPECT_EQ(x, y) << "rows " << i << " to " << fim - 1;
        if (fim - i > 1) ++empates;
        i = fim;
    }
    return empates;
}

class RelatorioReferencia : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        banco_ = new ScratchDatabase(QStringLiteral("referencia"));
        banco_->exec(QStringLiteral("CALL zenta_demo.gerar(2, DATE '%1')")
                         .arg(kAncora.toString(Qt::ISODate)));
    }
    static void TearDownTestSuite() {
        delete banco_;
        banco_ = nullptr;
    }

    RelatorioReferencia() : modulo(banco_->connectionText()) {}

    QVariant umValor(const QString& sql) {
        QSqlQuery q(banco_->admin());
        expectOk(q.exec(sql), q);
        return q.next() ? q.value(0) : QVariant();
    }

    // Opens a text with the run's nine parameters bound as the data layer binds them.
    void abre(MemDataSet& ds, const char* sql, const FiltroRastreabilidade& f) {
        DbQuery q(modulo.connection());
        q.setSql(QString::fromUtf8(sql));
        RelatorioDadosEtapas::vinculaParametros(q, f);
        ds.open(q);
    }

    FiltroRastreabilidade mes() const {
        FiltroRastreabilidade f;
        f.dataInicio = kAncora.addDays(-29);
        f.dataFim = kAncora;
        f.dataAbateInicio = f.dataAbateFim = kAncora.addDays(-1);
        return f;
    }

    struct Caso {
        const char* nome;
        FiltroRastreabilidade filtro;
    };

    // All lines over a month, one line's day, piece type, destinations and slaughter dates, typed
    // orders without dates.
    QList<Caso> casos() {
        const int linha =
            umValor(QStringLiteral("select l.id_linha_producao from zenta_pcp.lote_entrada l "
                                   "join zenta_pcp.linha_producao lp using (id_linha_producao) "
                                   "where lp.tipo_processo = 'D' and l.data_producao = DATE '%1' "
                                   "group by 1 order by count(*) desc, 1 limit 1")
                        .arg(kAncora.toString(Qt::ISODate)))
                .toInt();
        QStringList ordens;
        QSqlQuery q(banco_->admin());
        expectOk(q.exec(QStringLiteral("select distinct id_tabela_pcp from zenta_pcp.lote_entrada "
                                       "where data_producao >= DATE '%1' order by 1 limit 6")
                            .arg(kAncora.addDays(-40).toString(Qt::ISODate))),
                 q);
        while (q.next()) ordens << q.value(0).toString();
        EXPECT_EQ(ordens.size(), 6);

        QList<Caso> casos;
        casos << Caso{"all lines, one month", mes()};
        {
            Caso c{"one line, one day", mes()};
            c.filtro.idLinhaProducao = linha;
            c.filtro.dataInicio = kAncora;
            casos << c;
        }
        {
            Caso c{"hindquarter, destinations MI and UE, slaughter dates", mes()};
            c.filtro.pontaAgulha = c.filtro.dianteiro = false;
            c.filtro.destinos = leDestinos(QStringLiteral("MI\nUE\n"));
            c.filtro.filtrarDataAbate = true;
            c.filtro.dataAbateInicio = kAncora.addDays(-25);
            c.filtro.dataAbateFim = kAncora.addDays(-5);
            casos << c;
        }
        {
            Caso c{"typed orders, no dates, no piece type", mes()};
            c.filtro.filtrarDataProducao = false;
            c.filtro.traseiro = c.filtro.pontaAgulha = c.filtro.dianteiro = false;
            c.filtro.ordensProducao = leOrdensProducao(ordens.join(u'\n'));
            casos << c;
        }
        return casos;
    }

    static ScratchDatabase* banco_;
    ConnectedModule modulo;
    RelatorioDados dados;
};
ScratchDatabase* RelatorioReferencia::banco_ = nullptr;

TEST_F(RelatorioReferencia, SameRowsInTheSameOrderAsTheEarlierTexts) {
    int empates = 0;
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        dados.executa(c.filtro);
        EXPECT_GT(dados.cds_Relatorio.rowCount(), 0);
        EXPECT_GT(dados.cds_RelEntradas.rowCount(), 0);

        MemDataSet relatorio, entradas;
        abre(relatorio, kRelatorioReferencia, c.filtro);
        abre(entradas, kRelEntradasReferencia, c.filtro);
        // The reference prints the login as PostgreSQL keeps it; Oracle's USER is upper case.
        const int usuario = relatorio.fieldIndex(QStringLiteral("NOME_USUARIO"));
        for (int r = 0; r < relatorio.rowCount(); ++r)
            relatorio.setValue(r, usuario, relatorio.value(r, usuario).toString().toUpper());

        empates += comparaComReferencia(dados.cds_Relatorio, relatorio, kOrdemRelatorio);
        comparaComReferencia(dados.cds_RelEntradas, entradas, kOrdemEntradas);
    }
    // Ties are what the main comparison is about: the demo data must have them. (The entries'
    // Oracle order leaves out one grouping column only, and the demo data never ties on it.)
    EXPECT_GT(empates, 10);
}

// The references sorting on the text columns themselves order every row, ties included: the ranks
// the catalogue sorts on must give exactly their rows in exactly their order.
TEST_F(RelatorioReferencia, SameRowsInTheSameOrderAsWhenSortedOnTheTexts) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        dados.executa(c.filtro);
        MemDataSet relatorio, entradas;
        abre(relatorio, kRelatorioOrdemTextos, c.filtro);
        abre(entradas, kRelEntradasOrdemTextos, c.filtro);
        ASSERT_GT(relatorio.rowCount(), 0);
        ASSERT_GT(entradas.rowCount(), 0);
        EXPECT_EQ(campos(dados.cds_Relatorio), campos(relatorio));
        EXPECT_EQ(linhas(dados.cds_Relatorio), linhas(relatorio));
        EXPECT_EQ(campos(dados.cds_RelEntradas), campos(entradas));
        EXPECT_EQ(linhas(dados.cds_RelEntradas), linhas(entradas));
    }
}

// The same data printed twice gives the same report: the order of every row is fixed by the
// texts, not by the plan the server happens to choose.
TEST_F(RelatorioReferencia, RowOrderDoesNotDependOnThePlan) {
    const FiltroRastreabilidade f = mes();
    dados.executa(f);
    const Linhas relatorio = linhas(dados.cds_Relatorio);
    const Linhas entradas = linhas(dados.cds_RelEntradas);
    ASSERT_GT(relatorio.size(), 100);

    modulo.exec(QStringLiteral("SET enable_hashagg = off"));
    modulo.exec(QStringLiteral("SET enable_hashjoin = off"));
    modulo.exec(QStringLiteral("SET enable_memoize = off"));
    dados.executa(f);
    EXPECT_EQ(linhas(dados.cds_Relatorio), relatorio);
    EXPECT_EQ(linhas(dados.cds_RelEntradas), entradas);
}

// Oracle's USER is the login name in upper case (here zenta_app), and the report footer prints it.
TEST_F(RelatorioReferencia, FooterUserIsTheLoginInUpperCase) {
    dados.executa(mes());
    const MemDataSet& r = dados.cds_Relatorio;
    ASSERT_GT(r.rowCount(), 0);
    const int campo = r.fieldIndex(QStringLiteral("NOME_USUARIO"));
    for (int i = 0; i < r.rowCount(); ++i)
        ASSERT_EQ(r.value(i, campo).toString(), QStringLiteral("ZENTA_APP")) << "row " << i;
}

// Session settings of the run come back as they were.
TEST_F(RelatorioReferencia, RunLeavesTheSessionSettingsAsItFoundThem) {
    modulo.exec(QStringLiteral("SET work_mem = '3MB'"));
    dados.executa(mes());
    DbQuery q(modulo.connection());
    q.setSql(QStringLiteral("SELECT current_setting('work_mem'), current_setting('jit')"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("3MB"));
    const QVariant jitAntes =
        umValor(QStringLiteral("select setting from pg_settings where name = 'jit'"));
    EXPECT_EQ(q.value(1).toString(), jitAntes.toString());
}

}  // namespace
}  // namespace desossa::test

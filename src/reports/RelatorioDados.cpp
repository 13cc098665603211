/*
 * Loads the report's two data sets for a filter. The chosen orders, piece types and destinations
 * are first written to IN-lists, each under its own key, and the two report statements are opened
 * afterwards; dates, line and on/off flags travel as bound parameters. executa keeps that order.
 * On PostgreSQL the run's statements go through the progress object, while other dialects write
 * the lists with plain queries. andamento_ points to the caller's progress object during a run
 * only, and semAndamento_ takes its place otherwise.
 */
#include "reports/RelatorioDados.h"

#include "data/SqlCatalogue.h"
#include "data/U_Global_Library.h"
#include "data/U_Routines.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgResultStream.h"
#include "reports/AjusteSessaoRelatorio.h"

#include <QScopeGuard>
#include <QSet>

namespace desossa {

namespace {

// The report's IN-list keys; this class is the only writer of them.
constexpr int kChaveOrdemProducao = 1;
// The keys must stay distinct: each list is cleared by its key alone, so two lists sharing one
// would wipe each other.
constexpr int kChaveTipoPeca = 2;
constexpr int kChaveDestino = 3;

DbConnection& conexao() {
    return requireDataModule().DBXConnection;
}

QString texto(const char* nome, SqlDialect dialect) {
    return sqlText(nome, dialect);
}

// A date as the form's date editors show it, as an SQL literal.
QString literalData(const QDate& data) {
    QString t = data.toString(QStringLiteral("dd/MM/yyyy"));
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// `vincula` binds the statement's parameters.
template <typename Vincula>
void abre(MemDataSet& dataSet, const char* nome, const Vincula& vincula,
          AndamentoRelatorio& andamento) {
    // Closed before anything that can fail, so that an interrupted run does not leave the previous
    // run's rows looking like the new ones.
    dataSet.close();
    DbConnection& db = conexao();
    DbQuery query(db);
    query.setSql(texto(nome, db.dialect()));
    vincula(query);
    // Straight from libpq into the data set's columns, without blocking the window.
    andamento.le(dataSet, db, query);
}

}  // namespace

void RelatorioDados::abreLinhaProducao() {
    cds_LinhaProducao.close();
    DbConnection& db = conexao();
    DbQuery query(db);
    query.setSql(texto("Q_LinhaProducao", db.dialect()));
    cds_LinhaProducao.open(query);
}

// Clears the old list first, so that afterwards it holds this filter's orders and no others.
// Typing 7, 9, 7 writes 7 and 9.
void RelatorioDados::InsereOrdemProducao(const FiltroRastreabilidade& filtro) {
    limpaOrdensDaExecucao();
    // An order typed twice would be joined twice and double its weights: write it once.
    QSet<int> escritas;
    QVariantList ordens;
    for (const OrdemDigitada& ordem : filtro.ordensProducao) {
        if (escritas.contains(ordem.numero)) continue;
        ordens << ordem.numero;
        escritas.insert(ordem.numero);
    }
    insereClausulaInLista(kChaveOrdemProducao, ordens, executaDaExecucao());
}

void RelatorioDados::InsereOrdemProducaoLote(const FiltroRastreabilidade& filtro) {
    // The list already holds the typed orders at this point of executa; going on would replace
    // them with the orders found by date and line.
    if (filtro.usaOrdensDigitadas()) return;

    DbConnection& db = conexao();
    const SqlDialect dialect = db.dialect();
    QStringList linhas{texto("LotesOrdemProducao.Inicio", dialect)};
    // The line key is an integer, so writing it into the text cannot change the statement.
    if (filtro.idLinhaProducao != 0)
        linhas << texto("LotesOrdemProducao.Linha", dialect) + u'\'' +
                      QString::number(filtro.idLinhaProducao) + u'\'';
    if (filtro.filtrarDataProducao) linhas << texto("LotesOrdemProducao.DataProducao", dialect);
    if (filtro.filtrarDataAbate) linhas << texto("LotesOrdemProducao.DataAbate", dialect);
    linhas << texto("LotesOrdemProducao.Fim", dialect);

    DbQuery query(db);
    // Uses the same two tests that chose the text pieces above, so each date placeholder in the
    // statement gets its value and none is bound without one. Both dialects call it after setSql,
    // once the text with the placeholders is in place.
    const auto bindDatas = [&] {
        if (filtro.filtrarDataProducao) {
            query.bind(QStringLiteral("data_producao_inicial"), filtro.dataInicio);
            query.bind(QStringLiteral("data_producao_final"), filtro.dataFim);
        }
        if (filtro.filtrarDataAbate) {
            query.bind(QStringLiteral("data_abate_inicial"), filtro.dataAbateInicio);
            query.bind(QStringLiteral("data_abate_final"), filtro.dataAbateFim);
        }
    };

    if (dialect == SqlDialect::PostgreSql) {
        // One statement on the server: thousands of orders must not cost a round trip each.
        limpaOrdensDaExecucao();
        // The select sits between the two halves of an insert, so the order numbers go straight
        // into the list without passing through the program. The line breaks keep the last word of
        // one piece apart from the first of the next.
        query.setSql(texto("InsereOrdemProducaoLote.Inicio", dialect) + u'\n' + linhas.join(u'\n') +
                     u'\n' + texto("InsereOrdemProducaoLote.Fim", dialect));
        bindDatas();
        PgResultStream stream(db);
        andamento().executa(stream, query.boundText());
        return;
    }

    // Other dialects take two steps: read all the order numbers into memory, close the query, then
    // clear and refill the list.
    query.setSql(linhas.join(u'\n'));
    bindDatas();
    query.exec();
    QVariantList ordens;
    while (query.next()) ordens << query.value(QStringLiteral("id_tabela_pcp")).toDouble();
    query.close();
    LimpaClausulaIn(kChaveOrdemProducao);
    insereClausulaInLista(kChaveOrdemProducao, ordens, executaDaExecucao());
}

void RelatorioDados::InsereDestino(const FiltroRastreabilidade& filtro) {
    // Cleared even when no destination is chosen, so that an earlier run's choice does not stay
    // behind.
    LimpaClausulaIn(kChaveDestino);
    QVariantList destinos;
    for (const QString& destino : filtro.destinos) destinos << destino;
    insereClausulaInLista(kChaveDestino, destinos, executaDaExecucao());
}

void RelatorioDados::InsereTipoPeca(const FiltroRastreabilidade& filtro) {
    LimpaClausulaIn(kChaveTipoPeca);
    for (const qint16 referencia : filtro.tiposPeca())
        InsereClausulaIn(kChaveTipoPeca, QVariant::fromValue<short>(referencia));
}

void RelatorioDados::limpaOrdemProducao() {
    LimpaClausulaIn(kChaveOrdemProducao);
}

// Does the same as limpaOrdemProducao, but on PostgreSQL through the run's progress object, like
// the run's other statements.
void RelatorioDados::limpaOrdensDaExecucao() {
    DbConnection& db = conexao();
    if (db.dialect() != SqlDialect::PostgreSql) {
        limpaOrdemProducao();
        return;
    }
    DbQuery query(db);
    query.setSql(texto("LimpaClausulaIn", db.dialect()));
    query.bind(QStringLiteral("Chave"), kChaveOrdemProducao);
    PgResultStream stream(db);
    andamento().executa(stream, query.boundText());
}

// Adds to the list without clearing it, so repeated calls collect several destinations. The next
// InsereDestino discards them.
void RelatorioDados::insereDestinoEscolhido(const QString& destino) {
    InsereClausulaIn(kChaveDestino, destino);
}

// Does more than return text: it first rewrites the order list from the filter, replacing whatever
// the last run left there.
QString RelatorioDados::pesquisaOrdemProducao(const FiltroRastreabilidade& filtro) {
    InsereOrdemProducao(filtro);
    return sqlPesquisaOrdemProducao(filtro, dialeto());
}

QString RelatorioDados::pesquisaDestino() {
    return sqlPesquisaDestino(dialeto());
}

SqlDialect RelatorioDados::dialeto() {
    return conexao().dialect();
}

AndamentoRelatorio& RelatorioDados::andamento() {
    return andamento_ ? *andamento_ : semAndamento_;
}

// The returned function keeps `this` and picks the progress object when it is called, not when it
// is made. It must therefore be used while this object lives, and during the run if that run's
// progress is to be told.
ExecutaClausulaIn RelatorioDados::executaDaExecucao() {
    return [this](DbQuery& query) {
        DbConnection& db = conexao();
        if (db.dialect() != SqlDialect::PostgreSql) {
            // exec is not handed the progress object, so the check is made before each statement
            // instead.
            andamento().verifica();
            query.exec();
            return;
        }
        PgResultStream stream(db);
        andamento().executa(stream, query.boundText());
    };
}

void RelatorioDados::executa(const FiltroRastreabilidade& filtro, AndamentoRelatorio* andamento) {
    andamento_ = andamento;
    // Also runs when a statement throws. Without it andamento_ would keep pointing at the caller's
    // object, which may be gone by the next call.
    const auto solta = qScopeGuard([this] { andamento_ = nullptr; });
    // Stored before the first statement, so a run that fails halfway has already replaced the
    // previous run's filter.
    filtro_ = filtro;
    this->andamento().entra(AndamentoRelatorio::Fase::Filtros);
    // Both branches start from an empty order list. Typed orders are written here and the next
    // call then returns at once; otherwise the next call looks the orders up by line and dates.
    if (filtro.usaOrdensDigitadas())
        InsereOrdemProducao(filtro);
    else
        limpaOrdensDaExecucao();
    InsereOrdemProducaoLote(filtro);
    InsereDestino(filtro);
    InsereTipoPeca(filtro);
    // Has to be last, since the report must see the lists written above.
    abreRelatorio(filtro, andamento);
}

// Every parameter is bound whether its filter is on or off; the flags, sent as 0 or 1, carry that
// choice. With the slaughter filter off, filtrar_data_abate is 0 and both slaughter dates are
// still bound, which is why a caller has to fill them in.
void RelatorioDados::vinculaParametros(DbQuery& query, const FiltroRastreabilidade& filtro) {
    const IndicadoresFiltro indicadores = filtro.indicadores();
    query.bind(QStringLiteral("DATA_INICIAL"), filtro.dataInicio);
    query.bind(QStringLiteral("DATA_FINAL"), filtro.dataFim);
    query.bind(QStringLiteral("ID_LINHA_PRODUCAO"), double(filtro.idLinhaProducao));
    query.bind(QStringLiteral("filtrar_data_producao"), int(indicadores.filtrarDataProducao));
    query.bind(QStringLiteral("data_abate_inicial"), filtro.dataAbateInicio);
    query.bind(QStringLiteral("data_abate_final"), filtro.dataAbateFim);
    query.bind(QStringLiteral("filtrar_tipo_peca"), int(indicadores.filtrarTipoPeca));
    query.bind(QStringLiteral("filtrar_destino"), int(indicadores.filtrarDestino));
    query.bind(QStringLiteral("filtrar_data_abate"), int(indicadores.filtrarDataAbate));
}

void RelatorioDados::abreRelatorio(const FiltroRastreabilidade& filtro,
                                   AndamentoRelatorio* andamento) {
    // A named object on purpose: it lives until the end of the method and so spans both
    // statements, whereas a temporary would be destroyed on this very line.
    const AjusteSessaoRelatorio ajuste(conexao());
    // Chosen from the parameter rather than from andamento_, which is null outside executa.
    AndamentoRelatorio& a = andamento ? *andamento : semAndamento_;
    const auto vincula = [&filtro](DbQuery& query) { vinculaParametros(query, filtro); };
    a.entra(AndamentoRelatorio::Fase::Producao);
    abre(cds_Relatorio, "Q_Relatorio", vincula, a);
    a.entra(AndamentoRelatorio::Fase::Entradas);
    abre(cds_RelEntradas, "Q_RelEntradas", vincula, a);
}

QString RelatorioDados::sqlPesquisaOrdemProducao(const FiltroRastreabilidade& filtro,
                                                 SqlDialect dialect) {
    QString sql = texto("PesquisaOrdemProducao.Inicio", dialect) + literalData(filtro.dataInicio) +
                  QStringLiteral(" and ") + literalData(filtro.dataFim);
    if (filtro.idLinhaProducao != 0)
        sql += texto("PesquisaOrdemProducao.Linha", dialect) + u'\'' +
               QString::number(filtro.idLinhaProducao) + QStringLiteral("' ");
    return sql + texto("PesquisaOrdemProducao.Fim", dialect);
}

QString RelatorioDados::sqlPesquisaDestino(SqlDialect dialect) {
    return texto("PesquisaDestino", dialect);
}

}  // namespace desossa

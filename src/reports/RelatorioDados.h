#pragma once

#include "data/U_Routines.h"
#include "engine/data/MemDataSet.h"
#include "engine/sql/SqlDialect.h"
#include "reports/AndamentoRelatorio.h"
#include "reports/FiltroRastreabilidade.h"

#include <QString>

namespace desossa {

class DbQuery;

// The data layer of the deboning traceability summary: the production-line list, the only
// writer of the IN-list keys 1 (production orders), 2 (piece types) and 3 (destinations), and
// the two report data sets, all on Global_Library->DBXConnection. The report's pipelines read
// cds_Relatorio (PipelineRelatorio) and cds_RelEntradas (ppBDEPipeline1); its header reads the
// filter the last run started with. A run is one call of executa with the filter as read and
// checked before it; every key, flag and parameter of the run comes from that one value. Its
// steps are private (RelatorioDadosEtapas reaches some of them for the benches and tests that
// need them alone).
class RelatorioDados {
public:
    MemDataSet cds_LinhaProducao;  // ID_LINHA_PRODUCAO, DESCRICAO; key 0 is "<Todas>"
    MemDataSet cds_Relatorio;
    MemDataSet cds_RelEntradas;

    // Closes and reopens the line list.
    void abreLinhaProducao();

    // Clears key 1; the window does it when shown.
    void limpaOrdemProducao();
    // The production-order lookup's statement, after key 1 was rewritten from the typed orders
    // (InsereOrdemProducao), so that the lookup leaves them out.
    QString pesquisaOrdemProducao(const FiltroRastreabilidade& filtro);
    // The destination lookup's statement; it leaves out what key 3 holds.
    static QString pesquisaDestino();
    // A destination picked in the lookup goes under key 3 at once, so that the next lookup
    // leaves it out; the next run rewrites the key from the memo.
    void insereDestinoEscolhido(const QString& destino);

    // The whole data step of a run: keys 1, 2 and 3, then both report data sets opened. On
    // PostgreSQL the long statements (orders from the lots, the two report queries) run through
    // PgResultStream and wait as `andamento` says, which can also cancel them; without one they
    // block. Throws RelatorioCancelado when cancelled.
    void executa(const FiltroRastreabilidade& filtro, AndamentoRelatorio* andamento = nullptr);
    // The filter the last run started with (the defaults before any run): the report header and
    // the workbook's summary are written from it, whatever the window's controls hold meanwhile.
    const FiltroRastreabilidade& filtroDaExecucao() const { return filtro_; }

    // The lookup statements of the form, ready for the multi-selection dialog.
    static QString sqlPesquisaOrdemProducao(const FiltroRastreabilidade& filtro,
                                            SqlDialect dialect);
    static QString sqlPesquisaDestino(SqlDialect dialect);
    // The dialect of the module's connection.
    static SqlDialect dialeto();

private:
    friend struct RelatorioDadosEtapas;

    // Rewrites key 1 from the typed orders, each once.
    void InsereOrdemProducao(const FiltroRastreabilidade& filtro);
    // Unless the run uses the typed orders: key 1 gets the orders of the lots matching the line
    // and the ticked date ranges.
    void InsereOrdemProducaoLote(const FiltroRastreabilidade& filtro);
    // Rewrites key 3 from the destinations read.
    void InsereDestino(const FiltroRastreabilidade& filtro);
    // Rewrites key 2 from the three piece-type boxes.
    void InsereTipoPeca(const FiltroRastreabilidade& filtro);
    // Binds the report statements' nine parameters, values and flags, from the filter.
    static void vinculaParametros(DbQuery& query, const FiltroRastreabilidade& filtro);
    // Closes, binds and reopens cds_Relatorio, then cds_RelEntradas.
    void abreRelatorio(const FiltroRastreabilidade& filtro,
                       AndamentoRelatorio* andamento = nullptr);

    // The run's progress and cancel switch; a blocking one outside a run.
    AndamentoRelatorio& andamento();
    // Runs each statement of a key's values as the run's other statements run: cancelled by
    // the run's switch, and between two of them.
    ExecutaClausulaIn executaDaExecucao();
    // Clears key 1 as limpaOrdemProducao does, through the run's reader on PostgreSQL: a
    // month's key holds tens of thousands of orders, and the key table's trigger refreshes its
    // statistics after the delete, which must not stop the window.
    void limpaOrdensDaExecucao();

    AndamentoRelatorio* andamento_ = nullptr;
    AndamentoRelatorio semAndamento_;
    FiltroRastreabilidade filtro_;
};

}  // namespace desossa

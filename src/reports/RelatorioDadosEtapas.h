#pragma once

#include "reports/RelatorioDados.h"

namespace desossa {

// Single steps of RelatorioDados::executa, for the benches that time them and the tests that
// open a statement of their own bound as a run binds it. Nothing in the module or the programs
// uses it: they run the whole data step through executa.
struct RelatorioDadosEtapas {
    // Key 1 from the lots of the filter's line and ticked dates, as a run writes it when the
    // filter does not use its typed orders.
    static void InsereOrdemProducaoLote(RelatorioDados& dados,
                                        const FiltroRastreabilidade& filtro) {
        dados.InsereOrdemProducaoLote(filtro);
    }
    // Key 1 from the orders typed in the filter, as a run writes it.
    static void InsereOrdemProducao(RelatorioDados& dados, const FiltroRastreabilidade& filtro) {
        dados.InsereOrdemProducao(filtro);
    }
    // The report statements' nine parameters, as a run with `filtro` binds them.
    static void vinculaParametros(DbQuery& query, const FiltroRastreabilidade& filtro) {
        RelatorioDados::vinculaParametros(query, filtro);
    }
};

}  // namespace desossa

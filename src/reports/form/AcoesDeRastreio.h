#pragma once

#include "forms/RowActions.h"

namespace desossa {

class RelatorioDados;

// The traces the report offers on its printed rows: "Rastrear origem" on a production row (its
// order) and "Recolhimento deste abate" on an entries row (its slaughter date, SIF and origin),
// within the production line `idLinhaProducao` (0: all). Each reads its data with progress and
// cancel over the active window, then shows the trace in a preview of its own, whose rows offer
// the same. `dados` must outlive the actions.
RowActions acoesDeRastreio(const RelatorioDados& dados, int idLinhaProducao);

}  // namespace desossa

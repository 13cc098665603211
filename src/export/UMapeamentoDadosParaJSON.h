#pragma once

#include "export/ListaMapeamento.h"

namespace desossa {

// Column-to-field mappings for the records of the outside traceability service. Built when the
// library is loaded, released when it is unloaded; nothing changes them in between. Each is
// nullptr while released.
extern const TListaMapeamento* MapeamentoLoteAbate;           // slaughter lot, farm, producer
extern const TListaMapeamento* MapeamentoNotaFiscalProdutor;  // producer's invoice
extern const TListaMapeamento* MapeamentoAnimalAbate;         // one slaughtered animal
extern const TListaMapeamento* MapeamentoPesagemCarcacaLote;  // carcass weighing with lot
extern const TListaMapeamento* MapeamentoPesagemCarcaca;      // carcass weighing
extern const TListaMapeamento* MapeamentoCarcacaLote;         // carcass with lot
extern const TListaMapeamento* MapeamentoFaixaLote;           // supplier, lot, sequence range
extern const TListaMapeamento* MapeamentoLadoCarcaca;         // carcass side

// The load and unload steps. The unit's static initialisation calls them when the library is
// loaded and unloaded; both may be called again and do nothing when already done.
void criaMapeamentos();
void liberaMapeamentos();

}  // namespace desossa

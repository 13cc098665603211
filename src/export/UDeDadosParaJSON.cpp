/*
 * Counts entries in as they are built and out as they are destroyed.
 */
#include "export/UDeDadosParaJSON.h"

namespace desossa {

// Constant-initialised, so counting works even during other units' static initialisation.
std::atomic<int> TDeDadosParaJSON::vivas_{0};

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet),
      FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {
    ++vivas_;
}

TDeDadosParaJSON::~TDeDadosParaJSON() {
    --vivas_;
}

}  // namespace desossa

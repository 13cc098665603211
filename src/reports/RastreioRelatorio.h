#pragma once

#include "engine/table/SummarySheet.h"
#include "engine/table/TableSheet.h"
#include "reports/RelatorioBeforePrint.h"

#include <QDateTime>
#include <memory>

namespace desossa {

class Rastreio;

// A trace as the report prints it: the report's own layout over the traced orders' data, its
// header saying what was traced, with the yield, and its print jobs named after it. `rastreio`
// must outlive the report.
std::unique_ptr<report::Report> criaRelatorioDoRastreio(const Rastreio& rastreio,
                                                        LogotipoProvider logotipo);

// The trace as tables: its summary first (what was asked, the totals of entries and production,
// the yield; for a recall each order with how much of its entries came from the recalled
// carcasses, and the production per destination), then the rows of "Produção" and "Entradas"
// as the report's own export writes them. A CSV file holds the production rows.
table::TableSheets planilhasDoRastreio(const Rastreio& rastreio);
table::SummarySheet resumoDoRastreio(const Rastreio& rastreio, const QDateTime& emissao);

}  // namespace desossa

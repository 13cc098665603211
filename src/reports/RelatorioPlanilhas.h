#pragma once

#include "engine/table/TableSheet.h"

namespace desossa {

class DataSource;

// The report's rows as tables for the spreadsheet and CSV exports: "Produção" over the main
// pipeline (one row per product, destination and traceability code, as the detail lines show
// them) and "Entradas" over the entries pipeline, with the report's captions and formats.
// Neither source is owned.
table::TableSheets planilhasDoRelatorio(const DataSource* producao, const DataSource* entradas);

}  // namespace desossa

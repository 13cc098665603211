#pragma once

#include "engine/table/SummarySheet.h"
#include "engine/table/TableSheet.h"
#include "reports/FiltroRastreabilidade.h"

#include <QDateTime>

namespace desossa {

class DataSource;
struct TotaisRelatorio;

// The report's rows as tables for the spreadsheet and CSV exports: "Resumo" first (the month at
// a glance, made from both sources when the workbook is written, see resumoDoRelatorio), then
// "Produção" over the main pipeline (one row per product, destination and traceability code, as
// the detail lines show them) and "Entradas" over the entries pipeline, with the report's
// captions and formats. `filtro` is the run's, as the report's header reads it. Neither source
// is owned; both must outlive the tables.
table::TableSheets planilhasDoRelatorio(const DataSource* producao, const DataSource* entradas,
                                        const FiltroRastreabilidade& filtro);

// The rows of the main pipeline ("Produção") and of the entries pipeline ("Entradas") with the
// report's captions and formats.
table::TableSheet planilhaDeProducao(const DataSource* producao);
table::TableSheet planilhaDeEntradas(const DataSource* entradas);

// The "Resumo" sheet: the filters as the report's header writes them and when it was made
// (`emissao`); the totals of the period (per process when there are several); per production
// date, the report's date totals with a chart of the weight (one table and chart per process);
// per destination the share of the weight, with a pie; the entries per piece type, with a chart
// of their weight; per product. Destinations and products come largest first. Without main rows
// the sheet says so and has no table or chart over them.
table::SummarySheet resumoDoRelatorio(const TotaisRelatorio& totais,
                                      const FiltroRastreabilidade& filtro,
                                      const QDateTime& emissao);

}  // namespace desossa

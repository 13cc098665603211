#pragma once

#include "BenchData.h"
#include "engine/report/ReportDefinition.h"

namespace desossa::bench {

// A report shaped like the deboning summary: page header with logo and filter lines, a
// group per process holding the "Entradas" sub-report, a group per production date with
// column headings and totals, nine texts per detail row, summary and page footer.
void buildBenchReport(report::Report& report, BenchData& data);

}  // namespace desossa::bench

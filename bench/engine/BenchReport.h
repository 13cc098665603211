#pragma once

#include "BenchData.h"
#include "engine/report/ReportDefinition.h"

#include <memory>

namespace desossa::bench {

// The module's own report (criaPpRelatorio) over the bench's rows, with its before-print hook:
// the header captions come from a filter spanning the rows' production dates, the logo is a
// generated picture. `data` must outlive the report.
std::unique_ptr<report::Report> benchReport(const BenchData& data);

}  // namespace desossa::bench

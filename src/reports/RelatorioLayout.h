#pragma once

#include "engine/report/ReportDefinition.h"

#include <memory>

namespace desossa {

class DataSource;

// Builds `ppRelatorio`, the deboning traceability summary, over the main pipeline
// (PipelineRelatorio) and the entries pipeline (ppBDEPipeline1) of the report's data layer.
// Neither source is owned; both must outlive every generation of the report. Objects carry the
// names the before-print logic and the tests look them up by.
std::unique_ptr<report::Report> criaPpRelatorio(const DataSource* pipelineRelatorio,
                                                const DataSource* ppBDEPipeline1);

// What the report's one page says when no production matches the run's filters.
QString mensagemSemProducao();

}  // namespace desossa

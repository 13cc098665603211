#pragma once

#include "engine/data/MemDataSet.h"

namespace desossa::bench {

// The report's two pipelines filled with generated rows: the columns of the data layer's
// production and entries queries, in order, with the types the module's data sets deliver.
struct BenchData {
    MemDataSet main;     // cds_Relatorio's columns
    MemDataSet entries;  // cds_RelEntradas's columns
};

// `rows` production rows over `dates` production dates, the first half of the dates deboning and
// the rest offal; `entries` entry rows over the three piece types. The same arguments give the
// same rows.
void fillBenchData(BenchData& data, int rows, int dates, int entries);

}  // namespace desossa::bench

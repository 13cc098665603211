#pragma once

#include "BenchData.h"
#include "engine/data/MemDataSet.h"

#include <QByteArray>

namespace desossa::bench {

// The same pages written by hand with libharu, without the engine: the yardstick.
// Returns the PDF bytes; `pages` receives the page count.
QByteArray writeStraightPdf(const BenchData& data, int* pages);

}  // namespace desossa::bench

#pragma once

#include "engine/core/Progress.h"

#include <QString>

namespace desossa::report {

class ReportGenerator;

// Generates the rest of the report and writes every page to a PDF file at `path`: Liberation
// font subsets embedded, text selectable, compressed. A failure (an unwritable path, ...) is a
// ModuleError naming the path and the reason; an existing file is only replaced on success.
// `progress` hears of every page (the total once generation has ended) and may stop the export
// (Cancelled), which leaves no file behind.
void exportPdf(ReportGenerator& generator, const QString& path, Progress* progress = nullptr);

// The same PDF as bytes.
QByteArray pdfBytes(ReportGenerator& generator);

}  // namespace desossa::report

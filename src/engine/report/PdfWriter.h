#pragma once

#include <QString>

namespace desossa::report {

class ReportGenerator;

// Generates the rest of the report and writes every page to a PDF file at `path`: Liberation
// font subsets embedded, text selectable, compressed. A failure (an unwritable path, ...) is a
// ModuleError naming the path and the reason; an existing file is only replaced on success.
void exportPdf(ReportGenerator& generator, const QString& path);

// The same PDF as bytes.
QByteArray pdfBytes(ReportGenerator& generator);

}  // namespace desossa::report

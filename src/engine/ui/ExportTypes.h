#pragma once

#include "engine/table/ReportExport.h"

#include <QString>
#include <vector>

namespace desossa::ui {

struct ExportTarget {
    QString path;
    table::ExportFormat format = table::ExportFormat::Pdf;
};

// One type the export dialog offers: its format and the filter caption that names it.
struct ExportType {
    table::ExportFormat format;
    QString filter;
};

// PDF always; XLSX and CSV when the report has tables (its rows).
std::vector<ExportType> exportTypes(bool withTables);

// Where a chosen file goes and as what. A name with the extension of an offered type is that
// type; any other name takes the chosen filter's type, and its extension when it names nothing
// yet: something already at `path` (a file the dialog asked to replace, a link, a device, a
// FIFO) is written as chosen, at that path.
ExportTarget exportTargetFor(const QString& path, const QString& chosenFilter,
                             const std::vector<ExportType>& types);

}  // namespace desossa::ui

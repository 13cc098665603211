#pragma once

#include "engine/report/DisplayFormat.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"

#include <QRectF>
#include <memory>
#include <vector>

namespace desossa {
class DataSource;
}

namespace desossa::report {

class FontMetrics;
struct CompiledReport;

// A report object with everything generation looks up resolved once: field index, font,
// format, sum slot, image placement.
struct CompiledObject {
    const ReportObject* object = nullptr;
    ObjectKind kind = ObjectKind::Label;
    QRectF frame;  // in mm, relative to the band
    quint16 font = 0;
    const FontMetrics* metrics = nullptr;
    double pointSize = 0.0;
    int field = -1;
    const DataSource* source = nullptr;  // data text: an explicit source, else the report's
    DisplayFormat format;
    int sum = -1;                     // sum calculation: slot in the frame's sums
    CompiledReport* child = nullptr;  // sub-report
    int image = -1;                   // image: index into the resources, -1 for none
    QRectF imageRect;                 // image: where it is drawn, relative to the band
};

struct CompiledBand {
    const Band* band = nullptr;
    bool visible = false;
    double height = 0.0;  // in mm, without sub-report stretch
    std::vector<CompiledObject> objects;
    std::vector<int> subReports;  // indexes into objects, ordered by top
};

struct CompiledGroup {
    const Group* group = nullptr;
    int field = -1;
    CompiledBand header;
    CompiledBand footer;
};

struct SumSlot {
    int field = -1;
    int resetGroup = -1;  // index into groups; -1 for the whole report
};

struct CompiledReport {
    const Report* report = nullptr;
    const DataSource* source = nullptr;
    int rowCount = 0;
    CompiledBand pageHeader, title, detail, summary, pageFooter, noData;
    std::vector<CompiledGroup> groups;
    std::vector<SumSlot> sums;
    std::vector<std::unique_ptr<CompiledReport>> children;
    double contentHeight = -1.0;  // sub-reports: height of a whole run, once known
};

// Resolves a report (and its sub-reports) for one generation; fonts and images go into
// `resources`. Unknown fields and missing data sources are ModuleErrors.
std::unique_ptr<CompiledReport> compileReport(const Report& report, const QLocale& locale,
                                              PageResources& resources);

}  // namespace desossa::report

#pragma once

#include "engine/report/ReportDefinition.h"
#include "engine/report/RowTable.h"

#include <memory>

namespace desossa::test {

// A report of `rows` numbered detail lines, 10 mm each, on A4: 27 rows a page.
struct ViewerReport {
    explicit ViewerReport(int rows, const QString& field = QStringLiteral("N"))
        : table({QStringLiteral("N")}, {}) {
        for (int i = 1; i <= rows; ++i) table.append({i});
        report.dataSource = &table;
        report.detail.height = 10.0;
        report.detail.addDataText(QStringLiteral("ppDBText1"), QRectF(0, 0, 40, 5), field);
    }
    RowTable table;
    report::Report report;
};

}  // namespace desossa::test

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

namespace desossa::test {

// A report of `rows` lines "Lote n" (27 a page), except rows 5, 50, 60 and 90 (pages 1 to 4),
// which name the European Union in different spellings: texts to find.
struct TextViewerReport {
    explicit TextViewerReport(int rows) : table({QStringLiteral("T")}, {}) {
        for (int i = 1; i <= rows; ++i) table.append({textOf(i)});
        report.dataSource = &table;
        report.detail.height = 10.0;
        report.detail.addDataText(QStringLiteral("ppDBText1"), QRectF(10, 0, 80, 5),
                                  QStringLiteral("T"));
    }
    static QString textOf(int row) {
        switch (row) {
            case 5:
                return QStringLiteral("Exportação União Europeia");
            case 50:
                return QStringLiteral("UNIÃO EUROPÉIA");
            case 60:
                return QStringLiteral("uniao");
            case 90:
                return QStringLiteral("Uniao Europeia (lote 90)");
            default:
                return QStringLiteral("Lote %1").arg(row);
        }
    }
    RowTable table;
    report::Report report;
};

}  // namespace desossa::test

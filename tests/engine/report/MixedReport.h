/*
 * Builds a ready-made report of 150 rows in two groups that mixes labels, data texts, a sum, a
 * line, a filled shape and an image. The constructor fills the table and defines the bands. The
 * report keeps the address of that table, so the struct must stay in place while the report is in
 * use.
 */
#pragma once

#include "engine/report/ReportDefinition.h"
#include "engine/report/RowTable.h"

#include <QColor>
#include <QImage>

namespace desossa::test {

// Three pages of Portuguese text in several fonts, alignments and sizes.
struct MixedReport {
    RowTable table{{"PROCESSO", "DESCRICAO", "PESO"}, {}};
    report::Report report;

    MixedReport() {
        // Two runs of 75 equal PROCESSO values make two groups. The first group's total is 1000.5
        // x 2775 = 2776387.5, where 2775 is the sum of 0 to 74.
        for (int i = 0; i < 150; ++i) {
            table.append({i < 75 ? "Desossa" : "Miúdos", QString("Peça%1").arg(i), 1000.5 * i});
        }
        report.name = "mixed";
        report.dataSource = &table;
        report.pageHeader.height = 20;
        report.pageHeader.addDataText("title", {50, 3, 130, 6}, "PROCESSO", {"Arial", 14, true});
        report.pageHeader.addLabel("line1", {2, 12, 30, 4}, "Produção:", {"Arial", 9});
        report.pageHeader.addShape("grey", {170, 10, 14, 8}, QColor("#EEEEEE"), false);
        report.pageHeader.addLabel("r20", {172, 11, 10, 5}, "R20", {"Arial", 11, true},
                                   report::Alignment::Right);
        report.pageHeader.addLine("rule", {0, 19, 185, 0.3});
        QImage logo(40, 20, QImage::Format_ARGB32);
        // Alpha 128 makes the picture half transparent, so drawing it has to blend.
        logo.fill(QColor(0, 0, 255, 128));
        report.pageHeader.addImage("logo", {2, 2, 40, 8}).picture = logo;
        report::Group& g = report.addGroup("process", "PROCESSO");
        g.newPage = true;
        g.reprintHeader = true;
        g.header.height = 8;
        g.header.addLabel("hdr", {1, 2, 34, 4}, "Desossa/Embalagem:", {"Arial", 8, true, true},
                          report::Alignment::Right);
        // addLabel returns the new label, so autoSize can be turned off in the same statement; the
        // text is then centred in a fixed 26 mm box.
        g.header
            .addLabel("centred", {60, 2, 26, 4}, "Rastreabilidade", {"Arial", 7, true, true},
                      report::Alignment::Center)
            .autoSize = false;
        report.detail.height = 4;
        report.detail.addDataText("desc", {11, 0, 46, 4}, "DESCRICAO", {"Arial", 7});
        report.detail.addDataText("peso", {110, 0, 20, 4}, "PESO", {"Arial", 7},
                                  report::Alignment::Right, "#,0.000;-#,0.000");
        g.footer.height = 6;
        g.footer.addSumCalc("total", {100, 1, 30, 4}, "PESO", &g, {"Arial", 6, true},
                            report::Alignment::Right, "#,0.000;-#,0.000");
        report.pageFooter.height = 10;
        report.pageFooter.addLabel("emissao", {130, 2, 14, 4}, "Emissão:", {"Arial", 9});
        report.pageFooter.addSystemValue("page", {170, 2, 10, 4},
                                         report::SystemValueKind::PageNumber, {"Arial", 9},
                                         report::Alignment::Right);
    }
};

}  // namespace desossa::test

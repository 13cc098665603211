#include "BenchReport.h"

#include <QDate>
#include <QImage>

namespace desossa::bench {

using namespace report;

void buildBenchReport(Report& report, BenchData& data) {
    report.name = "bench";
    report.dataSource = &data.main;
    const FontSpec f7{"Arial", 7}, f6{"Arial", 6}, f9{"Arial", 9};
    const FontSpec f7bi{"Arial", 7, true, true}, f8bi{"Arial", 8, true, true};
    const FontSpec f6b{"Arial", 6, true}, f7b{"Arial", 7, true}, f8{"Arial", 8};

    Band& header = report.pageHeader;
    header.height = 39.952;
    header.dynamic = true;
    QImage logo(200, 70, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    header.addImage("ppImage1", {2.117, 2.117, 47.890, 16.140}).picture = logo;
    header.addDataText("ppDBText6", {53.446, 3.440, 131.234, 5.821}, "PROCESSO",
                       {"Arial", 14, true});
    header.addLabel("ppLabel20", {2.117, 19.315, 27.728, 3.598}, "Linha de Produção: <Todas>", f9);
    header.addLabel("ppLabel24", {2.116, 23.283, 22.183, 3.598},
                    "Data Produção: 01/01/2024 A 31/12/2024", f9);
    header.addLabel("ppLabel16", {2.116, 27.252, 25.188, 3.598}, "Ordem Produção: <Todas>", f9);
    header.addLabel("pplbldestino", {2.381, 31.221, 12.615, 3.598}, "Destino: <Todos>", f9);
    header.addLabel("pplblTipoPeca", {2.381, 35.190, 16.002, 3.598},
                    "Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro", f9);
    header.addShape("ppShape31", {174.361, 32.808, 10.583, 6.350}, QColor("#EEEEEE"), false);
    header.addLabel("ppLabel25", {175.684, 33.602, 7.112, 4.657}, "R20", {"Arial", 11, true},
                    Alignment::Right);
    header.addLine("ppLine12", {0, 39.688, 185.209, 0.265});

    Group& process = report.addGroup("ppGroup1", "PROCESSO");
    process.newPage = true;
    process.header.height = 8.996;
    process.header.dynamic = true;
    process.header.addDataText("ppDBText13", {0, 0.794, 183.357, 3.175}, "SIF",
                               {"Arial", 8, false, true});
    SubReport& sub = process.header.addSubReport("ppSubReport1", {0, 5.027, 184.600, 3.969});

    Group& date = report.addGroup("ppGroup2", "DATA_PRODUCAO");
    date.newPage = true;
    date.reprintHeader = true;
    Band& dh = date.header;
    dh.height = 17.463;
    dh.addLabel("ppLabel45", {1.058, 4.498, 33.602, 3.175}, "Desossa/Embalagem:", f8bi,
                Alignment::Right);
    dh.addDataText("ppDBText4", {36.777, 4.498, 32.279, 3.528}, "DATA_PRODUCAO", f8bi,
                   Alignment::Left, "dd/mm/yyyy");
    dh.addShape("ppShape12", {0, 9.525, 185.209, 7.938}, QColor("#EFEFEF"), false);
    struct Heading {
        const char* name;
        const char* caption;
        QRectF frame;
        Alignment alignment;
    };
    const Heading headings[] = {
        {"ppLabel1", "Produto", {0, 12.964, 9.260, 4.234}, Alignment::Left},
        {"ppLabel2", "Descrição", {11.113, 12.964, 46.038, 4.234}, Alignment::Left},
        {"ppLabel8", "Código de", {59.002, 9.790, 26.459, 3.175}, Alignment::Center},
        {"ppLabel3", "Rastreabilidade", {59.002, 12.964, 26.459, 4.234}, Alignment::Center},
        {"ppLabel4", "Peças", {86.519, 12.964, 7.144, 4.234}, Alignment::Left},
        {"ppLabel5", "Volume (cx)", {94.986, 12.964, 13.758, 4.234}, Alignment::Left},
        {"ppLabel6", "Peso", {109.802, 12.964, 14.552, 4.234}, Alignment::Right},
        {"ppLabel7", "O.P.", {125.677, 12.964, 14.023, 4.234}, Alignment::Right},
        {"ppLabel10", "Conservação", {141.023, 12.700, 15.346, 4.234}, Alignment::Left},
        {"ppLabel11", "Destino", {166.423, 12.964, 8.996, 4.234}, Alignment::Left},
    };
    for (const Heading& h : headings) {
        dh.addLabel(h.name, h.frame, QString::fromUtf8(h.caption), f7bi, h.alignment).autoSize =
            false;
    }

    Band& detail = report.detail;
    detail.height = 3.175;
    detail.addDataText("ppDBText25", {0, 0, 9.260, 3.175}, "CODIGO_PRODUTO", f7, Alignment::Right);
    detail.addDataText("ppDBText30", {11.113, 0, 46.038, 3.175}, "DESCRICAO_PRODUTO", f7);
    detail.addDataText("ppDBText2", {59.002, 0, 26.459, 4.233}, "CODIGO_RASTREABILIDADE", f6,
                       Alignment::Center);
    detail.addDataText("ppDBText5", {86.519, 0, 7.144, 3.175}, "QUANTIDADE", f7, Alignment::Right,
                       "#,0;-#,0");
    detail.addDataText("ppDBText8", {94.986, 0, 13.758, 3.175}, "VOLUME", f7, Alignment::Right,
                       "#,0;-#,0");
    detail.addDataText("ppDBText9", {109.802, 0, 14.552, 3.175}, "PESO", f7, Alignment::Right,
                       "#,0.000;-#,0.000");
    detail.addDataText("ppDBText11", {125.677, 0.265, 14.023, 2.910}, "OP", f7, Alignment::Right);
    detail.addDataText("ppDBText29", {141.023, 0, 19.844, 3.175}, "CONSERVACAO", f7);
    detail.addDataText("ppDBText3", {166.423, 0, 17.463, 3.175}, "DESTINO", f7);

    Band& df = date.footer;
    df.height = 5.821;
    df.dynamic = true;
    df.addLine("ppLine5", {0, 0, 185.209, 1.058});
    df.addSumCalc("ppDBCalc5", {86.519, 1.323, 7.144, 4.498}, "QUANTIDADE", &date, f6b,
                  Alignment::Right, "#,0;-#,0");
    df.addSumCalc("ppDBCalc6", {94.986, 1.323, 13.758, 4.498}, "VOLUME", &date, f6b,
                  Alignment::Right, "#,0;-#,0");
    df.addSumCalc("ppDBCalc7", {109.802, 1.323, 14.552, 4.498}, "PESO", &date, f6b,
                  Alignment::Right, "#,0.000;-#,0.000");

    Band& summary = report.summary;
    summary.height = 13.229;
    summary.addLine("ppLine8", {0, 0.529, 185.209, 1.058});
    summary.addSumCalc("ppDBCalc11", {86.563, 1.588, 7.144, 3.175}, "QUANTIDADE", nullptr, f6b,
                       Alignment::Right, "#,0;-#,0");
    summary.addSumCalc("ppDBCalc12", {95.030, 1.588, 13.758, 3.175}, "VOLUME", nullptr, f6b,
                       Alignment::Right, "#,0;-#,0");
    summary.addSumCalc("ppDBCalc13", {110.111, 1.588, 14.552, 3.175}, "PESO", nullptr, f6b,
                       Alignment::Right, "#,0.000;-#,0.000");

    Band& footer = report.pageFooter;
    footer.height = 23.813;
    footer.addLine("ppLine2", {0, 13.229, 56.886, 0.265});
    footer.addLabel("ppLabel31", {10.054, 13.229, 36.777, 3.175}, "Inspetor da Rastreabilidade",
                    {"Arial", 8, false, true}, Alignment::Center);
    footer.addLine("ppLine3", {125.413, 13.229, 56.886, 0.265});
    footer.addLabel("ppLabel33", {134.144, 13.229, 39.158, 3.175}, "Supervisor da Rastreabilidade",
                    {"Arial", 8, false, true}, Alignment::Center);
    footer.addLine("ppLine6", {0, 19.315, 185.209, 1.058});
    footer.addLabel("ppLabel21", {0, 19.844, 43.921, 3.704}, "Zenta - Sistemas Corporativos", f9);
    footer
        .addLabel("ppNomeUsuario", {46.831, 19.844, 13.494, 3.704}, "Usuario:", f9,
                  Alignment::Right)
        .autoSize = false;
    footer.addDataText("ppDBText10", {60.854, 19.844, 25.654, 3.598}, "NOME_USUARIO", f9).autoSize =
        true;
    footer.addLabel("ppLabel22", {131.234, 19.844, 13.229, 3.704}, "Emissão:", f9);
    footer.addSystemValue("ppSystemVariable1", {144.992, 19.844, 14.288, 3.704},
                          SystemValueKind::PrintDate, f9);
    footer.addLabel("ppLabel23", {170.392, 19.844, 7.408, 3.704}, "Pag.:", f9);
    footer
        .addSystemValue("ppSystemVariable2", {179.123, 19.844, 1.852, 3.704},
                        SystemValueKind::PageNumber, f9, Alignment::Right)
        .autoSize = true;

    Report& child = sub.report();
    child.dataSource = &data.entries;
    child.title.height = 7.938;
    child.title.addShape("ppShape1", {0, 0, 184.600, 7.938}, QColor("#EFEFEF"), false);
    child.title.addLabel("ppLabel12", {0.265, 3.439, 11.642, 3.440}, "Entradas", f8bi);
    child.title
        .addLabel("ppLabel15", {63.500, 3.439, 17.198, 3.528}, "Peças", f8bi, Alignment::Right)
        .autoSize = false;
    child.title
        .addLabel("ppLabel17", {82.286, 3.439, 17.198, 3.528}, "Peso", f8bi, Alignment::Right)
        .autoSize = false;
    child.title.addLabel("ppLabel9", {100.542, 3.439, 17.198, 3.440}, "Data Abate", f8bi);
    child.title.addLabel("ppLabel18", {119.856, 3.440, 5.334, 3.302}, "O.P.", f8bi);
    child.title.addLabel("ppLabel14", {140.229, 3.439, 18.785, 3.528}, "Procedência", f8bi);
    child.title.addLabel("ppLabel13", {175.948, 3.439, 4.445, 3.528}, "SIF", f8bi);
    Group& piece = child.addGroup("ppGroup3", "DESCRICAO");
    piece.keepTogether = true;
    piece.header.height = 3.704;
    piece.header.addDataText("ppDBText15", {0.265, 0.175, 17.357, 3.528}, "DESCRICAO", f8bi)
        .autoSize = true;
    piece.footer.height = 6.350;
    piece.footer.addLine("ppLine4", {0, 0.263, 184.680, 0.265});
    piece.footer.addSumCalc("ppDBCalc1", {63.500, 1.323, 17.198, 3.440}, "TOTAL", &piece, f7b,
                            Alignment::Right, "#,0;-#,0");
    piece.footer.addSumCalc("ppDBCalc2", {82.286, 1.323, 17.198, 3.440}, "PESO", &piece, f7b,
                            Alignment::Right, "#,0.000;-#,0.000");
    child.detail.height = 4.233;
    child.detail.addDataText("ppDBText16", {0, 0.792, 63.236, 3.440}, "TIPO", f8);
    child.detail.addDataText("ppDBText14", {63.500, 0.792, 17.198, 3.528}, "TOTAL", f8,
                             Alignment::Right, "#,0;-#,0");
    child.detail.addDataText("ppDBText18", {82.286, 0.792, 17.198, 3.440}, "PESO", f8,
                             Alignment::Right, "#,0.000;-#,0.000");
    child.detail.addDataText("ppDBText1", {100.542, 0.792, 16.669, 3.440}, "DATA_ABATE", f8,
                             Alignment::Left, "dd/mm/yyyy");
    child.detail.addDataText("ppDBText19", {119.592, 0.794, 16.669, 3.440}, "OP", f8);
    child.detail.addDataText("ppDBText17", {140.229, 0.794, 34.660, 3.440}, "PROCEDENCIA", f8);
    child.detail.addDataText("ppDBText7", {175.948, 0.792, 8.202, 3.440}, "SIF", f8);
    child.summary.height = 5.027;
    child.summary.addLine("ppLine1", {0, 0, 184.680, 0.265});
    child.summary.addSumCalc("ppDBCalc4", {63.500, 1.323, 17.198, 3.440}, "TOTAL", nullptr, f7b,
                             Alignment::Right, "#,0;-#,0");
    child.summary.addSumCalc("ppDBCalc3", {82.286, 1.323, 17.198, 3.440}, "PESO", nullptr, f7b,
                             Alignment::Right, "#,0.000;-#,0.000");
}

}  // namespace desossa::bench

/*
 * Builds the definition of the printed report as a tree of bands, groups and drawn objects; no
 * data row is read while it is built. criaPpRelatorio creates the Report, sets its page and main
 * source, and hands that same object to one helper per part, so the helpers share state only
 * through it. The process helper nests a second complete report, over the entries source, inside
 * its group header. Frames are in millimetres within their band, and columns line up because
 * heading, row and total repeat the same left edge, not because anything computes it.
 */
#include "reports/RelatorioLayout.h"

#include <QColor>

namespace desossa {

using namespace report;

namespace {

// The part before the semicolon formats positive values and zero, the part after it negative ones
// with their minus sign. Thousands are grouped and zero still prints a digit: 1234567 gives
// 1,234,567 and 0 gives 0.
const QString kInteiro = QStringLiteral("#,0;-#,0");
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
// Here mm is the month, as in spreadsheet formats. Qt's own date strings read mm as minutes and
// want MM for the month, so this constant does not suit QDate::toString.
const QString kData = QStringLiteral("dd/mm/yyyy");
// Two greys one step apart: this one fills the box around "R20" in the page header, the next one
// the strips behind the column headings.
const QColor kCinzaCabecalho(0xEE, 0xEE, 0xEE);
const QColor kCinzaColunas(0xEF, 0xEF, 0xEF);

// Sets size and style and leaves the face at FontSpec's default, so a change of that default
// reaches the texts of this report.
FontSpec arial(double pointSize, bool bold = false, bool italic = false) {
    FontSpec font;
    font.pointSize = pointSize;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// A label of fixed size: the caption is placed in its frame and cut at the frame's edges, so the
// few headings a sliver wider than their column lose only that sliver, as on the original.
// A month's totals outgrow their frames (millions of pieces in 7 mm): they grow to the left,
// over the empty columns beside them, instead of losing their leading digits.
SumCalc& adicionaTotal(Band& band, const QString& name, const QRectF& mm, const QString& field,
                       const Group* reset, const FontSpec& font, const QString& format) {
    // `reset` is the group whose break starts the sum again; nullptr, as the summary bands pass,
    // ties it to no group and lets it run to the end of its report. The sum is right-aligned like
    // the numbers above it, so growing to the left keeps the last digits in line with the column.
    SumCalc& sum = band.addSumCalc(name, mm, field, reset, font, Alignment::Right, format);
    sum.growWhenCut = true;
    return sum;
}

// Turns off the sizing to the caption, so that right and centre alignment work against the given
// frame. In the entries title "Peças" has to end at 63.500 + 17.198 = 80.698 mm, the right edge of
// the numbers printed under it. A heading added with plain addLabel keeps the label's default
// sizing.
Label& fixedLabel(Band& band, const QString& name, const QRectF& mm, const QString& caption,
                  const FontSpec& font, Alignment alignment = Alignment::Left) {
    Label& label = band.addLabel(name, mm, caption, font, alignment);
    label.autoSize = false;
    return label;
}

// The captions of the five filter lines are just their fixed beginnings here. The before-print
// logic finds objects by name, so the name strings must not change without it. The lines stand
// about 3.97 mm apart, from 19.315 down to 35.190, and the last one ends at 38.788, above the
// closing rule at 39.688.
void criaCabecalhoPagina(Report& r) {
    Band& band = r.pageHeader;
    band.height = 39.952;
    band.dynamic = true;

    // No picture is set here. With stretch on and keepAspect off, whatever picture is given fills
    // the 47.890 by 16.140 mm frame, whatever its own proportions.
    Image& logo = band.addImage(QStringLiteral("ppImage1"), {2.117, 2.117, 47.890, 16.140});
    logo.stretch = true;
    logo.keepAspect = false;
    logo.center = true;

    // A field of the current row can serve as the page's title because the process group starts a
    // new page at each change of PROCESSO: rows of two processes do not share a page.
    band.addDataText(QStringLiteral("ppDBText6"), {53.446, 3.440, 131.234, 5.821},
                     QStringLiteral("PROCESSO"), arial(14, true));
    band.addLabel(QStringLiteral("ppLabel20"), {2.117, 19.315, 27.728, 3.598},
                  QStringLiteral("Linha de Produção:"), arial(9));
    band.addLabel(QStringLiteral("ppLabel24"), {2.116, 23.283, 22.183, 3.598},
                  QStringLiteral("Data Produção:"), arial(9));
    band.addLabel(QStringLiteral("ppLabel16"), {2.116, 27.252, 25.188, 3.598},
                  QStringLiteral("Ordem Produção:"), arial(9));
    band.addLabel(QStringLiteral("pplbldestino"), {2.381, 31.221, 12.615, 3.598},
                  QStringLiteral("Destino: "), arial(9));
    band.addLabel(QStringLiteral("pplblTipoPeca"), {2.381, 35.190, 16.002, 3.598},
                  QStringLiteral("Tipo Peça: "), arial(9));
    // The box is added ahead of the label that stands in it; in a band drawn in adding order, a
    // filled shape added later would cover the text. The same holds for the strips behind the
    // column headings.
    band.addShape(QStringLiteral("ppShape31"), {174.361, 32.808, 10.583, 6.350}, kCinzaCabecalho,
                  false);
    band.addLabel(QStringLiteral("ppLabel25"), {175.684, 33.602, 7.112, 4.657},
                  QStringLiteral("R20"), arial(11, true), Alignment::Right);
    band.addLine(QStringLiteral("ppLine12"), {0, 39.688, 185.209, 0.265});
}

// The "Entradas" child report: what entered the deboning, per piece type.
void criaEntradas(Report& child, const PageSetup& page, const DataSource* entradas) {
    // The child takes over the parent's page setup, so its frames are measured against the same
    // printable width. The source pointer is stored, not owned.
    child.page = page;
    child.dataSource = entradas;

    const FontSpec titulo = arial(8, true, true);
    Band& title = child.title;
    // The pieces and weight columns appear in four bands of this child: title, detail, group
    // footer and summary. Moving one of them means changing its left edge in all four, 63.500 for
    // pieces and 82.286 for weight.
    title.height = 7.938;
    title.addShape(QStringLiteral("ppShape1"), {0, 0, 184.600, 7.938}, kCinzaColunas, false);
    title.addLabel(QStringLiteral("ppLabel12"), {0.265, 3.439, 11.642, 3.440},
                   QStringLiteral("Entradas"), titulo);
    fixedLabel(title, QStringLiteral("ppLabel15"), {63.500, 3.439, 17.198, 3.528},
               QStringLiteral("Peças"), titulo, Alignment::Right);
    fixedLabel(title, QStringLiteral("ppLabel17"), {82.286, 3.439, 17.198, 3.528},
               QStringLiteral("Peso"), titulo, Alignment::Right);
    title.addLabel(QStringLiteral("ppLabel9"), {100.542, 3.439, 17.198, 3.440},
                   QStringLiteral("Data Abate"), titulo);
    title.addLabel(QStringLiteral("ppLabel18"), {119.856, 3.440, 5.334, 3.302},
                   QStringLiteral("O.P."), titulo);
    title.addLabel(QStringLiteral("ppLabel14"), {140.229, 3.439, 18.785, 3.528},
                   QStringLiteral("Procedência"), titulo);
    title.addLabel(QStringLiteral("ppLabel13"), {175.948, 3.439, 4.445, 3.528},
                   QStringLiteral("SIF"), titulo);

    // The group breaks when DESCRICAO differs from the row before, so the source has to deliver
    // the rows of one piece type together. If they came scattered, the same type would get several
    // headers and several partial totals.
    Group& tipoPeca = child.addGroup(QStringLiteral("ppGroup3"), QStringLiteral("DESCRICAO"));
    tipoPeca.keepTogether = true;
    tipoPeca.header.height = 3.704;
    DataText& descricao =
        tipoPeca.header.addDataText(QStringLiteral("ppDBText15"), {0.265, 0.175, 17.357, 3.528},
                                    QStringLiteral("DESCRICAO"), arial(8, true, true));
    // The frame is 17.357 mm wide, but nothing else stands in this header, so a longer description
    // can take the width it needs instead of being cut.
    descricao.autoSize = true;

    const FontSpec total = arial(7, true);
    tipoPeca.footer.height = 6.350;
    tipoPeca.footer.addLine(QStringLiteral("ppLine4"), {0, 0.263, 184.680, 0.265});
    // Both sums restart with the piece type, and their frames repeat the left edge and width of
    // the detail columns, so each subtotal stands under the numbers it adds up.
    adicionaTotal(tipoPeca.footer, QStringLiteral("ppDBCalc1"), {63.500, 1.323, 17.198, 3.440},
                  QStringLiteral("TOTAL"), &tipoPeca, total, kInteiro);
    adicionaTotal(tipoPeca.footer, QStringLiteral("ppDBCalc2"), {82.286, 1.323, 17.198, 3.440},
                  QStringLiteral("PESO"), &tipoPeca, total, kPeso);

    const FontSpec linha = arial(8);
    Band& detail = child.detail;
    detail.height = 4.233;
    detail.addDataText(QStringLiteral("ppDBText16"), {0, 0.792, 63.236, 3.440},
                       QStringLiteral("TIPO"), linha);
    detail.addDataText(QStringLiteral("ppDBText14"), {63.500, 0.792, 17.198, 3.528},
                       QStringLiteral("TOTAL"), linha, Alignment::Right, kInteiro);
    detail.addDataText(QStringLiteral("ppDBText18"), {82.286, 0.792, 17.198, 3.440},
                       QStringLiteral("PESO"), linha, Alignment::Right, kPeso);
    detail.addDataText(QStringLiteral("ppDBText1"), {100.542, 0.792, 16.669, 3.440},
                       QStringLiteral("DATA_ABATE"), linha, Alignment::Left, kData);
    // The order number is given no number format: it is an identifier, and kInteiro would group
    // its digits, printing 12345 as 12,345.
    detail.addDataText(QStringLiteral("ppDBText19"), {119.592, 0.794, 16.669, 3.440},
                       QStringLiteral("OP"), linha);
    detail.addDataText(QStringLiteral("ppDBText17"), {140.229, 0.794, 34.660, 3.440},
                       QStringLiteral("PROCEDENCIA"), linha);
    detail.addDataText(QStringLiteral("ppDBText7"), {175.948, 0.792, 8.202, 3.440},
                       QStringLiteral("SIF"), linha);

    Band& summary = child.summary;
    summary.height = 5.027;
    summary.addLine(QStringLiteral("ppLine1"), {0, 0, 184.680, 0.265});
    // No reset group here: these two run on across the piece types and close the child report with
    // its overall pieces and weight.
    adicionaTotal(summary, QStringLiteral("ppDBCalc4"), {63.500, 1.323, 17.198, 3.440},
                  QStringLiteral("TOTAL"), nullptr, total, kInteiro);
    adicionaTotal(summary, QStringLiteral("ppDBCalc3"), {82.286, 1.323, 17.198, 3.440},
                  QStringLiteral("PESO"), nullptr, total, kPeso);
}

// The outer group. It has to be added before the date group, because the order of adding decides
// the nesting: dates break inside a process, and a new process also starts its dates afresh.
void criaGrupoProcesso(Report& r, const DataSource* entradas) {
    Group& processo = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("PROCESSO"));
    processo.newPage = true;
    // The header holds the entire entries report. Reprinting it on every continuation page would
    // print those entries again each time.
    processo.reprintHeader = false;

    Band& header = processo.header;
    // The designed height is the sub-report's top plus its frame, 5.027 + 3.969 = 8.996 mm. The
    // printed length depends on how many entries the child finds.
    header.height = 8.996;
    header.dynamic = true;
    header.addDataText(QStringLiteral("ppDBText13"), {0, 0.794, 183.357, 3.175},
                       QStringLiteral("SIF"), arial(8, false, true));
    SubReport& sub =
        header.addSubReport(QStringLiteral("ppSubReport1"), {0, 5.027, 184.600, 3.969});
    sub.report().name = QStringLiteral("ppChildReport1");
    // Copies r.page into the child, so the page must already be set on the main report when this
    // helper runs.
    criaEntradas(sub.report(), r.page, entradas);

    processo.footer.height = 0;  // no totals per process
}

// The inner group. The column headings of the production rows live in this header and not in the
// page header, which is why it is reprinted: without that, the second page of a long date would
// show bare columns. Its footer carries the totals of the date.
void criaGrupoDataProducao(Report& r) {
    Group& data = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("DATA_PRODUCAO"));
    data.newPage = true;
    data.reprintHeader = true;

    const FontSpec destaque = arial(8, true, true);
    const FontSpec coluna = arial(7, true, true);
    Band& header = data.header;
    header.height = 17.463;
    header.addLabel(QStringLiteral("ppLabel45"), {1.058, 4.498, 33.602, 3.175},
                    QStringLiteral("Desossa/Embalagem:"), destaque, Alignment::Right);
    header.addDataText(QStringLiteral("ppDBText4"), {36.777, 4.498, 32.279, 3.528},
                       QStringLiteral("DATA_PRODUCAO"), destaque, Alignment::Left, kData);
    // The strip runs from 9.525 to 9.525 + 7.938 = 17.463 mm, exactly the band's height, so the
    // first row follows it without a gap. The headings below are placed inside these limits.
    header.addShape(QStringLiteral("ppShape12"), {0, 9.525, 185.209, 7.938}, kCinzaColunas, false);
    fixedLabel(header, QStringLiteral("ppLabel1"), {0, 12.964, 9.260, 4.234},
               QStringLiteral("Produto"), coluna);
    fixedLabel(header, QStringLiteral("ppLabel2"), {11.113, 12.964, 46.038, 4.234},
               QStringLiteral("Descrição"), coluna);
    // A heading on two lines made of two labels: this one ends at 12.965 mm, where
    // "Rastreabilidade" begins. Both have the same left edge and width, so they are centred on one
    // axis.
    fixedLabel(header, QStringLiteral("ppLabel8"), {59.002, 9.790, 26.459, 3.175},
               QStringLiteral("Código de"), coluna, Alignment::Center);
    fixedLabel(header, QStringLiteral("ppLabel3"), {59.002, 12.964, 26.459, 4.234},
               QStringLiteral("Rastreabilidade"), coluna, Alignment::Center);
    fixedLabel(header, QStringLiteral("ppLabel4"), {86.519, 12.964, 7.144, 4.234},
               QStringLiteral("Peças"), coluna);
    fixedLabel(header, QStringLiteral("ppLabel5"), {94.986, 12.964, 13.758, 4.234},
               QStringLiteral("Volume (cx)"), coluna);
    fixedLabel(header, QStringLiteral("ppLabel6"), {109.802, 12.964, 14.552, 4.234},
               QStringLiteral("Peso"), coluna, Alignment::Right);
    fixedLabel(header, QStringLiteral("ppLabel7"), {125.677, 12.964, 14.023, 4.234},
               QStringLiteral("O.P."), coluna, Alignment::Right);
    fixedLabel(header, QStringLiteral("ppLabel10"), {141.023, 12.700, 15.346, 4.234},
               QStringLiteral("Conservação"), coluna);
    fixedLabel(header, QStringLiteral("ppLabel11"), {166.423, 12.964, 8.996, 4.234},
               QStringLiteral("Destino"), coluna);

    const FontSpec total = arial(6, true);
    Band& footer = data.footer;
    footer.height = 5.821;
    footer.dynamic = true;
    footer.addLine(QStringLiteral("ppLine5"), {0, 0, 185.209, 1.058});
    // The sums restart with each production date and stand under the quantity, volume and weight
    // columns of the detail band. The first frame is 7.144 mm wide, so a long quantity depends on
    // growing to the left.
    adicionaTotal(footer, QStringLiteral("ppDBCalc5"), {86.519, 1.323, 7.144, 4.498},
                  QStringLiteral("QUANTIDADE"), &data, total, kInteiro);
    adicionaTotal(footer, QStringLiteral("ppDBCalc6"), {94.986, 1.323, 13.758, 4.498},
                  QStringLiteral("VOLUME"), &data, total, kInteiro);
    adicionaTotal(footer, QStringLiteral("ppDBCalc7"), {109.802, 1.323, 14.552, 4.498},
                  QStringLiteral("PESO"), &data, total, kPeso);
}

// One line per row of the main source. The left edges repeat those of the headings in the date
// group's header, and the three amounts also those of its footer, so a column has to be moved in
// both helpers. The frames of product and order number carry no format, which keeps grouping
// separators out of these identifiers.
void criaDetalhe(Report& r) {
    const FontSpec linha = arial(7);
    Band& detail = r.detail;
    detail.height = 3.175;
    detail.addDataText(QStringLiteral("ppDBText25"), {0, 0, 9.260, 3.175},
                       QStringLiteral("CODIGO_PRODUTO"), linha, Alignment::Right);
    detail.addDataText(QStringLiteral("ppDBText30"), {11.113, 0, 46.038, 3.175},
                       QStringLiteral("DESCRICAO_PRODUTO"), linha);
    detail.addDataText(QStringLiteral("ppDBText2"), {59.002, 0, 26.459, 4.233},
                       QStringLiteral("CODIGO_RASTREABILIDADE"), arial(6), Alignment::Center);
    detail.addDataText(QStringLiteral("ppDBText5"), {86.519, 0, 7.144, 3.175},
                       QStringLiteral("QUANTIDADE"), linha, Alignment::Right, kInteiro);
    detail.addDataText(QStringLiteral("ppDBText8"), {94.986, 0, 13.758, 3.175},
                       QStringLiteral("VOLUME"), linha, Alignment::Right, kInteiro);
    detail.addDataText(QStringLiteral("ppDBText9"), {109.802, 0, 14.552, 3.175},
                       QStringLiteral("PESO"), linha, Alignment::Right, kPeso);
    detail.addDataText(QStringLiteral("ppDBText11"), {125.677, 0.265, 14.023, 2.910},
                       QStringLiteral("OP"), linha, Alignment::Right);
    detail.addDataText(QStringLiteral("ppDBText29"), {141.023, 0, 19.844, 3.175},
                       QStringLiteral("CONSERVACAO"), linha);
    detail.addDataText(QStringLiteral("ppDBText3"), {166.423, 0, 17.463, 3.175},
                       QStringLiteral("DESTINO"), linha);
}

// Totals of the whole run. They belong to no group, so they add up across processes and dates,
// unlike the sums of the date footer; pieces, boxes and weight are the same three fields in both.
void criaSumario(Report& r) {
    const FontSpec total = arial(6, true);
    Band& summary = r.summary;
    summary.height = 13.229;
    summary.addLine(QStringLiteral("ppLine8"), {0, 0.529, 185.209, 1.058});
    adicionaTotal(summary, QStringLiteral("ppDBCalc11"), {86.563, 1.588, 7.144, 3.175},
                  QStringLiteral("QUANTIDADE"), nullptr, total, kInteiro);
    adicionaTotal(summary, QStringLiteral("ppDBCalc12"), {95.030, 1.588, 13.758, 3.175},
                  QStringLiteral("VOLUME"), nullptr, total, kInteiro);
    adicionaTotal(summary, QStringLiteral("ppDBCalc13"), {110.111, 1.588, 14.552, 3.175},
                  QStringLiteral("PESO"), nullptr, total, kPeso);
}

void criaRodapePagina(Report& r) {
    const FontSpec assinatura = arial(8, false, true);
    const FontSpec rodape = arial(9);
    Band& band = r.pageFooter;
    band.height = 23.813;
    // The band is empty above this rule, which leaves about 13 mm for a signature. The label under
    // it shares its centre: 56.886 / 2 and 10.054 + 36.777 / 2 both give 28.443 mm.
    band.addLine(QStringLiteral("ppLine2"), {0, 13.229, 56.886, 0.265});
    band.addLabel(QStringLiteral("ppLabel31"), {10.054, 13.229, 36.777, 3.175},
                  QStringLiteral("Inspetor da Rastreabilidade"), assinatura, Alignment::Center);
    band.addLine(QStringLiteral("ppLine3"), {125.413, 13.229, 56.886, 0.265});
    band.addLabel(QStringLiteral("ppLabel33"), {134.144, 13.229, 39.158, 3.175},
                  QStringLiteral("Supervisor da Rastreabilidade"), assinatura, Alignment::Center);
    band.addLine(QStringLiteral("ppLine6"), {0, 19.315, 185.209, 1.058});
    band.addLabel(QStringLiteral("ppLabel21"), {0, 19.844, 43.921, 3.704},
                  QStringLiteral("Zenta - Sistemas Corporativos"), rodape);
    // Right-aligned in a fixed frame that ends at 46.831 + 13.494 = 60.325 mm, just before the
    // user's name at 60.854.
    fixedLabel(band, QStringLiteral("ppNomeUsuario"), {46.831, 19.844, 13.494, 3.704},
               QStringLiteral("Usuario:"), rodape, Alignment::Right);
    DataText& usuario =
        band.addDataText(QStringLiteral("ppDBText10"), {60.854, 19.844, 25.654, 3.598},
                         QStringLiteral("NOME_USUARIO"), rodape);
    // A long name may outgrow its 25.654 mm frame; the next object to the right starts at 131.234,
    // so it has about 70 mm before touching it.
    usuario.autoSize = true;
    band.addLabel(QStringLiteral("ppLabel22"), {131.234, 19.844, 13.229, 3.704},
                  QStringLiteral("Emissão:"), rodape);
    SystemValue& emissao =
        band.addSystemValue(QStringLiteral("ppSystemVariable1"), {144.992, 19.844, 14.288, 3.704},
                            SystemValueKind::PrintDate, rodape);
    emissao.displayFormat = kData;
    emissao.autoSize = true;  // the frame is narrower than a full date at 9 pt
    // The page number grows to the right after its caption, which sits 4 mm left of the
    // original place: right-aligned at the original 1.852 mm frame, a number of two digits
    // and more ran into "Pag.:", and five digits still end inside the column.
    band.addLabel(QStringLiteral("ppLabel23"), {166.392, 19.844, 7.408, 3.704},
                  QStringLiteral("Pag.:"), rodape);
    band.addSystemValue(QStringLiteral("ppSystemVariable2"), {174.6, 19.844, 1.852, 3.704},
                        SystemValueKind::PageNumber, rodape)
        .autoSize = true;
}

// A run that found nothing keeps the header, which says what was asked, and says so.
void criaSemDados(Report& r) {
    // The fixed full-width frame is what puts the sentence in the middle of the page: with
    // automatic sizing the frame would shrink to the text and there would be nothing to centre it
    // in.
    Band& band = r.noData;
    band.height = 12.0;
    band.addLabel(QStringLiteral("ppSemDados"), {0, 4.0, 185.209, 5.0}, mensagemSemProducao(),
                  arial(11, true), Alignment::Center)
        .autoSize = false;
}

}  // namespace

QString mensagemSemProducao() {
    return QStringLiteral("Nenhuma produção atende aos filtros informados.");
}

std::unique_ptr<Report> criaPpRelatorio(const DataSource* pipelineRelatorio,
                                        const DataSource* ppBDEPipeline1) {
    // The Report lives on the heap, so returning the pointer does not move it, and the addresses
    // of its groups given to the sums while it was built stay valid for the caller.
    auto r = std::make_unique<Report>();
    r->name = QStringLiteral("ppRelatorio");
    r->documentName = QStringLiteral("Rastreabilidade Sintese da Desossa");
    r->page = PageSetup{};  // A4 portrait, 12.7 mm margins, one column
    r->dataSource = pipelineRelatorio;
    r->title.visible = false;  // no title band: the first process header opens page 1

    // The order of two calls matters: the process group must come before the date group to enclose
    // it. The other helpers fill bands of their own and do not depend on one another.
    criaCabecalhoPagina(*r);
    criaGrupoProcesso(*r, ppBDEPipeline1);
    criaGrupoDataProducao(*r);
    criaDetalhe(*r);
    criaSumario(*r);
    criaRodapePagina(*r);
    criaSemDados(*r);
    return r;
}

}  // namespace desossa

/*
 * Builds small reports in memory, runs ReportGenerator over them and checks the texts, positions
 * and page counts that come out. SmallReport supplies a report with one group, sums and fixed
 * paper. A test changes that definition first and constructs the generator afterwards, because the
 * constructor already checks the definition and runs the beforePrint hook. Pages are then made as
 * page() or pageCount() asks for them. Expected positions are in millimetres from the corner of
 * the paper, so margins and band offsets are added to the boxes of the definition.
 */
#include "ReportFixture.h"
#include "RowTable.h"
#include "engine/core/ModuleError.h"

#include <gtest/gtest.h>
#include <QDate>
#include <functional>
#include <stdexcept>

using namespace desossa::report;
using desossa::ModuleError;
using desossa::test::pageTexts;
using desossa::test::RowTable;
using desossa::test::textItem;
using desossa::test::textWidth;

namespace {

// Page 100 x 120 mm, margins 10 mm: body from 20 to 100 mm (80 mm), columns 80 mm wide.
constexpr double kBodyTop = 20.0;
// Paper height 120, less the 10 mm bottom margin and the 10 mm page footer of SmallReport.
constexpr double kFooterTop = 100.0;

QList<QVariantList> rows(const QList<std::tuple<QString, QString, int, double>>& values) {
    QList<QVariantList> out;
    for (const auto& [group, name, qty, peso] : values) out.append({group, name, qty, peso});
    return out;
}

// A one-group report with its data. The report keeps the address of table, so the object must stay
// in place and outlive the generators that read it. Rows with the same GRP must stand together,
// since a group breaks when the value changes from one row to the next.
struct SmallReport {
    RowTable table;
    Report report;
    Group* group = nullptr;

    explicit SmallReport(const QList<QVariantList>& data)
        : table({"GRP", "NAME", "QTY", "PESO"}, data) {
        report.name = "small";
        report.dataSource = &table;
        report.page.paperSize = QSizeF(100, 120);
        report.page.margins = QMarginsF(10, 10, 10, 10);
        report.printDateTime = QDateTime(QDate(2024, 2, 1), QTime(9, 30));
        // With the 10 mm margin, this height puts the body at kBodyTop.
        report.pageHeader.height = 10;
        report.pageHeader.addLabel("lblTitle", {0, 0, 30, 5}, "Cabeçalho");
        report.pageHeader.addDataText("txtGroup", {40, 0, 30, 5}, "GRP");
        report.pageFooter.height = 10;
        report.pageFooter.addSystemValue("sysPage", {60, 2, 20, 5}, SystemValueKind::PageNumber, {},
                                         Alignment::Right);
        Group& g = report.addGroup("group", "GRP");
        group = &g;
        g.header.height = 6;
        g.header.addDataText("hdrGroup", {0, 0, 30, 5}, "GRP", {"Arial", 10, true, false});
        g.footer.height = 6;
        // The group passed here sets the scope of the sum, which starts again at each break. The
        // summary's sumAll passes nullptr instead and runs over the whole report.
        g.footer.addSumCalc("sumQty", {30, 0, 20, 5}, "QTY", &g, {}, Alignment::Right, "#,0;-#,0");
        g.footer.addSumCalc("sumPeso", {50, 0, 30, 5}, "PESO", &g, {}, Alignment::Right,
                            "#,0.000;-#,0.000");
        report.detail.height = 5;
        report.detail.addDataText("txtName", {0, 0, 30, 5}, "NAME");
        report.detail.addDataText("txtQty", {30, 0, 20, 5}, "QTY", {}, Alignment::Right,
                                  "#,0;-#,0");
        report.detail.addDataText("txtPeso", {50, 0, 30, 5}, "PESO", {}, Alignment::Right,
                                  "#,0.000;-#,0.000");
        report.summary.height = 6;
        report.summary.addSumCalc("sumAll", {30, 0, 20, 5}, "QTY", nullptr, {}, Alignment::Right,
                                  "#,0;-#,0");
    }
};

// Quantity 1 and PESO 0.5 make the sums easy to predict: 14 rows give 14 and 7,000. Names count
// from first, so with first at 0 the 15th row is item 14.
QList<QVariantList> manyRows(const QString& group, int count, int first = 0) {
    QList<QVariantList> out;
    for (int i = 0; i < count; ++i) out.append({group, QString("item %1").arg(first + i), 1, 0.5});
    return out;
}

}  // namespace

// The texts come in the order page header, group header, rows, group footer, summary, page footer.
// The sums are 1234 - 2 = 1232, once for the group and once for the report, and 1234.5678 + 0.25 =
// 1234.8178, shown as 1.234,818.
TEST(ReportGeneration, TextsAndPositionsOfTheFirstPage) {
    SmallReport s(rows({{"A", "Costela", 1234, 1234.5678}, {"A", "Acém", -2, 0.25}}));
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 1);
    const Page& page = *generator.page(0);
    EXPECT_EQ(page.number, 1);
    EXPECT_EQ(page.size, QSizeF(100, 120));
    EXPECT_EQ(pageTexts(page),
              QStringList({"Cabeçalho", "A", "A", "Costela", "1.234", "1.234,568", "Acém", "-2",
                           "0,250", "1.232", "1.234,818", "1.232", "1"}));
    const PageItem& title = textItem(page, "Cabeçalho");
    EXPECT_FLOAT_EQ(title.x, 10);
    EXPECT_FLOAT_EQ(title.y, 10);
    const PageItem& first = textItem(page, "Costela");
    // The first row starts below the 6 mm group header; the second is one 5 mm row further down.
    EXPECT_FLOAT_EQ(first.y, kBodyTop + 6);
    EXPECT_FLOAT_EQ(textItem(page, "Acém").y, kBodyTop + 11);
    // Right-aligned numbers end at the right edge of their box.
    const PageItem& qty = textItem(page, "1.234");
    // For text, aux is the x where the writing starts, while x and w keep the whole box. Left
    // margin 10, offset 30 and width 20 put the right edge at 60.
    EXPECT_NEAR(qty.aux + textWidth(page, qty), 10 + 30 + 20, 1e-4);
    EXPECT_FLOAT_EQ(qty.x, 40);
    EXPECT_FLOAT_EQ(qty.w, 20);
    // Page number in the footer band at the bottom of the page.
    const PageItem& number = page.items.back();
    EXPECT_EQ(page.text(number), u"1");
    EXPECT_FLOAT_EQ(number.y, kFooterTop + 2);
    // The text's baseline sits one ascent below its box top.
    EXPECT_NEAR(page.baseline(first) - first.y, 0.905 * 10 * 25.4 / 72, 0.01);
}

// Group A sums to 1 + 2 + 3 = 6 and 0,875, group B to 30 and 3,000. A missed reset would show 36
// in B's footer; here 36 comes right after that footer, as the summary.
TEST(ReportGeneration, GroupAndReportSumsResetAtEachBreak) {
    SmallReport s(rows({{"A", "a1", 1, 0.5},
                        {"A", "a2", 2, 0.25},
                        {"A", "a3", 3, 0.125},
                        {"B", "b1", 10, 1},
                        {"B", "b2", 20, 2}}));
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 1);
    const QStringList texts = pageTexts(*generator.page(0));
    // Group A footer, then group B header and rows, footer, summary over both.
    const qsizetype footerA = texts.indexOf("6");
    ASSERT_GE(footerA, 0);
    EXPECT_EQ(texts.mid(footerA, 3), QStringList({"6", "0,875", "B"}));
    const qsizetype footerB = texts.indexOf("30");
    ASSERT_GT(footerB, footerA);
    EXPECT_EQ(texts.mid(footerB, 3), QStringList({"30", "3,000", "36"}));
}

TEST(ReportGeneration, EachGroupOnANewPageWithItsRowInThePageHeader) {
    SmallReport s(rows({{"M", "m1", 1, 1}, {"D", "d1", 2, 2}, {"D", "d2", 3, 3}}));
    s.group->newPage = true;
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 2);
    const Page& first = *generator.page(0);
    const Page& second = *generator.page(1);
    EXPECT_EQ(pageTexts(first),
              QStringList({"Cabeçalho", "M", "M", "m1", "1", "1,000", "1", "1,000", "1"}));
    // The page header's GRP text already shows D: a page header takes the row that opens its page.
    EXPECT_EQ(pageTexts(second).mid(0, 4), QStringList({"Cabeçalho", "D", "D", "d1"}));
    EXPECT_FLOAT_EQ(textItem(second, "d1").y, kBodyTop + 6);
    // The summary covers both groups, on the last page.
    EXPECT_EQ(pageTexts(second).mid(pageTexts(second).size() - 2), QStringList({"6", "2"}));
}

TEST(ReportGeneration, LongGroupRepeatsItsHeaderOnTheNextPage) {
    // Both settings break at the same row, as 6 + 14 x 5 = 76 mm and one more row would need 81.
    // They differ in where the rows start on page 2.
    for (bool reprint : {true, false}) {
        SCOPED_TRACE(reprint ? "reprint" : "no reprint");
        SmallReport s(manyRows("A", 20));
        s.group->reprintHeader = reprint;
        ReportGenerator generator(s.report);
        ASSERT_EQ(generator.pageCount(), 2);
        // 80 mm of body: the header (6) and 14 rows (70) fit; the 15th row does not.
        const Page& first = *generator.page(0);
        EXPECT_NE(first.findText(u"item 13"), nullptr);
        EXPECT_EQ(first.findText(u"item 14"), nullptr);
        const Page& second = *generator.page(1);
        const QStringList texts = pageTexts(second);
        if (reprint) {
            EXPECT_EQ(texts.mid(0, 4), QStringList({"Cabeçalho", "A", "A", "item 14"}));
            EXPECT_FLOAT_EQ(textItem(second, "item 14").y, kBodyTop + 6);
        } else {
            // The one A left comes from the page header's own data text.
            EXPECT_EQ(texts.mid(0, 3), QStringList({"Cabeçalho", "A", "item 14"}));
            EXPECT_FLOAT_EQ(textItem(second, "item 14").y, kBodyTop);
        }
        EXPECT_EQ(texts.last(), "2");
    }
}

TEST(ReportGeneration, FooterOverflowKeepsThePageHeaderOfItsOwnRow) {
    // 14 rows of A fill the page to 76 mm; A's footer (6 mm) goes to page 2, whose header
    // must still show A, not the B that follows.
    QList<QVariantList> data = manyRows("A", 14);
    data.append(manyRows("B", 1));
    SmallReport s(data);
    s.group->newPage = true;
    s.group->reprintHeader = true;
    ReportGenerator generator(s.report);
    // Page 1 holds A's rows, page 2 the repeated header and A's footer with 14 and 7,000, page 3
    // group B. Page 2 would have room for B, but newPage moves it on.
    ASSERT_EQ(generator.pageCount(), 3);
    EXPECT_EQ(pageTexts(*generator.page(1)).mid(0, 5),
              QStringList({"Cabeçalho", "A", "A", "14", "7,000"}));
    EXPECT_EQ(pageTexts(*generator.page(2)).mid(0, 3), QStringList({"Cabeçalho", "B", "B"}));
}

// Without rows and without a no-data band, the page has its size but not even a page header or
// footer. An index past the end gives nullptr.
TEST(ReportGeneration, EmptyReportIsOneBlankPage) {
    SmallReport s({});
    ReportGenerator generator(s.report);
    EXPECT_EQ(generator.pageCount(), 1);
    EXPECT_TRUE(generator.page(0)->items.empty());
    EXPECT_EQ(generator.page(0)->size, QSizeF(100, 120));
    EXPECT_EQ(generator.page(1), nullptr);
}

TEST(ReportGeneration, EmptyReportWithANoDataBandKeepsItsPageHeaderAndFooter) {
    SmallReport s({});
    s.report.noData.height = 8;
    s.report.noData.addLabel("lblNada", {0, 2, 60, 5}, "Nada encontrado");
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 1);
    // The page header (its data text empty: no row), the band, the page footer; no summary.
    EXPECT_EQ(pageTexts(*generator.page(0)), QStringList({"Cabeçalho", "Nada encontrado", "1"}));
    // Rows print as ever, without the band.
    SmallReport comLinhas(rows({{"A", "x", 1, 1.0}}));
    comLinhas.report.noData.addLabel("lblNada", {0, 2, 60, 5}, "Nada encontrado");
    ReportGenerator outro(comLinhas.report);
    EXPECT_FALSE(pageTexts(*outro.page(0)).contains("Nada encontrado"));
}

TEST(ReportGeneration, PagesAreMadeOnDemand) {
    QList<QVariantList> data;
    // Numbers padded to three digits give 50 distinct group values; with newPage each becomes a
    // page.
    for (int g = 0; g < 50; ++g) data.append(manyRows(QString("G%1").arg(g, 3, 10, QChar('0')), 3));
    SmallReport s(data);
    s.group->newPage = true;
    ReportGenerator generator(s.report);
    EXPECT_EQ(generator.generatedPageCount(), 0);
    // Layout starts with this call, not in the constructor, and stops after the page it needs.
    const auto first = generator.page(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(generator.generatedPageCount(), 1);
    EXPECT_FALSE(generator.isFinished());
    // Index 4 is the fifth page, and the pages before it are made on the way.
    EXPECT_EQ(generator.page(4)->number, 5);
    EXPECT_EQ(generator.generatedPageCount(), 5);
    // The total is known once the last row is laid out, so this runs the generation to its end.
    EXPECT_EQ(generator.pageCount(), 50);
    EXPECT_TRUE(generator.isFinished());
    // Pages already handed out stay where they were.
    EXPECT_EQ(generator.page(0), first);
    EXPECT_EQ(generator.page(50), nullptr);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(pageTexts(*generator.page(i)).last(), QString::number(i + 1));
}

TEST(ReportGeneration, BeforePrintRunsOncePerGenerationAndChangesObjects) {
    SmallReport s(rows({{"A", "a", 1, 1}}));
    int calls = 0;
    // The hook gets the report before anything is laid out, so a caption set here reaches page 1.
    // The constructor calls it; later requests for pages or the count do not call it again.
    s.report.beforePrint = [&calls](Report& report) {
        ++calls;
        report.object<Label>(u"lblTitle").caption = QString("Geração %1").arg(calls);
    };
    {
        ReportGenerator generator(s.report);
        EXPECT_EQ(calls, 1);
        generator.pageCount();
        EXPECT_EQ(calls, 1);
        EXPECT_NE(generator.page(0)->findText(u"Geração 1"), nullptr);
    }
    ReportGenerator again(s.report);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(again.page(0)->findText(u"Geração 2"), nullptr);
}

// Names match without regard to case, and the kind must match too: lblTitle asked for as an Image
// gives nullptr. For a missing name findObject returns nullptr, while object throws, so callers of
// object need no null check.
TEST(ReportGeneration, ObjectsAreFoundByNameAndKind) {
    SmallReport s({});
    EXPECT_NE(s.report.find<Label>(u"LBLTITLE"), nullptr);
    EXPECT_EQ(s.report.find<Image>(u"lblTitle"), nullptr);
    EXPECT_NE(s.report.find<SumCalc>(u"sumPeso"), nullptr);
    EXPECT_EQ(s.report.findObject(u"nothing"), nullptr);
    EXPECT_THROW(s.report.object<Label>(u"nothing"), ModuleError);
}

// Each block spoils one thing in a fresh report and expects the constructor itself to throw,
// before a page is asked for. The first also checks that the message names the missing field.
TEST(ReportGeneration, BadDefinitionsAreClearErrors) {
    {
        SmallReport s(rows({{"A", "a", 1, 1}}));
        s.report.detail.addDataText("txtWrong", {0, 0, 10, 5}, "NO_SUCH_FIELD");
        try {
            ReportGenerator generator(s.report);
            FAIL() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_TRUE(e.message().contains("NO_SUCH_FIELD")) << e.message().toStdString();
        }
    }
    {
        SmallReport s(rows({{"A", "a", 1, 1}}));
        s.report.dataSource = nullptr;
        EXPECT_THROW(ReportGenerator generator(s.report), ModuleError);
    }
    {
        SmallReport s(rows({{"A", "a", 1, 1}}));
        // Header and footer need 60 + 60 = 120 mm, but the margins leave 100 of the paper's 120.
        s.report.pageHeader.height = 60;
        s.report.pageFooter.height = 60;
        EXPECT_THROW(ReportGenerator generator(s.report), ModuleError);
    }
}

TEST(ReportGeneration, AutoSizedAndFixedText) {
    SmallReport s(rows({{"A", "a", 1, 1}}));
    s.report.title.height = 10;
    // The box ends at 10 + 50 + 10 = 70 mm on the page. Auto-size gives it the width of the text
    // and holds the right edge, so the longer text grows to the left.
    Label& right = s.report.title.addLabel("lblRight", {50, 0, 10, 5}, "Texto longo à direita", {},
                                           Alignment::Right);
    right.autoSize = true;
    Label& centred =
        s.report.title.addLabel("lblCenter", {0, 0, 40, 5}, "Meio", {}, Alignment::Center);
    centred.autoSize = false;
    Label& cut = s.report.title.addLabel("lblCut", {0, 5, 12, 5}, "Conservação congelada");
    cut.autoSize = false;
    ReportGenerator generator(s.report);
    const Page& page = *generator.page(0);
    const PageItem& r = textItem(page, "Texto longo à direita");
    EXPECT_NEAR(r.x + r.w, 10 + 60, 1e-4);
    EXPECT_NEAR(r.w, textWidth(page, r), 1e-4);
    const PageItem& c = textItem(page, "Meio");
    // Half the text's width past its start must be the middle of the 40 mm box, 10 + 20 = 30.
    EXPECT_NEAR(c.aux + textWidth(page, c) / 2, 10 + 20, 1e-4);
    // The fixed box keeps the whole text and asks the renderers to cut it at its edges.
    const PageItem& cutItem = textItem(page, "Conservação congelada");
    EXPECT_TRUE(cutItem.clipped());
    EXPECT_FLOAT_EQ(cutItem.w, 12);
    EXPECT_GT(textWidth(page, cutItem), 12.0);
    EXPECT_FALSE(c.clipped());
    EXPECT_FALSE(r.clipped());
    // Title prints once, at the top of the body on page 1.
    EXPECT_FLOAT_EQ(r.y, kBodyTop);
    EXPECT_FLOAT_EQ(textItem(page, "A").y, 10);
}

TEST(ReportGeneration, SystemValues) {
    SmallReport s(rows({{"A", "a", 1, 1}}));
    s.report.pageFooter.addSystemValue("sysDate", {0, 2, 20, 5}, SystemValueKind::PrintDate);
    s.report.pageFooter.addSystemValue("sysWhen", {20, 2, 40, 5}, SystemValueKind::PrintDateTime);
    ReportGenerator generator(s.report);
    const Page& page = *generator.page(0);
    EXPECT_NE(page.findText(u"01/02/2024"), nullptr);
    EXPECT_NE(page.findText(u"01/02/2024 09:30:00"), nullptr);
}

TEST(ReportGeneration, LinesShapesAndImages) {
    SmallReport s(rows({{"A", "a", 1, 1}}));
    Band& title = s.report.title;
    title.height = 40;
    title.addLine("line", {0, 1, 80, 0.265});
    title.addShape("shape", {0, 2, 10, 6}, QColor("#EFEFEF"), false);
    // With an invalid colour there is no fill to paint, so this shape must make no item and the
    // count of rectangles stays at one.
    title.addShape("nothing", {0, 2, 10, 6}, QColor(), false);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // 3780 dots per metre is about 96 dpi, so the 200 x 100 picture measures about 52.9 x 26.46
    // mm.
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    // Expected frames are relative to the band. Stretched with its 2:1 shape kept, the picture is
    // 40 x 20, and centring moves it down (40 - 20) / 2 = 10. Unstretched it stays 26.46 high, is
    // cut to 40 wide, and centring moves it down (40 - 26.46) / 2 = 6.77.
    const struct {
        bool stretch, keepAspect, center;
        QRectF expected;
    } images[] = {
        {true, false, true, {40, 0, 40, 40}},
        {true, true, true, {40, 10, 40, 20}},
        {true, true, false, {40, 0, 40, 20}},
        {false, false, false, {40, 0, 40, 26.46}},  // 200 px at 96 dpi is 52.9 mm: cut
        {false, false, true, {40, 6.77, 40, 26.46}},
    };
    int n = 0;
    for (const auto& img : images) {
        Image& image = title.addImage(QString("img%1").arg(n++), {40, 0, 40, 40});
        image.picture = logo;
        image.stretch = img.stretch;
        image.keepAspect = img.keepAspect;
        image.center = img.center;
    }
    // An image without a picture must leave no item, or the pictures would outnumber the table.
    title.addImage("empty", {0, 0, 10, 10});
    ReportGenerator generator(s.report);
    const Page& page = *generator.page(0);
    std::vector<const PageItem*> lines, rects, pictures;
    for (const PageItem& item : page.items) {
        if (item.kind == ItemKind::Line) lines.push_back(&item);
        if (item.kind == ItemKind::Rect) rects.push_back(&item);
        if (item.kind == ItemKind::Image) pictures.push_back(&item);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0]->x, 10);
    // The item's y is the middle of the stroke: 0.75 pt is about 0.265 mm, and half of that is
    // added to the line's top. Its aux holds the thickness in points.
    EXPECT_NEAR(lines[0]->y, kBodyTop + 1 + 0.75 * 25.4 / 72 / 2, 1e-4);
    EXPECT_FLOAT_EQ(lines[0]->w, 80);
    EXPECT_FLOAT_EQ(lines[0]->h, 0);
    EXPECT_FLOAT_EQ(lines[0]->aux, 0.75f);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->fill, QColor("#EFEFEF").rgba());
    EXPECT_FLOAT_EQ(rects[0]->aux, 0);
    ASSERT_EQ(pictures.size(), std::size(images));
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        // From band to page: add the left margin, and the body's top because the title opens the
        // body.
        const QRectF expected = images[i].expected.translated(10, kBodyTop);
        EXPECT_NEAR(pictures[i]->x, expected.x(), 0.01);
        EXPECT_NEAR(pictures[i]->y, expected.y(), 0.01);
        EXPECT_NEAR(pictures[i]->w, expected.width(), 0.01);
        EXPECT_NEAR(pictures[i]->h, expected.height(), 0.01);
    }
    // The cut image keeps only the part inside the frame: 40 mm of 52.9 at 96 dpi.
    const QImage& cut = page.resources->images[pictures[3]->textOffset];
    // 40 mm at 3780 dots per metre is 151.2 pixels. For an image item, textOffset is the index
    // into the page's images.
    EXPECT_NEAR(cut.width(), 151, 1);
}

TEST(ReportGeneration, ColumnsFillLeftToRight) {
    // Two columns of 38 mm with 4 mm between them; 16 rows of 5 mm fill one column.
    SmallReport s(manyRows("A", 20));
    s.report.page.columns = 2;
    s.report.page.columnSpacing = 4;
    // Hidden bands take no height, which leaves the whole 80 mm of a column to the rows.
    s.group->header.visible = false;
    s.group->footer.visible = false;
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 1);
    const Page& page = *generator.page(0);
    EXPECT_FLOAT_EQ(textItem(page, "item 15").x, 10);
    EXPECT_FLOAT_EQ(textItem(page, "item 15").y, kBodyTop + 75);
    // The 17th row opens the second column at the body's top instead of a new page.
    EXPECT_FLOAT_EQ(textItem(page, "item 16").x, 10 + 38 + 4);
    EXPECT_FLOAT_EQ(textItem(page, "item 16").y, kBodyTop);
    // Page header and footer span the page, not a column.
    EXPECT_FLOAT_EQ(textItem(page, "Cabeçalho").x, 10);
}

TEST(ReportGeneration, NestedGroupsBreakingTogetherMakeOnePageBreak) {
    // Outer group per process, inner group per date, both "new page at each break".
    RowTable table({"PROC", "DATE", "NAME"},
                   {{"M", "d1", "m1"}, {"M", "d2", "m2"}, {"D", "d1", "x1"}, {"D", "d1", "x2"}});
    Report report;
    report.dataSource = &table;
    report.page.paperSize = QSizeF(100, 120);
    report.page.margins = QMarginsF(10, 10, 10, 10);
    // Groups are added from the outside in. This one does not ask to repeat its header, so M is
    // absent from page 2.
    Group& process = report.addGroup("process", "PROC");
    process.newPage = true;
    process.header.height = 5;
    process.header.addDataText("proc", {0, 0, 20, 5}, "PROC");
    Group& date = report.addGroup("date", "DATE");
    date.newPage = true;
    date.reprintHeader = true;
    date.header.height = 5;
    date.header.addDataText("date", {0, 0, 20, 5}, "DATE");
    date.footer.height = 5;
    date.footer.addDataText("dateEnd", {0, 0, 20, 5}, "DATE");
    report.detail.height = 5;
    report.detail.addDataText("name", {0, 0, 20, 5}, "NAME");
    ReportGenerator generator(report);
    // Row x1 changes PROC and DATE together, and both groups ask for a new page. The second
    // request must not leave D alone on a page of its own.
    ASSERT_EQ(generator.pageCount(), 3);
    // A footer shows the last row of its own group, not the row that broke it.
    EXPECT_EQ(pageTexts(*generator.page(0)), QStringList({"M", "d1", "m1", "d1"}));
    EXPECT_EQ(pageTexts(*generator.page(1)), QStringList({"d2", "m2", "d2"}));
    EXPECT_EQ(pageTexts(*generator.page(2)), QStringList({"D", "d1", "x1", "x2", "d1"}));
    EXPECT_FLOAT_EQ(textItem(*generator.page(2), "D").y, 10);
    EXPECT_FLOAT_EQ(textItem(*generator.page(1), "d2").y, 10);
}

namespace {

// Rows whose reading fails from a given row on, like a data source losing its connection.
class FailingTable : public RowTable {
public:
    FailingTable(QList<QVariantList> data, int failFrom, std::function<void()> fail)
        : RowTable({"GRP", "NAME", "QTY", "PESO"}, std::move(data)),
          failFrom_(failFrom),
          fail_(std::move(fail)) {}
    // Runs the failure before reading, so rows from failFrom_ on, counted from zero, give no value
    // as long as fail_ throws. Earlier rows read as usual.
    QVariant value(int row, int field) const override {
        if (row >= failFrom_) fail_();
        return RowTable::value(row, field);
    }

private:
    int failFrom_;
    std::function<void()> fail_;
};

}  // namespace

TEST(ReportGeneration, AnErrorStopsTheGenerationForGood) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString sqlState;
    };
    // The repeat keeps the server's SQLSTATE, and reads another exception's text as UTF-8.
    const Case cases[] = {
        {"the database's error", [] { throw ModuleError("conexão perdida", "08006"); }, "08006"},
        {"another exception", [] { throw std::runtime_error("conexão perdida"); }, QString()},
    };
    // Ten groups of two rows make ten pages. Reading fails at row 9, the second row of G4, so
    // page(1) still works and page(8) meets the error.
    QList<QVariantList> data;
    for (int g = 0; g < 10; ++g) data.append(manyRows(QString("G%1").arg(g), 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallReport s({});
        FailingTable failing(data, 9, c.fail);
        s.report.dataSource = &failing;
        s.group->newPage = true;
        ReportGenerator generator(s.report);
        ASSERT_NE(generator.page(1), nullptr);
        // The first throw may be of either type, hence the common base. Asking again gives a
        // ModuleError with the same text in both cases.
        EXPECT_THROW(generator.page(8), std::exception);
        try {
            generator.pageCount();
            FAIL() << "no error";
        } catch (const ModuleError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("conexão perdida"));
            EXPECT_EQ(e.sqlState(), c.sqlState);
        }
        EXPECT_FALSE(generator.isFinished());
    }
}

// Unlike the empty report, this one has a row, so the page gets its header and footer although the
// bands between them are hidden.
TEST(ReportGeneration, RowsWithNothingVisibleStillMakeAPage) {
    SmallReport s(rows({{"A", "a", 1, 1}}));
    s.group->header.visible = false;
    s.group->footer.visible = false;
    s.report.detail.visible = false;
    s.report.summary.visible = false;
    ReportGenerator generator(s.report);
    ASSERT_EQ(generator.pageCount(), 1);
    EXPECT_EQ(pageTexts(*generator.page(0)), QStringList({"Cabeçalho", "A", "1"}));
}

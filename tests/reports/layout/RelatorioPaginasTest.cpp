/*
 * Checks the printed pages of a production report by their content and geometry: each test
 * collects rows, calls gera(), then compares texts, frames, fonts and rules with positions in
 * millimetres. Rows go from ReportRows into two in-memory data sets, the generator turns them into
 * pages one index at a time, and copies of those pages land in a deque that the tests search by
 * text. The fixture owns the whole chain, so rows and filter have to be set before gera(). A
 * repeated gera() keeps the report but replaces generator and pages. A parameterized suite varies
 * the filter and checks the header line that results.
 */
#include "engine/data/MemDataSet.h"
#include "engine/report/FontMetrics.h"
#include "engine/report/ReportGenerator.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioLayout.h"
#include "reports/layout/ReportRows.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace desossa {
namespace {

using report::Alignment;
using report::ItemKind;
using report::Page;
using report::PageItem;
using test::ReportRows;

// Page geometry of the layout, in mm from the page's top left corner.
constexpr double kMargem = 12.7;
// 12.7 + 39.952 = 52.652 mm. A position in the first band of the body is this value plus the
// item's offset inside the band.
constexpr double kCorpo = kMargem + 39.952;           // below the page header
// 297 - 12.7 - 23.813 = 260.487 mm, measured from the page top like the other positions, so it
// holds for a sheet 297 mm high.
constexpr double kRodape = 297.0 - kMargem - 23.813;  // top of the page footer
// Expected positions are written with three decimals; a hundredth of a millimetre absorbs their
// rounding but still shows a misplaced frame.
constexpr double kTol = 0.01;

// Two consecutive days. They print as 05/03/2024 and 06/03/2024, the form in which the tests look
// for them.
const QDate kDia1(2024, 3, 5);
const QDate kDia2(2024, 3, 6);

// Repeated texts stay in the list, which is what lets conta() tell one occurrence from two.
QStringList textos(const Page& page) {
    QStringList all;
    for (const PageItem* item : page.textItems()) all << page.text(*item).toString();
    return all;
}

// One line per item, for failure messages.
std::string descreve(const Page& page) {
    QString out = QStringLiteral("page %1\n").arg(page.number);
    for (const PageItem& item : page.items) {
        // The kind appears as its number. Items of another kind than text get an empty string, so
        // page.text() is asked for text items alone.
        out += QStringLiteral("  %1 %2,%3 %4x%5 \"%6\"\n")
                   .arg(int(item.kind))
                   .arg(item.x, 0, 'f', 3)
                   .arg(item.y, 0, 'f', 3)
                   .arg(item.w, 0, 'f', 3)
                   .arg(item.h, 0, 'f', 3)
                   .arg(item.kind == ItemKind::Text ? page.text(item).toString() : QString());
    }
    return out.toStdString();
}

std::string descreve(const std::deque<Page>& pages) {
    std::string out;
    for (const Page& page : pages) out += descreve(page);
    return out;
}

// Whole texts are compared: "5" does not count "05/03/2024", and "PRODUTO 1" does not count
// "PRODUTO 10". Header and footer are included, so a short number can also match the page number.
int conta(const Page& page, const QString& text) {
    return textos(page).count(text);
}

bool tem(const Page& page, const QString& text) {
    return page.findText(text) != nullptr;
}

// The text item with this text on the line at `y` (in mm from the page top).
const PageItem* naLinha(const Page& page, const QString& text, double y) {
    // The position decides between equal texts, such as a page number 1 and a piece count of 1.
    // The result is null when no item matches both, so callers assert before they use it.
    for (const PageItem* item : page.textItems()) {
        if (page.text(*item) == text && qAbs(item->y - y) < kTol) return item;
    }
    return nullptr;
}

// Holds the rows, the filter and the logo that a test may change, and runs the report over them.
// The callbacks capture this fixture and read its fields when they are called, so a change made
// before gera() is seen.
class RelatorioPaginas : public ::testing::Test {
protected:
    ReportRows linhas;
    FiltroRastreabilidade filtro;
    // Counts calls of the logo callback over all runs of one test; the logo tests expect a single
    // call however many pages or runs there are.
    int chamadasLogo = 0;
    // Null by default, which is the case of a plant without a logo.
    QImage logotipo;

    void SetUp() override {
        // The production and slaughter ranges lie in different months, so a header line shows by
        // its dates which of the two was printed.
        filtro.dataInicio = kDia1;
        filtro.dataFim = kDia2;
        filtro.dataAbateInicio = QDate(2024, 2, 1);
        filtro.dataAbateFim = QDate(2024, 2, 2);
    }

    // Generates every page of a fresh report over the rows made so far.
    const std::deque<Page>& gera() {
        // The report receives the addresses of these two data sets at the first run. Later runs
        // refill the same objects, so the addresses stay valid while the rows change.
        linhas.carrega(relatorio_, entradas_);
        // Report and callbacks are set up at the first run and kept after that. The logo tests
        // depend on it: with a new report for each run they could not show that the image is
        // requested once.
        if (!relatorio) {
            relatorio = criaPpRelatorio(&relatorio_, &entradas_);
            // A fixed print time makes the footer date 15/12/2026 on whatever day the tests run.
            relatorio->printDateTime = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
            instalaBeforePrint(
                *relatorio, [this] { return filtro; },
                [this] {
                    ++chamadasLogo;
                    return logotipo;
                });
        }
        // A new generator numbers its pages from index 0 again. The assignment destroys the
        // previous one after the new one has been built.
        generator_ = std::make_unique<report::ReportGenerator>(*relatorio);
        paginas_.clear();
        // The page count is not known beforehand: indices are requested until page(i) yields
        // nothing. Each page is copied, and index i holds the page whose number is i + 1.
        for (int i = 0; const auto pagina = generator_->page(i); ++i) paginas_.push_back(*pagina);
        // The reference is to the member itself, so the next gera() replaces the pages under
        // anyone still holding it, and PageItem pointers into them become invalid.
        return paginas_;
    }

    std::unique_ptr<report::Report> relatorio;

private:
    MemDataSet relatorio_;
    MemDataSet entradas_;
    // Declared after the report and the data sets, hence destroyed before them.
    std::unique_ptr<report::ReportGenerator> generator_;
    std::deque<Page> paginas_;
};

// A run without production prints one page: the header, which says what was asked, the words
// that nothing matched, and the footer; no entries, no totals.
TEST_F(RelatorioPaginas, EmptyReportIsOnePageThatSaysSo) {
    linhas.entradas(QStringLiteral("TRASEIRO"), 2);  // entries alone print nothing
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 1u);
    // contains() on a string list compares whole texts, so the "1" expected below has to be an
    // item of its own and not a digit inside another text.
    const QStringList t = textos(pages[0]);
    for (const QString& texto :
         {QStringLiteral("Linha de Produção: <Todas>"), QStringLiteral("Destino: <Todos>"),
          mensagemSemProducao(), QStringLiteral("Inspetor da Rastreabilidade"),
          QStringLiteral("Pag.:"), QStringLiteral("1")})
        EXPECT_TRUE(t.contains(texto))
            << texto.toStdString() << " in " << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Entradas")));
    // A4 upright; kRodape is derived from the same height of 297 mm.
    EXPECT_NEAR(pages[0].size.width(), 210.0, kTol);
    EXPECT_NEAR(pages[0].size.height(), 297.0, kTol);
}

TEST_F(RelatorioPaginas, EachProcessBeginsANewPageWithItsTitleAndTheEntries) {
    // Three rows of weight 10 give 30,000 for this process, two of weight 20 give 40,000 for the
    // next, and the summary is 70,000. With one piece and one box per row, both counts add up to 3
    // + 2 = 5.
    linhas.produtos('D', kDia1, 3, 10.0);
    linhas.produtos('M', kDia1, 2, 20.0);
    // Each entry weighs 100 by default: 200 for the two TRASEIRO rows, 300 with the DIANTEIRO row.
    // The rows are numbered from 0, so "TRASEIRO 1" is the second.
    linhas.entradas(QStringLiteral("TRASEIRO"), 2);
    linhas.entradas(QStringLiteral("DIANTEIRO"), 1);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 2u) << descreve(pages);

    const QString desossa = QString::fromUtf16(test::kDesossa);
    const QString miudo = QString::fromUtf16(test::kMiudo);
    EXPECT_TRUE(tem(pages[0], desossa));
    EXPECT_FALSE(tem(pages[0], miudo));
    EXPECT_TRUE(tem(pages[1], miudo));
    EXPECT_FALSE(tem(pages[1], desossa));

    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        // The same entries at the start of each process, with their totals.
        EXPECT_EQ(conta(page, QStringLiteral("Entradas")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("TRASEIRO 1")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("DIANTEIRO 0")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("200,000")), 1);  // TRASEIRO
        EXPECT_EQ(conta(page, QStringLiteral("300,000")), 1);  // all entries
        const PageItem* sif = page.findText(
            QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - Frigorífico Central"));
        // Stops the test here, because the next line dereferences the pointer.
        ASSERT_NE(sif, nullptr);
        EXPECT_NEAR(sif->y, kCorpo + 0.794, kTol);
        const PageItem* entradas = page.findText(QStringLiteral("Entradas"));
        // 5.027 + 3.439 = 8.466 mm below the top of the body, which is 61.118 mm from the page
        // top. The equal position on both pages shows that each process starts at the top of its
        // page.
        EXPECT_NEAR(entradas->y, kCorpo + 5.027 + 3.439, kTol);
    }

    // Date totals per process, the summary over both on the last page only.
    EXPECT_TRUE(tem(pages[0], QStringLiteral("30,000")));
    EXPECT_TRUE(tem(pages[1], QStringLiteral("40,000")));
    EXPECT_FALSE(tem(pages[0], QStringLiteral("70,000")));
    const PageItem* soma = pages[1].findText(QStringLiteral("70,000"));
    ASSERT_NE(soma, nullptr);
    EXPECT_NEAR(soma->x, kMargem + 110.111, kTol);
    EXPECT_NEAR(soma->w, 14.552, kTol);
    EXPECT_EQ(soma->alignment, Alignment::Right);
    // An item stores its font as an index into the fonts of the page's resources, so the lookup
    // has to use the same page as the item.
    EXPECT_EQ(pages[1].resources->fonts[soma->font].pointSize, 6.0);
    EXPECT_TRUE(pages[1].resources->fonts[soma->font].bold);
    EXPECT_EQ(conta(pages[1], QStringLiteral("5")), 2);  // pieces and boxes of both processes
}

TEST_F(RelatorioPaginas, LongProductionDateRepeatsDateAndHeadings) {
    // 100 rows of weight 10 add up to 1.000,000. The exact number of pages is left open; two are
    // enough to check a continuation.
    linhas.produtos('D', kDia1, 100, 10.0);
    linhas.entradas(QStringLiteral("TRASEIRO"), 2);
    const auto& pages = gera();
    ASSERT_GE(pages.size(), 2u);

    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        EXPECT_TRUE(tem(page, QString::fromUtf16(test::kDesossa)));
        EXPECT_EQ(conta(page, QStringLiteral("05/03/2024")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("Desossa/Embalagem:")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("Rastreabilidade")), 1);
        EXPECT_EQ(conta(page, QStringLiteral("Volume (cx)")), 1);
        // The process header (SIF line and entries) is not repeated.
        EXPECT_EQ(conta(page, QStringLiteral("Entradas")), page.number == 1 ? 1 : 0);
    }
    // On a continuation page the date heading sits at the top of the body.
    const PageItem* data = pages[1].findText(QStringLiteral("05/03/2024"));
    EXPECT_NEAR(data->y, kCorpo + 4.498, kTol);
    EXPECT_NEAR(data->x, kMargem + 36.777, kTol);

    // Every row printed once; the date total only after its last row.
    for (int i = 0; i < 100; ++i) {
        // Summed over all pages, a lost row gives 0 and a row repeated after a page break gives 2.
        int vezes = 0;
        for (const Page& page : pages) vezes += conta(page, QStringLiteral("PRODUTO %1").arg(i));
        EXPECT_EQ(vezes, 1) << i;
    }
    // Written as p + 1 < size() to leave out the last page without subtracting from an unsigned
    // size.
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
        EXPECT_FALSE(tem(pages[p], QStringLiteral("1.000,000")));
    }
    EXPECT_EQ(conta(pages.back(), QStringLiteral("1.000,000")), 2);  // date total and summary
    EXPECT_EQ(conta(pages.back(), QStringLiteral("100")), 4);        // pieces and boxes, twice
}

TEST_F(RelatorioPaginas, NewProductionDateBeginsANewPage) {
    // 2 x 10 = 20,000 for the first date and 2 x 5 = 10,000 for the second. The three sums differ,
    // so 30,000 on the last page can be nothing but the summary.
    linhas.produtos('D', kDia1, 2, 10.0);
    linhas.produtos('D', kDia2, 2, 5.0);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(tem(pages[0], QStringLiteral("05/03/2024")));
    EXPECT_FALSE(tem(pages[0], QStringLiteral("06/03/2024")));
    EXPECT_TRUE(tem(pages[0], QStringLiteral("20,000")));  // first date's total
    EXPECT_TRUE(tem(pages[1], QStringLiteral("06/03/2024")));
    EXPECT_FALSE(tem(pages[1], QStringLiteral("05/03/2024")));
    EXPECT_FALSE(tem(pages[1], QStringLiteral("Entradas")));
    // The same offset as the date heading of a continuation page: in both cases the heading opens
    // the body.
    EXPECT_NEAR(pages[1].findText(QStringLiteral("06/03/2024"))->y, kCorpo + 4.498, kTol);
    EXPECT_TRUE(tem(pages[1], QStringLiteral("10,000")));  // second date's total
    EXPECT_TRUE(tem(pages[1], QStringLiteral("30,000")));  // summary
}

TEST_F(RelatorioPaginas, EntriesGroupThatDoesNotFitMovesWholeToTheNextPage) {
    // 40 + 3 entries of weight 100 make the 4.300,000 checked below. The first group has to leave
    // too little room for the second one on page 1, so changing the 40 can empty the test of its
    // meaning.
    linhas.produtos('D', kDia1, 1);
    linhas.entradas(QStringLiteral("TRASEIRO"), 40);
    linhas.entradas(QStringLiteral("DIANTEIRO"), 3);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(tem(pages[0], QStringLiteral("TRASEIRO 39")));
    // Both the group's heading and its first row have to be gone; a heading left alone at the foot
    // of page 1 would fail here.
    EXPECT_FALSE(tem(pages[0], QStringLiteral("DIANTEIRO")));
    EXPECT_FALSE(tem(pages[0], QStringLiteral("DIANTEIRO 0")));
    const PageItem* cabecalho = pages[1].findText(QStringLiteral("DIANTEIRO"));
    ASSERT_NE(cabecalho, nullptr);
    // 0.175 mm below the top of the body, so nothing is printed between the page header and the
    // group that moved.
    EXPECT_NEAR(cabecalho->y, kCorpo + 0.175, kTol);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tem(pages[1], QStringLiteral("DIANTEIRO %1").arg(i)));
    }
    EXPECT_TRUE(tem(pages[1], QStringLiteral("4.300,000")));  // entries summary
    EXPECT_TRUE(tem(pages[1], QStringLiteral("PRODUTO 0")));
}

TEST_F(RelatorioPaginas, DetailColumnsSitWhereTheLayoutPlacesThem) {
    // The values differ from each other, so the text by itself identifies the column. ReportRows
    // builds "1234-1001" from the code and always supplies RESFRIADO.
    ReportRows::Produto p;
    p.dataProducao = kDia1;
    p.codigo = 1001;
    p.descricao = QStringLiteral("PICANHA");
    p.quantidade = 12;
    p.volume = 3;
    p.peso = 1234.5;
    p.op = 4711;
    p.destino = QStringLiteral("EXPORTACAO");
    linhas.produto(p);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];

    // The detail row follows the process header (with an empty entries report) and the
    // date header.
    const PageItem* codigo = page.findText(QStringLiteral("1001"));
    ASSERT_NE(codigo, nullptr);
    // The other columns are measured against the line of the code column, so the heights of the
    // bands above do not enter into this check.
    const double linha = codigo->y;

    struct Coluna {
        QString texto;
        double left;  // in mm from the band
        double top;
        Alignment alignment;
        double pointSize;
    };
    // 1234.5 is expected as 1.234,500, with a point for thousands and a comma before three
    // decimals. The order number sits 0.265 mm lower than its neighbours, which is why each column
    // has its own top.
    const std::vector<Coluna> colunas = {
        {"1001", 0, 0, Alignment::Right, 7},
        {"PICANHA", 11.113, 0, Alignment::Left, 7},
        {"1234-1001", 59.002, 0, Alignment::Center, 6},
        {"12", 86.519, 0, Alignment::Right, 7},
        {"3", 94.986, 0, Alignment::Right, 7},
        {"1.234,500", 109.802, 0, Alignment::Right, 7},
        {"4711", 125.677, 0.265, Alignment::Right, 7},
        {"RESFRIADO", 141.023, 0, Alignment::Left, 7},
        {"EXPORTACAO", 166.423, 0, Alignment::Left, 7},
    };
    for (const Coluna& c : colunas) {
        SCOPED_TRACE(c.texto.toStdString());
        const PageItem* item = page.findText(c.texto);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->x, kMargem + c.left, kTol);
        EXPECT_NEAR(item->y, linha + c.top, kTol);
        EXPECT_EQ(item->alignment, c.alignment);
        EXPECT_EQ(page.resources->fonts[item->font].pointSize, c.pointSize);
        EXPECT_EQ(page.resources->fonts[item->font].family, QStringLiteral("Arial"));
    }

    // Headings above the columns, bold italic 7 pt, on the light grey strip.
    const PageItem* pecas = page.findText(QStringLiteral("Peças"));
    ASSERT_NE(pecas, nullptr);
    EXPECT_NEAR(pecas->x, kMargem + 86.519, kTol);
    // The heading lies 12.964 mm inside its band and the detail row begins at 17.463 mm, which
    // leaves 4.499 mm between the two lines.
    EXPECT_NEAR(linha - pecas->y, 17.463 - 12.964, kTol);
    EXPECT_TRUE(page.resources->fonts[pecas->font].bold);
    EXPECT_TRUE(page.resources->fonts[pecas->font].italic);
    bool faixa = false;
    for (const PageItem& item : page.items) {
        // Going back 12.964 mm from the heading finds the top of its band, and the strip starts
        // 9.525 mm below that, so 3.439 mm above the heading. Rectangles of another width or
        // height on the page are passed over; without a match faixa stays false.
        if (item.kind == ItemKind::Rect && qAbs(item.w - 185.209) < kTol &&
            qAbs(item.y - (pecas->y - 12.964 + 9.525)) < kTol) {
            faixa = item.fill == qRgb(0xEF, 0xEF, 0xEF) && item.aux == 0;
        }
    }
    EXPECT_TRUE(faixa);
}

TEST_F(RelatorioPaginas, PageHeaderAndFooterOnEveryPage) {
    // Two dates give two pages, so header and footer are checked on a first page and on a
    // following one.
    linhas.produtos('D', kDia1, 1);
    linhas.produtos('D', kDia2, 1);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        const PageItem* titulo = page.findText(QString::fromUtf16(test::kDesossa));
        ASSERT_NE(titulo, nullptr);
        EXPECT_NEAR(titulo->x, kMargem + 53.446, kTol);
        EXPECT_NEAR(titulo->y, kMargem + 3.440, kTol);
        EXPECT_EQ(page.resources->fonts[titulo->font].pointSize, 14.0);
        const PageItem* r20 = page.findText(QStringLiteral("R20"));
        ASSERT_NE(r20, nullptr);
        // The right edge is compared, not the left: 12.7 + 175.684 + 7.112 = 195.496 mm.
        EXPECT_NEAR(r20->x + r20->w, kMargem + 175.684 + 7.112, kTol);

        // The row also prints a piece count of 1, so the number is looked up on its footer line at
        // 260.487 + 19.844 = 280.331 mm.
        const PageItem* numero = naLinha(page, QString::number(page.number), kRodape + 19.844);
        ASSERT_NE(numero, nullptr);
        EXPECT_NEAR(numero->x, kMargem + 174.6, kTol);
        EXPECT_NEAR(numero->y, kRodape + 19.844, kTol);
        EXPECT_NEAR(page.findText(QStringLiteral("Pag.:"))->x, kMargem + 166.392, kTol);
        const PageItem* emissao = page.findText(QStringLiteral("15/12/2026"));
        ASSERT_NE(emissao, nullptr);
        EXPECT_NEAR(emissao->x, kMargem + 144.992, kTol);
        EXPECT_TRUE(tem(page, QStringLiteral("Emissão:")));
        EXPECT_TRUE(tem(page, QStringLiteral("ZENTA_APP")));
        EXPECT_TRUE(tem(page, QStringLiteral("Usuario:")));
        EXPECT_TRUE(tem(page, QStringLiteral("Zenta - Sistemas Corporativos")));
        const PageItem* inspetor = page.findText(QStringLiteral("Inspetor da Rastreabilidade"));
        ASSERT_NE(inspetor, nullptr);
        EXPECT_NEAR(inspetor->y, kRodape + 13.229, kTol);
        EXPECT_TRUE(tem(page, QStringLiteral("Supervisor da Rastreabilidade")));

        // The header rule, two signature lines and the footer rule (a 0.75 pt stroke lies
        // just below its frame's top).
        int regras = 0;
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Line) continue;
            // Three heights for four lines, because the two signature lines share the middle one.
            // A stroke of 0.75 pt is about 0.26 mm, hence the allowance of 0.3; the heights lie
            // more than 6 mm apart, so no line is counted twice.
            for (const double top : {kMargem + 39.688, kRodape + 13.229, kRodape + 19.315}) {
                if (item.y >= top - kTol && item.y <= top + 0.3) ++regras;
            }
        }
        EXPECT_EQ(regras, 4);
    }
}

// One header line to check: ajusta changes the fixture's default filter, then esperado has to
// appear at the given height.
struct CasoCabecalho {
    // Becomes part of the test's name, where GoogleTest accepts ASCII letters, digits and
    // underscores and requires unique names.
    const char* nome;
    std::function<void(FiltroRastreabilidade&)> ajusta;
    QString esperado;
    double top;  // in mm from the page header band
};

// GoogleTest finds this overload through the namespace of its argument and prints the name instead
// of the bytes of the struct.
void PrintTo(const CasoCabecalho& caso, std::ostream* os) {
    *os << caso.nome;
}

class LinhasDoCabecalho : public RelatorioPaginas,
                          public ::testing::WithParamInterface<CasoCabecalho> {};

TEST_P(LinhasDoCabecalho, PrintTheFilters) {
    // Has to come before gera(), where the filter callback returns a copy of what filtro holds at
    // that moment.
    GetParam().ajusta(filtro);
    linhas.produtos('D', kDia1, 1);
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 1u);
    const PageItem* item = pages[0].findText(GetParam().esperado);
    ASSERT_NE(item, nullptr) << textos(pages[0]).join(QLatin1Char('|')).toStdString();
    // The page header band starts at the top margin: an offset of 31.221 is expected at 43.921 mm.
    EXPECT_NEAR(item->y, kMargem + GetParam().top, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, LinhasDoCabecalho,
    ::testing::Values(CasoCabecalho{"destinationsWithBlankFirstLine",
                                    [](FiltroRastreabilidade& f) {
                                        // The memo starts with an empty line. The expected "MI,
                                        // EX" has no leading comma, so that line must not become a
                                        // destination.
                                        f.destinos = leDestinos(QStringLiteral("\r\nMI\r\nEX"));
                                        f.lblDestinos.clear();
                                    },
                                    "Destino: MI, EX", 31.221},
                      CasoCabecalho{"slaughterRangeAlone",
                                    [](FiltroRastreabilidade& f) {
                                        // With the production range off, the slaughter range
                                        // stands alone in the line. The three leading spaces
                                        // belong to the expected text.
                                        f.filtrarDataProducao = false;
                                        f.filtrarDataAbate = true;
                                    },
                                    "   Data Abate: 01/02/2024 A 02/02/2024", 23.283},
                      CasoCabecalho{"orderMemoHoldingZero",
                                    [](FiltroRastreabilidade& f) {
                                        // A memo holding 0 has to print as an order number and not
                                        // be taken for an absent filter.
                                        f.ordensProducao = leOrdensProducao(QStringLiteral("0"));
                                        f.lblOrdemProducao.clear();
                                    },
                                    "Ordem Produção: 0", 27.252},
                      CasoCabecalho{"productionLine",
                                    [](FiltroRastreabilidade& f) {
                                        // The counterpart of the empty report, where the same line
                                        // reads <Todas>.
                                        f.linhaProducaoTexto =
                                            QStringLiteral("3 - Desossa Bovinos");
                                    },
                                    "Linha de Produção: 3 - Desossa Bovinos", 19.315},
                      CasoCabecalho{"noPieceType",
                                    [](FiltroRastreabilidade& f) {
                                        // With no piece type chosen the caption still prints, with
                                        // its trailing space and nothing after it.
                                        f.traseiro = f.pontaAgulha = f.dianteiro = false;
                                    },
                                    "Tipo Peça: ", 35.190}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(RelatorioPaginas, PageNumbersOfSeveralDigitsKeepClearOfTheirCaption) {
    // A new production date begins a new page: twelve dates, twelve pages at least.
    for (int d = 0; d < 12; ++d) linhas.produtos('D', kDia1.addDays(d), 1);
    const auto& pages = gera();
    ASSERT_GE(pages.size(), 12u);
    const report::FontMetrics& arial9 = report::FontMetrics::of(report::FontSpec{.pointSize = 9});
    // Looks below the top of the footer, since numbers in the body may read the same as a page
    // number. Null when the footer has no such text.
    const auto noRodape = [](const Page& page, const QString& texto) -> const PageItem* {
        for (const PageItem* item : page.textItems())
            if (item->y > kRodape && page.text(*item) == texto) return item;
        return nullptr;
    };
    // Pages 1, 10 and 12 cover one and two digits. The assertion on twelve pages makes index 11
    // valid.
    for (const size_t indice : {size_t(0), size_t(9), size_t(11)}) {
        const Page& page = pages[indice];
        const QString numero = QString::number(indice + 1);
        SCOPED_TRACE(numero.toStdString());
        const PageItem* rotulo = noRodape(page, QStringLiteral("Pag.:"));
        const PageItem* valor = noRodape(page, numero);
        ASSERT_NE(rotulo, nullptr);
        ASSERT_NE(valor, nullptr);
        // aux serves here as the place in mm where the printed text starts, which can differ from
        // the frame's x. The number has to begin at least 0.5 mm after the end of the caption.
        EXPECT_GE(valor->aux, rotulo->aux + arial9.width(u"Pag.:", 9) + 0.5);
        // Even five digits end inside the column.
        EXPECT_LE(valor->aux + arial9.width(u"99999", 9), 210.0 - kMargem + kTol);
    }
}

TEST_F(RelatorioPaginas, TotalsWiderThanTheirFramesPrintWhole) {
    // A month of a plant: millions of pieces in the 7 mm "Peças" column.
    ReportRows::Produto p;
    p.dataProducao = kDia1;
    p.quantidade = 1143866;
    p.volume = 145880;
    p.peso = 3501113.295;
    // Added twice so that the totals differ from the values in the rows: 2 x 1143866 = 2.287.732
    // pieces. Otherwise the detail rows would disturb the count of exactly two.
    linhas.produto(p);
    linhas.produto(p);
    // Fields not named keep their defaults, so both entries fall under TRASEIRO and the group's
    // total equals that of the summary.
    linhas.entrada({.total = 1200000, .peso = 4000000.0});
    linhas.entrada({.total = 1200000, .peso = 4000000.0});
    const auto& pages = gera();
    ASSERT_EQ(pages.size(), 1u) << descreve(pages);
    const Page& page = pages[0];
    // Date footer and report summary of the production, piece-type footer and summary of the
    // entries: each total appears twice, whole and not cut at its frame.
    for (const QString& texto :
         {QStringLiteral("2.287.732"), QStringLiteral("291.760"), QStringLiteral("7.002.226,590"),
          QStringLiteral("2.400.000"), QStringLiteral("8.000.000,000")}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(conta(page, texto), 2) << descreve(page);
        for (const PageItem* item : page.textItems()) {
            if (page.text(*item) == texto) {
                EXPECT_FALSE(item->clipped());
            }
        }
    }
}

TEST_F(RelatorioPaginas, MissingLogoPrintsWithoutImageAndIsNotAskedForAgain) {
    linhas.produtos('D', kDia1, 1);
    // Three runs of one report: a null image has to be remembered as an answer too, or the
    // callback would be called again.
    for (int vez = 0; vez < 3; ++vez) {
        const auto& pages = gera();
        for (const PageItem& item : pages[0].items) EXPECT_NE(item.kind, ItemKind::Image);
    }
    EXPECT_EQ(chamadasLogo, 1);
}

TEST_F(RelatorioPaginas, LogoFillsItsFrameOnEveryPage) {
    // The image is 200 to 60, the frame about 178 to 60. With its aspect kept, a width of 47.890
    // would give a height of 14.367 instead of 16.140, so the check below can tell the two apart.
    logotipo = QImage(200, 60, QImage::Format_RGB32);
    logotipo.fill(Qt::blue);
    linhas.produtos('D', kDia1, 1);
    linhas.produtos('D', kDia2, 1);
    // Two runs whose pages are dropped: the third one has to print the image still, without a
    // further call of the callback.
    gera();
    gera();
    for (const Page& page : gera()) {
        int imagens = 0;
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Image) continue;
            ++imagens;
            EXPECT_NEAR(item.x, kMargem + 2.117, kTol);
            EXPECT_NEAR(item.y, kMargem + 2.117, kTol);
            EXPECT_NEAR(item.w, 47.890, kTol);  // stretched, aspect not kept
            EXPECT_NEAR(item.h, 16.140, kTol);
        }
        EXPECT_EQ(imagens, 1);
    }
    EXPECT_EQ(chamadasLogo, 1);
}

}  // namespace
}  // namespace desossa

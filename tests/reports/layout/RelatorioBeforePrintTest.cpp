/*
 * Checks how a report's header text is built from a filter, and how the step run before printing
 * puts that text and a logo into the report. The first tests call listaDoMemo and cabecalhoPara
 * directly and compare plain strings, so no report is needed. The BeforePrint tests build a
 * report, run ppRelatorioBeforePrint or the installed hook on it, then read captions and the image
 * back by object name. Several of them run it more than once on one report, because the logo may
 * be requested only once while captions are rewritten on each run.
 */
#include "engine/report/ReportDefinition.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace desossa {
namespace {

using report::Image;
using report::Label;

// Sets only the four dates, all different, so a swapped start and end or a mixed-up range shows in
// the text. The rest stays at the struct's defaults, which tests rely on: production range on,
// slaughter range off and all three piece types ticked.
FiltroRastreabilidade filtroPadrao() {
    FiltroRastreabilidade f;
    f.dataInicio = QDate(2024, 3, 5);
    f.dataFim = QDate(2024, 3, 6);
    f.dataAbateInicio = QDate(2024, 2, 1);
    f.dataAbateFim = QDate(2024, 2, 2);
    return f;
}

// rotulo is the caption expected back when the memo holds no usable line. nome becomes the test's
// suffix, so GoogleTest needs it unique within the suite and free of spaces or punctuation.
struct CasoMemo {
    const char* nome;
    QString memo;
    QString rotulo;
    QString esperado;
};

class ListaDoMemo : public ::testing::TestWithParam<CasoMemo> {};

TEST_P(ListaDoMemo, JoinsNonBlankLinesTrimmed) {
    const CasoMemo& c = GetParam();
    EXPECT_EQ(listaDoMemo(leDestinos(c.memo), c.rotulo), c.esperado);
}

// Lines are trimmed, blank ones dropped and the rest joined with a comma and a space: "  MI \nEX
// \n\n" gives "MI", "EX" and two blanks, hence "MI, EX". A lone carriage return also ends a line.
// "0" counts as an entry, so it must not fall back to the caption.
INSTANTIATE_TEST_SUITE_P(
    Memos, ListaDoMemo,
    ::testing::Values(CasoMemo{"empty", "", "<Todos>", "<Todos>"},
                      CasoMemo{"onlyBlanks", "  \r\n \n\t", "< Todos >", "< Todos >"},
                      CasoMemo{"blankFirstLine", "\r\nMI\r\nEX", "<Todos>", "MI, EX"},
                      CasoMemo{"linesTrimmed", "  MI \nEX  \n\n", "<Todos>", "MI, EX"},
                      CasoMemo{"bareCarriageReturns", "10\r20\r30", "<Todas>", "10, 20, 30"},
                      CasoMemo{"orderZero", "0", "<Todas>", "0"},
                      CasoMemo{"single", " 4711 ", "", "4711"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(CabecalhoPara, DefaultFiltersWriteEveryLine) {
    const CabecalhoRelatorio c = cabecalhoPara(filtroPadrao());
    EXPECT_EQ(c.linhaProducao, QStringLiteral("Linha de Produção: <Todas>"));
    EXPECT_EQ(c.datas, QStringLiteral("Data Produção: 05/03/2024 A 06/03/2024"));
    EXPECT_EQ(c.ordemProducao, QStringLiteral("Ordem Produção: <Todas>"));
    EXPECT_EQ(c.destino, QStringLiteral("Destino: <Todos>"));
    EXPECT_EQ(c.tipoPeca, QStringLiteral("Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro"));
}

struct CasoDatas {
    const char* nome;
    bool producao;
    bool abate;
    QString esperado;
};

class LinhaDeDatas : public ::testing::TestWithParam<CasoDatas> {};

// Both switches are set in each case, so the result doesn't depend on their defaults.
TEST_P(LinhaDeDatas, FollowsTheTwoRangeSwitches) {
    FiltroRastreabilidade f = filtroPadrao();
    f.filtrarDataProducao = GetParam().producao;
    f.filtrarDataAbate = GetParam().abate;
    EXPECT_EQ(cabecalhoPara(f).datas, GetParam().esperado);
}

// The slaughter part carries its own three leading spaces, which act as the separator when both
// ranges are on and remain when it stands alone. With both switches off the line is empty, without
// even a label.
INSTANTIATE_TEST_SUITE_P(
    Ranges, LinhaDeDatas,
    ::testing::Values(
        CasoDatas{"none", false, false, ""},
        CasoDatas{"productionOnly", true, false, "Data Produção: 05/03/2024 A 06/03/2024"},
        CasoDatas{"slaughterOnly", false, true, "   Data Abate: 01/02/2024 A 02/02/2024"},
        CasoDatas{"both", true, true,
                  "Data Produção: 05/03/2024 A 06/03/2024   Data Abate: 01/02/2024 A "
                  "02/02/2024"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoPecas {
    const char* nome;
    bool traseiro, pontaAgulha, dianteiro;
    QString esperado;
};

class LinhaDePecas : public ::testing::TestWithParam<CasoPecas> {};

TEST_P(LinhaDePecas, AppendsTickedTypesInOrder) {
    FiltroRastreabilidade f = filtroPadrao();
    f.traseiro = GetParam().traseiro;
    f.pontaAgulha = GetParam().pontaAgulha;
    f.dianteiro = GetParam().dianteiro;
    EXPECT_EQ(cabecalhoPara(f).tipoPeca, GetParam().esperado);
}

// Each ticked type adds a fixed fragment, slash included, whatever follows it. Rear and front give
// "Tipo Peça: " + " Traseiro / " + " Dianteiro", hence the double spaces, and rear alone keeps its
// trailing slash.
INSTANTIATE_TEST_SUITE_P(
    PieceTypes, LinhaDePecas,
    ::testing::Values(CasoPecas{"none", false, false, false, "Tipo Peça: "},
                      CasoPecas{"rearOnly", true, false, false, "Tipo Peça:  Traseiro / "},
                      CasoPecas{"tipOnly", false, true, false, "Tipo Peça:  Ponta de Agulha / "},
                      CasoPecas{"frontOnly", false, false, true, "Tipo Peça:  Dianteiro"},
                      CasoPecas{"rearAndFront", true, false, true,
                                "Tipo Peça:  Traseiro /  Dianteiro"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(CabecalhoPara, MemosAndTheirEmptyCaptions) {
    FiltroRastreabilidade f = filtroPadrao();
    f.linhaProducaoTexto = QStringLiteral("3 - Desossa Bovinos");
    f.destinos = leDestinos(QStringLiteral("\r\nMI\r\nEX"));
    f.ordensProducao = leOrdensProducao(QStringLiteral("0"));
    f.lblDestinos = QString();  // the form empties it once the memo has text
    f.lblOrdemProducao = QString();
    CabecalhoRelatorio c = cabecalhoPara(f);
    EXPECT_EQ(c.linhaProducao, QStringLiteral("Linha de Produção: 3 - Desossa Bovinos"));
    EXPECT_EQ(c.destino, QStringLiteral("Destino: MI, EX"));
    EXPECT_EQ(c.ordemProducao, QStringLiteral("Ordem Produção: 0"));

    f.destinos = leDestinos(QStringLiteral("  \n "));
    f.ordensProducao.clear();
    f.lblDestinos = f.lblOrdemProducao = QStringLiteral("< Todos >");
    c = cabecalhoPara(f);
    EXPECT_EQ(c.destino, QStringLiteral("Destino: < Todos >"));
    EXPECT_EQ(c.ordemProducao, QStringLiteral("Ordem Produção: < Todos >"));
}

// GoogleTest builds a new fixture for each test, so the report's image state and the call counter
// never carry over between tests.
class BeforePrint : public ::testing::Test {
protected:
    std::unique_ptr<report::Report> relatorio = criaPpRelatorio(nullptr, nullptr);
    int chamadas = 0;

    QString legenda(const char16_t* nome) const { return relatorio->object<Label>(nome).caption; }
    // Returns a reference into the report, so a test can change the image, such as hiding it,
    // before a run.
    Image& logo() const { return relatorio->object<Image>(u"ppImage1"); }
};

TEST_F(BeforePrint, WritesEveryHeaderCaption) {
    FiltroRastreabilidade f = filtroPadrao();
    // Reverses the default switches, so the date caption can only be right if the filter passed in
    // is used.
    f.filtrarDataProducao = false;
    f.filtrarDataAbate = true;
    f.destinos = leDestinos(QStringLiteral("\nMI\nEX"));
    ppRelatorioBeforePrint(f, *relatorio, {});
    EXPECT_EQ(legenda(u"ppLabel20"), QStringLiteral("Linha de Produção: <Todas>"));
    EXPECT_EQ(legenda(u"ppLabel24"), QStringLiteral("   Data Abate: 01/02/2024 A 02/02/2024"));
    EXPECT_EQ(legenda(u"ppLabel16"), QStringLiteral("Ordem Produção: <Todas>"));
    EXPECT_EQ(legenda(u"pplbldestino"), QStringLiteral("Destino: MI, EX"));
    EXPECT_EQ(legenda(u"pplblTipoPeca"),
              QStringLiteral("Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro"));

    // Each generation starts from scratch: nothing of the previous captions is left.
    f.filtrarDataAbate = false;
    f.destinos.clear();
    ppRelatorioBeforePrint(f, *relatorio, {});
    EXPECT_EQ(legenda(u"ppLabel24"), QString());
    EXPECT_EQ(legenda(u"pplbldestino"), QStringLiteral("Destino: <Todos>"));
}

// The second run must reuse the picture already held. After loading, the image's tag is 1, against
// 0 when no load took place.
TEST_F(BeforePrint, LoadsTheLogoOnce) {
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const LogotipoProvider provider = [&] {
        ++chamadas;
        return bitmap;
    };
    ppRelatorioBeforePrint(filtroPadrao(), *relatorio, provider);
    ppRelatorioBeforePrint(filtroPadrao(), *relatorio, provider);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(logo().picture.size(), QSize(40, 20));
    EXPECT_EQ(logo().tag, 1);
}

TEST_F(BeforePrint, FailingLogoLeavesTheImageEmptyAndIsNotTriedAgain) {
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    const LogotipoProvider provider = [&]() -> QImage {
        ++chamadas;
        throw std::runtime_error("no logo");
    };
    // The exception must stay inside this call; if it escaped, the test would fail here.
    ppRelatorioBeforePrint(filtroPadrao(), *relatorio, provider);
    EXPECT_TRUE(logo().picture.isNull());
    // The captions are still written after a failed load.
    EXPECT_EQ(legenda(u"ppLabel20"), QStringLiteral("Linha de Produção: <Todas>"));
    ppRelatorioBeforePrint(filtroPadrao(), *relatorio, provider);
    EXPECT_EQ(chamadas, 1);
}

// A null image counts as an answer. The picture stays null after it, so an empty picture alone
// can't be the sign that the logo has yet to be requested.
TEST_F(BeforePrint, MissingLogoIsNotAskedForAgain) {
    const LogotipoProvider provider = [&] {
        ++chamadas;
        return QImage();
    };
    for (int i = 0; i < 3; ++i) ppRelatorioBeforePrint(filtroPadrao(), *relatorio, provider);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(logo().picture.isNull());
}

// Visibility is checked before the provider is called, so a hidden image costs no load and its tag
// stays 0.
TEST_F(BeforePrint, HiddenImageIsNotLoaded) {
    logo().visible = false;
    ppRelatorioBeforePrint(filtroPadrao(), *relatorio, [&] {
        ++chamadas;
        return QImage(1, 1, QImage::Format_RGB32);
    });
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(logo().tag, 0);
}

TEST_F(BeforePrint, InstalledHookReadsTheFiltersAtEachGeneration) {
    FiltroRastreabilidade atual = filtroPadrao();
    // The hook obtains the filter through a callback on each run instead of keeping a copy. Both
    // lambdas refer to locals or fixture members, and the report outlives atual, so the hook must
    // not run after this test body ends.
    instalaBeforePrint(
        *relatorio, [&] { return atual; },
        [&] {
            ++chamadas;
            return QImage();
        });
    // ASSERT stops the test here, so an unset hook is never called below.
    ASSERT_TRUE(relatorio->beforePrint);
    relatorio->beforePrint(*relatorio);
    EXPECT_EQ(legenda(u"ppLabel20"), QStringLiteral("Linha de Produção: <Todas>"));
    // Changed between two runs of the same hook: the second caption must show the new line, while
    // the logo count stays at one.
    atual.linhaProducaoTexto = QStringLiteral("7 - Miúdos");
    relatorio->beforePrint(*relatorio);
    EXPECT_EQ(legenda(u"ppLabel20"), QStringLiteral("Linha de Produção: 7 - Miúdos"));
    EXPECT_EQ(chamadas, 1);
}

}  // namespace
}  // namespace desossa

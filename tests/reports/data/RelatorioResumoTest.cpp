/*
 * Checks the "Resumo" sheet of the exported workbook against two independent sources: the figures
 * printed on the generated report pages, and sums made here from the rows of the workbook's other
 * two sheets. `cenarioDoMes` fills the database, `dados.executa` fetches the rows, and the same
 * data sets then feed both the report generator and `exporta`. `leImpressos` recovers the printed
 * totals from the pages, `tabela` cuts one table out of the sheet, and `comoImpresso` formats its
 * numbers as the pages do so that the two can be compared. A second test covers a run that returns
 * no rows.
 */
#include "RelatorioDadosTestBase.h"
#include "engine/report/DisplayFormat.h"
#include "engine/report/ReportGenerator.h"
#include "engine/table/ExportReaders.h"
#include "engine/table/ReportExport.h"
#include "engine/table/XlsxWriter.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioPlanilhas.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>
#include <map>

namespace desossa::test {
namespace {

using report::Page;
using report::PageItem;

// Item positions on a page include the left margin, while the offsets in `leImpressos` are
// relative to it; `em` adds it back.
constexpr double kMargem = 12.7;

// Figures as the report prints them: pieces, boxes (none in the entries) and weight.
struct Impresso {
    // The figures are kept as formatted text, so comparing two of them also checks rounding and
    // separators. For the entries `volume` stays empty on both sides of the comparison.
    QString pecas, volume, peso;
    friend bool operator==(const Impresso&, const Impresso&) = default;
};
// GoogleTest uses this to show both values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Impresso& i) {
    return out << i.pecas.toStdString() << " | " << i.volume.toStdString() << " | "
               << i.peso.toStdString();
}

// What the generated pages print as totals: each production date's footer (with the page's
// process title and date), the summary band, and the first "Entradas" sub-report's group
// footers and summary.
struct Impressos {
    // Process title, date and figures, in the order the pages print them, which the main test
    // follows with a running index.
    std::vector<std::tuple<QString, QString, Impresso>> datas;
    Impresso geral;
    std::vector<std::pair<QString, Impresso>> entradas;
    Impresso entradasGeral;
};

// The tolerance has to stay this tight: the piece count of a date footer sits at 86.519 and that
// of the summary band at 86.563, only 0.044 apart and in the same font.
bool em(const PageItem& item, double left) {
    return qAbs(item.x - (kMargem + left)) < 0.001;
}

// Page items carry no field names, so a figure is recognised by font size, style and left offset;
// changing any of these in the report layout means changing the numbers here. The function also
// relies on item order: title and date before their footer, and the piece count before the boxes
// and weight.
Impressos leImpressos(const std::deque<Page>& paginas) {
    Impressos lidos;
    bool entradasLidas = false;
    QString tipoPeca;
    bool grupoAberto = false;
    Impresso entrada;
    for (const Page& pagina : paginas) {
        // Title and date start empty on each page, so a footer takes those printed on its own
        // page. The piece type and the open group are kept outside the loop, because a group of
        // entries may run on to the next page.
        QString processo, data;
        for (const PageItem& item : pagina.items) {
            if (item.kind != report::ItemKind::Text) continue;
            const report::FontSpec& fonte = pagina.resources->fonts[item.font];
            const QString texto = pagina.text(item).toString();
            if (fonte.pointSize == 14.0) processo = texto;
            if (fonte.pointSize == 8.0 && fonte.bold && fonte.italic) {
                if (em(item, 36.777)) data = texto;
                // The sub-report's heading shares font and position with the piece types, so it is
                // excluded by its text.
                if (em(item, 0.265) && texto != u"Entradas") {
                    tipoPeca = texto;
                    grupoAberto = true;
                }
            }
            if (fonte.pointSize == 6.0 && fonte.bold) {
                // The piece count opens a new record and the next two lines complete it through
                // `back()`, which is why it has to be met first.
                if (em(item, 86.519)) lidos.datas.push_back({processo, data, {texto, {}, {}}});
                if (em(item, 94.986)) std::get<2>(lidos.datas.back()).volume = texto;
                if (em(item, 109.802)) std::get<2>(lidos.datas.back()).peso = texto;
                if (em(item, 86.563)) lidos.geral.pecas = texto;
                if (em(item, 95.030)) lidos.geral.volume = texto;
                if (em(item, 110.111)) lidos.geral.peso = texto;
            }
            if (fonte.pointSize == 7.0 && fonte.bold && !entradasLidas) {
                if (em(item, 63.5)) entrada.pecas = texto;
                // Pieces wait in `entrada` until the weight arrives, and the weight is what closes
                // a footer.
                if (!em(item, 82.286)) continue;
                entrada.peso = texto;
                // A footer with no piece type since the last one is the sub-report's summary.
                if (grupoAberto) {
                    lidos.entradas.push_back({tipoPeca, entrada});
                } else {
                    lidos.entradasGeral = entrada;
                    // From here on, the totals of later sub-reports are ignored.
                    entradasLidas = true;
                }
                // Without this reset the summary would be taken for one more footer of the last
                // piece type.
                grupoAberto = false;
            }
        }
    }
    return lidos;
}

// One table of the "Resumo" sheet as read back: heading, rows, total.
struct Tabela {
    // Zero-based index of the title row, or -1 when the title was not found.
    int linhaTitulo = -1;
    QJsonArray cabecalho;
    QList<QJsonArray> linhas;
    QJsonArray total;
    // With the title at index 10 the heading is at 11 and the data starts at 12, which is row 13
    // of the sheet, 10 + 3. Three data rows then end at row 15, 10 + 2 + 3.
    int primeira() const { return linhaTitulo + 3; }  // 1-based, as ranges name rows
    int ultima() const { return linhaTitulo + 2 + int(linhas.size()); }
};

// A cell reads back as an array with the value at 0, the number format at 2 and the bold flag at
// 3.
QJsonValue valor(const QJsonArray& linha, int coluna) {
    return linha[coluna].toArray()[0];
}
bool negrito(const QJsonArray& linha, int coluna) {
    return linha[coluna].toArray()[3].toBool();
}
QString formato(const QJsonArray& linha, int coluna) {
    return linha[coluna].toArray()[2].toString();
}

// Finds the title in the first column, takes the next row as the heading and collects rows until
// one is bold in its first cell, which is the total. A missing title is reported as a failure but
// does not stop the test; the caller gets an empty table.
Tabela tabela(const QJsonArray& celulas, const QString& titulo) {
    Tabela t;
    for (int r = 0; r < celulas.size() && t.linhaTitulo < 0; ++r) {
        if (valor(celulas[r].toArray(), 0).toString() == titulo) t.linhaTitulo = r;
    }
    if (t.linhaTitulo < 0) {
        ADD_FAILURE() << "no table " << titulo.toStdString();
        return t;
    }
    t.cabecalho = celulas[t.linhaTitulo + 1].toArray();
    for (int r = t.linhaTitulo + 2; r < celulas.size(); ++r) {
        const QJsonArray linha = celulas[r].toArray();
        if (negrito(linha, 0)) {
            t.total = linha;
            break;
        }
        t.linhas << linha;
    }
    return t;
}

QStringList textosDaColuna0(const QJsonArray& celulas) {
    QStringList textos;
    for (const QJsonValue& linha : celulas) textos << valor(linha.toArray(), 0).toString();
    return textos;
}

class Resumo : public RelatorioDadosTest {
protected:
    // Must stay declared before the two formats, since members are initialised in declaration
    // order and both are built from it.
    const QLocale local = report::Report::defaultLocale();
    const report::DisplayFormat inteiro{QStringLiteral("#,0;-#,0"), local};
    const report::DisplayFormat peso{QStringLiteral("#,0.000;-#,0.000"), local};

    // Pieces, boxes and weight of a row of the sheet, as the report would print them.
    Impresso comoImpresso(const QJsonArray& linha, int pecas, int volume, int quilos) const {
        // The arguments are column indexes. A negative `volume` means the table has no boxes
        // column and leaves that text empty, as `leImpressos` does for the entries.
        return {inteiro.format(valor(linha, pecas).toDouble()),
                volume < 0 ? QString() : inteiro.format(valor(linha, volume).toDouble()),
                peso.format(valor(linha, quilos).toDouble())};
    }

    // Two lines (deboning and offal), three production dates, three destinations ("MI" for
    // none), and entries of two piece types plus an unquartered lot.
    void cenarioDoMes() {
        const int desossa = cenario.linha();
        const int miudos = cenario.linha(
            {.tipoProcesso = QStringLiteral("M"), .descricao = QStringLiteral("Miudos")});
        const int picanha = cenario.produto({.descricao = QStringLiteral("Picanha")});
        const int acem = cenario.produto({.descricao = QStringLiteral("Acem"), .grupo = 3});
        const int figado = cenario.produto({.descricao = QStringLiteral("Figado"), .grupo = 4});
        const int exportacao = cenario.destino(QStringLiteral("EX"), QStringLiteral("Exportacao"));
        const int china = cenario.destino(QStringLiteral("CH"), QStringLiteral("China"));
        const int traseiro = cenario.ordem(desossa, 1);
        const int dianteiro = cenario.ordem(desossa, 3);
        const int miudo = cenario.ordem(miudos, 4);
        const auto item = [&](int ordem, int produto, std::optional<int> venda) {
            return cenario.item(
                {.ordem = ordem, .produto = produto, .ordemVenda = venda, .rastreabilidade = {}});
        };
        const int picanhaEx = item(traseiro, picanha, cenario.ordemVenda(exportacao));
        const int picanhaMi = item(traseiro, picanha, {});
        const int acemCh = item(dianteiro, acem, cenario.ordemVenda(china));
        const int acemMi = item(dianteiro, acem, cenario.ordemVenda({}));
        const int figadoEx = item(miudo, figado, cenario.ordemVenda(exportacao));
        // On the second day deboning gets 11 + 4 + 3 + 7 = 25 pieces and 126.375 + 60.5 + 33.125 +
        // 209.75 = 429.75 of weight.
        for (int dia = 0; dia < 3; ++dia) {
            const QDate data = ReportScenario::kDia.addDays(dia);
            const auto lote = [&](int i, double quantidade, double quilos) {
                cenario.lote(
                    {.item = i, .producao = data, .quantidade = quantidade, .peso = quilos});
            };
            lote(picanhaEx, 10 + dia, 125.375 + dia);
            lote(picanhaEx, 4, 60.5);
            lote(picanhaMi, 3, 33.125);
            // Acem goes to China on the first and third days and has a sale order without a
            // destination on the second, so MI collects weight from two products.
            lote(dia == 1 ? acemMi : acemCh, 7, 210.75 - dia);
            // Offal is produced on two of the three days, so the report has 3 + 2 = 5 date
            // footers.
            if (dia < 2) lote(figadoEx, 20, 15.0625 * (dia + 1));
        }
        // Entries: quarters of the two deboning orders, weighed, and an unquartered lot.
        const int carcaca = cenario.registroAbate(ReportScenario::kDia.addDays(-1), exportacao);
        // The hindquarter order gets two weighings, 90.125 + 91.125 = 181.25, and the forequarter
        // order three, which add 92.125 and make 273.375.
        for (const auto& [ordem, doLote, pesagens] :
             {std::tuple{traseiro, picanhaEx, 2}, std::tuple{dianteiro, acemCh, 3}}) {
            const int producao = cenario.ordemProducao(ordem);
            const int quartos = cenario.lote({.item = doLote, .especie = QStringLiteral("QRT")});
            cenario.quarteio(quartos);
            for (int p = 0; p < pesagens; ++p) {
                cenario.pesagem({.lote = quartos,
                                 .ordemProducao = producao,
                                 .produto = picanha,
                                 .registro = carcaca,
                                 .peso = 90.125 + p});
            }
            // This lot skips the `quarteio` call and its weighing names no carcass record. It
            // forms the third group of the entries, beside the two quartered ones.
            if (ordem == traseiro) {
                const int semQuarteio =
                    cenario.lote({.item = doLote, .especie = QStringLiteral("QRT")});
                cenario.pesagem({.lote = semQuarteio,
                                 .ordemProducao = producao,
                                 .produto = acem,
                                 .peso = 45.5});
            }
        }
    }

    // Needs a run of `executa` first. The filter passed on is the one that run used, not the
    // fixture's `filtro`, so the header describes the rows actually fetched.
    QString exporta(const QString& nome) {
        const QString caminho = pasta.filePath(nome);
        table::exportXlsx(planilhasDoRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas,
                                               dados.filtroDaExecucao()),
                          caminho);
        return caminho;
    }

    // Removed with its files when the fixture is destroyed, and the fixture is new for each test.
    QTemporaryDir pasta;
};

TEST_F(Resumo, EveryFigureIsTheReportsOwnAndTheSumOfTheRows) {
    cenarioDoMes();
    filtro.dataFim = ReportScenario::kDia.addDays(2);
    filtro.traseiro = filtro.pontaAgulha = filtro.dianteiro = false;  // offal too
    dados.executa(filtro);
    ASSERT_GT(dados.cds_Relatorio.rowCount(), 0);

    auto relatorio = criaRelatorio(dados, [] { return QImage(); });
    report::ReportGenerator paginas(*relatorio);
    paginas.generateAll();
    std::deque<Page> geradas;
    // The loop ends at the first index that yields no page, and the pages are copied so that they
    // can be read together.
    for (int i = 0; const auto pagina = paginas.page(i); ++i) geradas.push_back(*pagina);
    const Impressos impressos = leImpressos(geradas);
    ASSERT_EQ(impressos.datas.size(), 5u);  // three deboning dates, two offal ones
    ASSERT_EQ(impressos.entradas.size(), 3u);

    const QString caminho = exporta(QStringLiteral("mes.xlsx"));
    const QJsonArray livro = readWorkbook(caminho);
    ASSERT_EQ(livro.size(), 3);
    EXPECT_EQ(livro[0].toObject()["name"].toString(), QStringLiteral("Resumo"));
    const QJsonArray resumo = livro[0].toObject()["rows"].toArray();
    const QJsonArray producao = livro[1].toObject()["rows"].toArray();
    const QJsonArray entradas = livro[2].toObject()["rows"].toArray();

    // The filters as the header writes them, then when it was made.
    const CabecalhoRelatorio cabecalho = cabecalhoPara(dados.filtroDaExecucao());
    const QStringList linhas = textosDaColuna0(resumo);
    // Rows 1 to 5 repeat the filter texts. Row 6 holds the time of issue, which changes from run
    // to run and is therefore matched by pattern.
    EXPECT_EQ(linhas.mid(1, 5),
              (QStringList{cabecalho.linhaProducao, cabecalho.datas, cabecalho.ordemProducao,
                           cabecalho.destino, cabecalho.tipoPeca}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                    .match(linhas.value(6))
                    .hasMatch())
        << linhas.value(6).toStdString();

    // The sums of the "Produção" rows, per process and date, destination and product.
    struct Soma {
        double pecas = 0, volume = 0, peso = 0;
    };
    Soma todas;
    std::map<std::pair<QString, QString>, Soma> porData;
    std::map<QString, Soma> porDestino, porProduto, porProcesso;
    // Row 0 is the heading.
    for (qsizetype r = 1; r < producao.size(); ++r) {
        const QJsonArray linha = producao[r].toArray();
        const Soma s{valor(linha, 5).toDouble(), valor(linha, 6).toDouble(),
                     valor(linha, 7).toDouble()};
        // Builds the same label the summary uses for a product, since it serves as the lookup key
        // later. Going through a double prints a whole code without decimals, such as 42.
        const QString produto = QStringLiteral("%1 - %2")
                                    .arg(valor(linha, 2).toDouble())
                                    .arg(valor(linha, 3).toString());
        // Each row is added to five sums in one pass. Indexing a map with a new key creates a sum
        // starting at zero.
        for (Soma* soma :
             {&todas, &porData[{valor(linha, 0).toString(), valor(linha, 1).toString()}],
              &porDestino[valor(linha, 10).toString()], &porProduto[produto],
              &porProcesso[valor(linha, 0).toString()]}) {
            soma->pecas += s.pecas;
            soma->volume += s.volume;
            soma->peso += s.peso;
        }
    }
    // Expects pieces, boxes and weight in columns 1 to 3. It compares unrounded values, which the
    // comparison with the printed text cannot do, and the tolerance allows for additions made in
    // another order.
    const auto igualASoma = [](const QJsonArray& linha, const Soma& s) {
        EXPECT_NEAR(valor(linha, 1).toDouble(), s.pecas, 1e-6);
        EXPECT_NEAR(valor(linha, 2).toDouble(), s.volume, 1e-6);
        EXPECT_NEAR(valor(linha, 3).toDouble(), s.peso, 1e-6);
    };

    // The period: one row per process, the total as the last page prints it.
    const Tabela periodo = tabela(resumo, QStringLiteral("Totais do período"));
    ASSERT_EQ(periodo.linhas.size(), 2);
    EXPECT_EQ(comoImpresso(periodo.total, 1, 2, 3), impressos.geral);
    igualASoma(periodo.total, todas);
    for (const QJsonArray& linha : periodo.linhas)
        igualASoma(linha, porProcesso[valor(linha, 0).toString()]);
    // The sheet needs spreadsheet format codes, so the report's #,0.000 appears here as #,##0.000.
    EXPECT_EQ(formato(periodo.total, 3), QStringLiteral("#,##0.000;-#,##0.000"));
    EXPECT_EQ(formato(periodo.total, 1), QStringLiteral("#,##0;-#,##0"));

    // Per date, one table per process: each row the date's footer on the pages.
    const QJsonArray graficos = readCharts(caminho);
    // One chart of weight by date for each of the two processes, one for the destinations and one
    // for the entries.
    ASSERT_EQ(graficos.size(), 4);
    const auto grafico = [&](const QString& titulo) {
        for (const QJsonValue& g : graficos) {
            if (g.toObject()["title"].toString() == titulo)
                return g.toObject()["series"].toArray()[0].toObject();
        }
        // The empty object returned after this makes the range comparisons fail instead of
        // breaking off the test.
        ADD_FAILURE() << "no chart " << titulo.toStdString();
        return QJsonObject();
    };
    // For a title at index 10 with three rows, column D gives Resumo!$D$13:$D$15.
    const auto faixa = [](const Tabela& t, char coluna) {
        return QStringLiteral("Resumo!$%1$%2:$%1$%3").arg(coluna).arg(t.primeira()).arg(t.ultima());
    };
    // Runs on across both processes, because the pages print all deboning dates before the offal
    // ones. The check after the loop makes sure no printed footer is left without a row.
    size_t impressa = 0;
    for (const auto& [processo, curto] :
         {std::pair{QString::fromUtf16(u"Rastreabilidade - Síntese de Desossa (Produção)"),
                    QStringLiteral("Desossa")},
          std::pair{QString::fromUtf16(u"Rastreabilidade - Síntese de Miúdo (Produção)"),
                    QString::fromUtf16(u"Miúdo")}}) {
        SCOPED_TRACE(processo.toStdString());
        const Tabela datas = tabela(resumo, QStringLiteral("Por data de produção - ") + processo);
        for (const QJsonArray& linha : datas.linhas) {
            ASSERT_LT(impressa, impressos.datas.size());
            const auto& [processoImpresso, dataImpressa, figuras] = impressos.datas[impressa++];
            EXPECT_EQ(processoImpresso, processo);
            // The date reads back as ISO text, possibly with a time behind it; the first ten
            // characters, such as 2024-02-01, are the date.
            const QDate data = QDate::fromString(valor(linha, 0).toString().left(10), Qt::ISODate);
            EXPECT_EQ(data.toString(QStringLiteral("dd/MM/yyyy")), dataImpressa);
            EXPECT_EQ(formato(linha, 0), QStringLiteral("dd/mm/yyyy"));
            // The chart's label of the date, in the hidden column after the blank one.
            EXPECT_EQ(valor(linha, 6).toString(), dataImpressa);
            EXPECT_EQ(comoImpresso(linha, 1, 2, 3), figuras);
            igualASoma(linha, porData[{processo, valor(linha, 0).toString()}]);
        }
        igualASoma(datas.total, porProcesso[processo]);
        const QJsonObject serie = grafico(QStringLiteral("Peso por data de produção - ") + curto);
        // G is column index 6, the label text checked above, and D is index 3, the weight.
        EXPECT_EQ(serie["categories"].toString(), faixa(datas, 'G'));
        EXPECT_EQ(serie["values"].toString(), faixa(datas, 'D'));
    }
    EXPECT_EQ(impressa, impressos.datas.size());

    // Per destination and per product: the sums of their rows, largest first, with the share.
    for (const auto& [titulo, somas] : {std::pair{QStringLiteral("Por destino"), &porDestino},
                                        std::pair{QStringLiteral("Por produto"), &porProduto}}) {
        SCOPED_TRACE(titulo.toStdString());
        const Tabela t = tabela(resumo, titulo);
        ASSERT_EQ(size_t(t.linhas.size()), somas->size());
        // The start value is larger than any weight here, so the first row passes the descending
        // check. Equal weights may follow one another.
        double anterior = 1e300, participacoes = 0;
        for (const QJsonArray& linha : t.linhas) {
            igualASoma(linha, (*somas)[valor(linha, 0).toString()]);
            EXPECT_LE(valor(linha, 3).toDouble(), anterior);
            anterior = valor(linha, 3).toDouble();
            // At this point `anterior` already holds the weight of the current row, so this is its
            // share of the whole.
            EXPECT_NEAR(valor(linha, 4).toDouble(), anterior / todas.peso, 1e-12);
            EXPECT_EQ(formato(linha, 4), QStringLiteral("0.0%"));
            participacoes += valor(linha, 4).toDouble();
        }
        EXPECT_NEAR(participacoes, 1.0, 1e-9);
        EXPECT_EQ(comoImpresso(t.total, 1, 2, 3), impressos.geral);
    }
    const Tabela destinos = tabela(resumo, QStringLiteral("Por destino"));
    // MI, Exportacao and China.
    EXPECT_EQ(destinos.linhas.size(), 3);
    const QJsonObject pizza = grafico(QStringLiteral("Participação no peso por destino"));
    EXPECT_EQ(pizza["categories"].toString(), faixa(destinos, 'A'));
    EXPECT_EQ(pizza["values"].toString(), faixa(destinos, 'D'));

    // The entries per piece type: the sub-report's group footers, its summary, and the sums of
    // the "Entradas" rows.
    const Tabela porTipo = tabela(resumo, QStringLiteral("Entradas por tipo de peça"));
    ASSERT_EQ(porTipo.linhas.size(), 3);
    std::map<QString, Soma> somaDoTipo;
    for (qsizetype r = 1; r < entradas.size(); ++r) {
        const QJsonArray linha = entradas[r].toArray();
        Soma& s = somaDoTipo[valor(linha, 0).toString()];
        s.pecas += valor(linha, 2).toDouble();
        s.peso += valor(linha, 3).toDouble();
    }
    // Rows are matched by position, so the sheet must list the piece types in the order the
    // sub-report prints them.
    for (qsizetype i = 0; i < porTipo.linhas.size(); ++i) {
        const QJsonArray& linha = porTipo.linhas[i];
        EXPECT_EQ(valor(linha, 0).toString(), impressos.entradas[size_t(i)].first);
        // This table has no boxes, hence the -1, and its weight is in column 2, which the chart
        // range below calls C.
        EXPECT_EQ(comoImpresso(linha, 1, -1, 2), impressos.entradas[size_t(i)].second);
        EXPECT_NEAR(valor(linha, 1).toDouble(), somaDoTipo[valor(linha, 0).toString()].pecas, 1e-6);
        EXPECT_NEAR(valor(linha, 2).toDouble(), somaDoTipo[valor(linha, 0).toString()].peso, 1e-6);
    }
    EXPECT_EQ(comoImpresso(porTipo.total, 1, -1, 2), impressos.entradasGeral);
    const QJsonObject pesoEntradas = grafico(QStringLiteral("Peso das entradas por tipo de peça"));
    EXPECT_EQ(pesoEntradas["categories"].toString(), faixa(porTipo, 'A'));
    EXPECT_EQ(pesoEntradas["values"].toString(), faixa(porTipo, 'C'));

    // The yield per production date and for the period: the weight produced that day over the
    // entries of its orders, each order's entries shared by the weight it produced each day.
    const Tabela rendimento = tabela(resumo, QStringLiteral("Rendimento"));
    // Dates are not split by process here, so the offal dates fall into the same three rows. Both
    // deboning orders produce on all three days, so no row divides by zero entries.
    ASSERT_EQ(rendimento.linhas.size(), 3);  // the three deboning and offal dates
    double produzido = 0, atribuido = 0;
    for (const QJsonArray& linha : rendimento.linhas) {
        produzido += valor(linha, 1).toDouble();
        atribuido += valor(linha, 2).toDouble();
        EXPECT_NEAR(valor(linha, 3).toDouble(),
                    valor(linha, 1).toDouble() / valor(linha, 2).toDouble(), 1e-12);
    }
    EXPECT_NEAR(produzido, todas.peso, 1e-6);
    double entrado = 0;
    for (qsizetype r = 1; r < entradas.size(); ++r)
        entrado += valor(entradas[r].toArray(), 3).toDouble();
    // Sharing must neither lose nor double any weight. An order with entries of 200 that produced
    // 300 one day and 100 the next counts 150 and 50, which add up to 200 again.
    EXPECT_NEAR(atribuido, entrado, 1e-6);
    EXPECT_NEAR(valor(rendimento.total, 1).toDouble(), todas.peso, 1e-6);
    EXPECT_NEAR(valor(rendimento.total, 2).toDouble(), entrado, 1e-6);
    // The period's yield is total weight over total entries, not the average of the daily yields.
    EXPECT_NEAR(valor(rendimento.total, 3).toDouble(), todas.peso / entrado, 1e-12);
    EXPECT_EQ(formato(rendimento.total, 3), QStringLiteral("0.0%"));

    // The CSV of the same tables stays the production rows.
    const QString csv = pasta.filePath(QStringLiteral("mes.csv"));
    table::exportReport(table::ExportFormat::Csv, paginas,
                        planilhasDoRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas,
                                             dados.filtroDaExecucao()),
                        csv);
    // The first three bytes are the UTF-8 byte order mark, which would otherwise stick to the
    // first heading. The row count includes the heading on both sides.
    const QList<QStringList> linhasCsv = parseCsv(QString::fromUtf8(exportedBytes(csv).mid(3)));
    EXPECT_EQ(linhasCsv.size(), producao.size());
    EXPECT_EQ(linhasCsv.value(0).value(0), QStringLiteral("Processo"));
}

TEST_F(Resumo, NoRowsSaysSoAndDrawsNoChart) {
    cenarioDoMes();
    // The last lot is on the third day, so this range misses data that does exist.
    filtro.dataInicio = filtro.dataFim = ReportScenario::kDia.addDays(10);
    dados.executa(filtro);
    ASSERT_EQ(dados.cds_Relatorio.rowCount(), 0);

    const QString caminho = exporta(QStringLiteral("vazio.xlsx"));
    const QJsonArray livro = readWorkbook(caminho);
    // The workbook keeps its three sheets even when there is nothing to list, and the summary
    // still shows the filters beside the two messages.
    ASSERT_EQ(livro.size(), 3);
    const QStringList linhas = textosDaColuna0(livro[0].toObject()["rows"].toArray());
    EXPECT_TRUE(linhas.contains(QStringLiteral("Não há linhas de produção para estes filtros.")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Não há entradas para estes filtros.")));
    EXPECT_TRUE(linhas.contains(cabecalhoPara(dados.filtroDaExecucao()).datas));
    EXPECT_FALSE(linhas.contains(QStringLiteral("Totais do período")));
    EXPECT_TRUE(readCharts(caminho).isEmpty());
    EXPECT_EQ(livro[1].toObject()["rows"].toArray().size(), 1);  // the heading alone
}

}  // namespace
}  // namespace desossa::test

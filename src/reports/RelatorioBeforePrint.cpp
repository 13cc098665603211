/*
 * Fills the variable parts of the report's page header before each generation: the logo and five
 * captions. cabecalhoPara turns a filter into text without touching a report,
 * ppRelatorioBeforePrint puts that text into the labels, and instalaBeforePrint attaches this step
 * to the report's hook. criaRelatorio joins it to the data layer, whose filter is fetched again
 * each time, so a new run changes the header without a new hook.
 */
#include "reports/RelatorioBeforePrint.h"

#include "engine/report/ReportDefinition.h"

#include "data/ModuleFormat.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioLayout.h"
#include "reports/TextoMemo.h"

#include <QStringList>
#include <utility>

namespace desossa {

using namespace report;

namespace {

QString data(const QDate& date) {
    return formatShortDate(date);
}

// The logo is read once per report: the tag stays 1 after the first attempt, so a missing
// logo is not asked for again.
void carregaLogotipo(Image& imagem, const LogotipoProvider& logotipo) {
    // A hidden image returns before the tag is set, so it can still load its logo if it is made
    // visible later.
    if (!imagem.visible || imagem.tag != 0) return;
    imagem.tag = 1;
    if (!logotipo) return;
    try {
        imagem.picture = logotipo();
    } catch (...) {
        // A logo that cannot be read must not stop the report: it prints without one.
        imagem.picture = QImage();
    }
}

}  // namespace

QString listaDoMemo(const QStringList& linhas, const QString& vazio) {
    return linhas.isEmpty() ? vazio : linhas.join(QStringLiteral(", "));
}

CabecalhoRelatorio cabecalhoPara(const FiltroRastreabilidade& filtro) {
    CabecalhoRelatorio c;
    c.linhaProducao = QStringLiteral("Linha de Produção: ") + filtro.linhaProducaoTexto;

    if (filtro.filtrarDataProducao) {
        c.datas = QStringLiteral("Data Produção: ") + data(filtro.dataInicio) +
                  QStringLiteral(" A ") + data(filtro.dataFim);
    }
    // Appends to what the production filter wrote, so it must come second. Either part can stand
    // alone, and with both filters off the caption is empty.
    if (filtro.filtrarDataAbate) {
        c.datas = apara(c.datas) + QStringLiteral("   Data Abate: ") +
                  data(filtro.dataAbateInicio) + QStringLiteral(" A ") + data(filtro.dataAbateFim);
    }

    // With no destination chosen, the filter's lblDestinos text is shown in place of the list; the
    // orders below do the same with lblOrdemProducao.
    c.destino = QStringLiteral("Destino: ") + listaDoMemo(filtro.destinos, filtro.lblDestinos);
    QStringList ordens;
    for (const OrdemDigitada& ordem : filtro.ordensProducao) ordens << ordem.texto;
    c.ordemProducao =
        QStringLiteral("Ordem Produção: ") + listaDoMemo(ordens, filtro.lblOrdemProducao);

    // The separators are part of the names: rear and front together give "Tipo Peça:  Traseiro /
    // Dianteiro". With no type chosen only the prefix remains.
    c.tipoPeca = QStringLiteral("Tipo Peça: ");
    if (filtro.traseiro) c.tipoPeca += QStringLiteral(" Traseiro / ");
    if (filtro.pontaAgulha) c.tipoPeca += QStringLiteral(" Ponta de Agulha / ");
    if (filtro.dianteiro) c.tipoPeca += QStringLiteral(" Dianteiro");
    return c;
}

// Overwrites all five captions at every call, so a caller that wants its own header text must
// write it after this returns.
void ppRelatorioBeforePrint(const FiltroRastreabilidade& filtro, Report& relatorio,
                            const LogotipoProvider& logotipo) {
    carregaLogotipo(relatorio.object<Image>(u"ppImage1"), logotipo);

    const CabecalhoRelatorio c = cabecalhoPara(filtro);
    relatorio.object<Label>(u"ppLabel20").caption = c.linhaProducao;
    relatorio.object<Label>(u"ppLabel24").caption = c.datas;
    relatorio.object<Label>(u"ppLabel16").caption = c.ordemProducao;
    relatorio.object<Label>(u"pplbldestino").caption = c.destino;
    relatorio.object<Label>(u"pplblTipoPeca").caption = c.tipoPeca;
}

void instalaBeforePrint(Report& relatorio, std::function<FiltroRastreabilidade()> filtro,
                        LogotipoProvider logotipo) {
    relatorio.beforePrint = [filtro = std::move(filtro),
                             logotipo = std::move(logotipo)](Report& r) {
        // Calling an empty std::function would throw, so a report hooked without a filter source
        // gets the header of a default filter.
        ppRelatorioBeforePrint(filtro ? filtro() : FiltroRastreabilidade{}, r, logotipo);
    };
}

std::unique_ptr<Report> criaRelatorio(const RelatorioDados& dados, LogotipoProvider logotipo) {
    std::unique_ptr<Report> relatorio =
        criaPpRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas);
    instalaBeforePrint(
        *relatorio, [&dados] { return dados.filtroDaExecucao(); }, std::move(logotipo));
    return relatorio;
}

}  // namespace desossa

/*
 * Turns a finished trace into its two outputs: a printed report and a list of sheets for export.
 * The report keeps the ordinary layout over the trace's data sets and replaces the header captions
 * at each generation. The sheets begin with a summary made from the trace's totals, followed by
 * the production and entries rows. Neither output copies the trace: both hold references or
 * pointers into it, so it must outlive them, and a new trace on the same object changes what they
 * show.
 */
#include "reports/RastreioRelatorio.h"

#include "engine/report/ReportDefinition.h"
#include "reports/Rastreio.h"
#include "reports/RelatorioLayout.h"
#include "reports/RelatorioPlanilhas.h"

#include <QLocale>
#include <QStringList>

namespace desossa {

using table::ColumnKind;
using table::SummaryColumn;
using table::SummaryTable;

namespace {

const QString kInteiro = QStringLiteral("#,0;-#,0");
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
// No digit grouping, because an order number is a code: 100031 must not read like a quantity.
const QString kCodigo = QStringLiteral("0");
// Expects a fraction, as the percent sign multiplies by 100: 0.8 is shown as 80.0%. Values for
// these columns must not be multiplied beforehand.
const QString kParticipacao = QStringLiteral("0.0%");
// A header line lists this many orders or destinations, then says how many there are.
constexpr int kListados = 10;

// The locale is fixed so that the text does not follow the machine's settings: 1234.5 becomes
// "1.234,500 kg".
QString peso(double kg) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kg, 'f', 3) +
           QStringLiteral(" kg");
}

// Ten items are still printed in full; twelve give the first ten followed by "… (12 no total)".
QString lista(const QStringList& itens) {
    if (itens.size() <= kListados) return itens.join(QStringLiteral(", "));
    return itens.mid(0, kListados).join(QStringLiteral(", ")) +
           QStringLiteral(" … (%1 no total)").arg(itens.size());
}

// Multiplies by 100 itself, unlike the summary's percentage columns: 0.8 becomes "Rendimento: 80,0
// %". Without entries it says so instead of printing a zero yield.
QString rendimento(const Rastreio& r) {
    const std::optional<double> y = r.rendimento();
    if (!y) return QStringLiteral("Rendimento: sem entradas");
    return QStringLiteral("Rendimento: %1 %")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*y * 100.0, 'f', 1));
}

// Takes over the five labels that ppRelatorioBeforePrint fills from the filter. Three get another
// meaning here: the production line's label shows the title and yield, the dates' label what was
// asked, and the piece types' label the two weights. Labels are found by name, so these names must
// match the layout.
void escreveCabecalho(const Rastreio& r, report::Report& relatorio) {
    QStringList ordens;
    for (const Rastreio::Ordem& o : r.ordens()) ordens << QString::number(o.ordem);
    QStringList destinos;
    for (const TotaisRelatorio::Grupo& d : r.porDestino()) destinos << d.nome;
    relatorio.object<report::Label>(u"ppLabel20").caption =
        r.titulo() + QStringLiteral(" - ") + rendimento(r);
    relatorio.object<report::Label>(u"ppLabel24").caption =
        r.descricao().join(QStringLiteral("   "));
    relatorio.object<report::Label>(u"ppLabel16").caption =
        QStringLiteral("Ordem Produção: ") + lista(ordens);
    relatorio.object<report::Label>(u"pplbldestino").caption =
        QStringLiteral("Destino: ") + lista(destinos);
    relatorio.object<report::Label>(u"pplblTipoPeca").caption =
        QStringLiteral("Entradas: %1   Produção: %2")
            .arg(peso(r.pesoEntradas()), peso(r.producao().peso));
}

// Shared by the totals and the destinations tables. Their rows must give four values in this
// order: name, pieces, volume, weight.
std::vector<SummaryColumn> colunas(const QString& rotulo) {
    return {{rotulo},
            {QStringLiteral("Peças"), ColumnKind::Number, kInteiro},
            {QStringLiteral("Volume (cx)"), ColumnKind::Number, kInteiro},
            {QStringLiteral("Peso (kg)"), ColumnKind::Number, kPeso}};
}

}  // namespace

std::unique_ptr<report::Report> criaRelatorioDoRastreio(const Rastreio& rastreio,
                                                        LogotipoProvider logotipo) {
    std::unique_ptr<report::Report> relatorio =
        criaPpRelatorio(&rastreio.dados.cds_Relatorio, &rastreio.dados.cds_RelEntradas);
    // Taken once, when the report is created, while the header captions are worked out again at
    // each generation.
    relatorio->documentName = rastreio.titulo();
    relatorio->beforePrint = [&rastreio, logotipo = std::move(logotipo)](report::Report& r) {
        // The report's own logic first (the logo), then the trace's header over its captions.
        ppRelatorioBeforePrint(rastreio.dados.filtroDaExecucao(), r, logotipo);
        escreveCabecalho(rastreio, r);
    };
    return relatorio;
}

table::SummarySheet resumoDoRastreio(const Rastreio& r, const QDateTime& emissao) {
    table::SummarySheet resumo;
    resumo.title = r.titulo();
    resumo.lines = r.descricao();
    resumo.lines << QStringLiteral("Emissão: ") +
                        emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    SummaryTable totais{QStringLiteral("Totais"), colunas(QString()), {}};
    // Entries have no volume, so that cell is a null variant and stays empty instead of claiming
    // zero boxes.
    totais.rows.push_back(
        {QStringLiteral("Entradas"), r.pecasEntradas(), QVariant(), r.pesoEntradas()});
    totais.rows.push_back(
        {QStringLiteral("Produção"), r.producao().pecas, r.producao().volume, r.producao().peso});
    resumo.tables.push_back(std::move(totais));
    SummaryTable rend{QStringLiteral("Rendimento"),
                      {{QStringLiteral("Peso produzido ÷ peso das entradas")},
                       {QStringLiteral("Rendimento"), ColumnKind::Number, kParticipacao}},
                      {}};
    // Without entries the yield is a null variant, so the row remains but its figure is blank.
    rend.rows.push_back({QString(), r.rendimento() ? QVariant(*r.rendimento()) : QVariant()});
    resumo.tables.push_back(std::move(rend));

    // Only a recall gets this table: backward, every entry counts as matching, so the share column
    // would say nothing.
    if (r.eRecolhimento()) {
        SummaryTable ordens{QStringLiteral("Ordens de produção"),
                            {{QStringLiteral("O.P."), ColumnKind::Number, kCodigo},
                             {QStringLiteral("Entradas (kg)"), ColumnKind::Number, kPeso},
                             {QStringLiteral("Do abate (kg)"), ColumnKind::Number, kPeso},
                             {QStringLiteral("% do abate"), ColumnKind::Number, kParticipacao},
                             {QStringLiteral("Peças"), ColumnKind::Number, kInteiro},
                             {QStringLiteral("Volume (cx)"), ColumnKind::Number, kInteiro},
                             {QStringLiteral("Peso produzido (kg)"), ColumnKind::Number, kPeso}},
                            {}};
        double doAbate = 0.0;
        for (const Rastreio::Ordem& o : r.ordens()) {
            doAbate += o.pesoDoAbate;
            // The share is this order's own: 600 kg of 1000 kg gives 0.6, shown as 60.0%. An order
            // with no entry weight gets a blank cell, which avoids dividing by zero.
            ordens.rows.push_back(
                {o.ordem, o.pesoEntradas, o.pesoDoAbate,
                 o.pesoEntradas > 0.0 ? QVariant(o.pesoDoAbate / o.pesoEntradas) : QVariant(),
                 o.producao.pecas, o.producao.volume, o.producao.peso});
        }
        // The total share comes from the summed weights, not from averaging the rows. Orders with
        // 600 of 1000 kg and 100 of 3000 kg give 700 / 4000, or 17.5%, although their own shares
        // are 60.0% and 3.3%.
        ordens.total = {QStringLiteral("Total"),
                        r.pesoEntradas(),
                        doAbate,
                        r.pesoEntradas() > 0.0 ? QVariant(doAbate / r.pesoEntradas()) : QVariant(),
                        r.producao().pecas,
                        r.producao().volume,
                        r.producao().peso};
        resumo.tables.push_back(std::move(ordens));
    }

    SummaryTable destinos{
        QStringLiteral("Produção por destino"), colunas(QStringLiteral("Destino")), {}};
    for (const TotaisRelatorio::Grupo& d : r.porDestino())
        destinos.rows.push_back({d.nome, d.soma.pecas, d.soma.volume, d.soma.peso});
    destinos.total = {QStringLiteral("Total"), r.producao().pecas, r.producao().volume,
                      r.producao().peso};
    resumo.tables.push_back(std::move(destinos));
    return resumo;
}

table::TableSheets planilhasDoRastreio(const Rastreio& rastreio) {
    table::TableSheets planilhas;
    // As the report's: the production rows first among the rows, which a CSV file holds.
    planilhas.push_back({QStringLiteral("Resumo"), nullptr, {}, [&rastreio] {
                             // The summary is built when this function is called, so the issue
                             // time and the figures are those of that moment, not of the creation
                             // of the list.
                             return resumoDoRastreio(rastreio, QDateTime::currentDateTime());
                         }});
    planilhas.push_back(planilhaDeProducao(&rastreio.dados.cds_Relatorio));
    planilhas.push_back(planilhaDeEntradas(&rastreio.dados.cds_RelEntradas));
    return planilhas;
}

}  // namespace desossa

/*
 * Describes the workbook that goes with the report: a summary sheet computed from totals, then one
 * sheet of plain rows for production and one for entries. planilhasDoRelatorio puts them together;
 * the row sheets just name a source and its columns, while the summary is a callback that reads
 * both sources when it is called. Inside the summary, tables and charts are separate lists and a
 * chart points to its table by position, so each chart is added right after the table it draws.
 */
#include "reports/RelatorioPlanilhas.h"

#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioTotais.h"

namespace desossa {
namespace {

using table::ColumnKind;
using table::SummaryChart;
using table::SummaryColumn;
using table::SummaryTable;
using table::TableColumn;

// The report's own formats.
const QString kInteiro = QStringLiteral("#,0;-#,0");
const QString kPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kData = QStringLiteral("dd/mm/yyyy");
// For codes and order numbers, which are identifiers: 12345 stays 12345, where kInteiro would show
// 12,345.
const QString kCodigo = QStringLiteral("0");
// Expects a fraction and multiplies it by a hundred itself: 0.125 shows as 12.5%. Shares and
// yields are therefore stored between cells as fractions, not as percentages.
const QString kParticipacao = QStringLiteral("0.0%");

// The three helpers below take the source's field name first and the visible heading second. The
// field name must match the data set's; the heading is free text.
TableColumn texto(const char16_t* campo, const char16_t* titulo) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Text, {}};
}
TableColumn numero(const char16_t* campo, const char16_t* titulo, const QString& formato) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Number, formato};
}
TableColumn data(const char16_t* campo, const char16_t* titulo) {
    return {QString::fromUtf16(campo), QString::fromUtf16(titulo), ColumnKind::Date, kData};
}

// Label, pieces, boxes, weight and, with `participacao`, the share of the period's weight.
std::vector<SummaryColumn> colunasDeProducao(SummaryColumn rotulo, bool participacao) {
    std::vector<SummaryColumn> colunas{
        std::move(rotulo),
        {QStringLiteral("Peças"), ColumnKind::Number, kInteiro},
        {QStringLiteral("Volume (cx)"), ColumnKind::Number, kInteiro},
        {QStringLiteral("Peso (kg)"), ColumnKind::Number, kPeso}};
    // The share goes last, so the positions of the other columns are the same with and without it,
    // and kColunaPeso holds for both forms.
    if (participacao)
        colunas.push_back({QStringLiteral("% do peso"), ColumnKind::Number, kParticipacao});
    return colunas;
}
// Position of the weight in the columns above, counted from 0: label, pieces, boxes, weight. It
// has to follow any change of their order.
constexpr int kColunaPeso = 3;

// The cells in the order of colunasDeProducao, without the share; a table with that column appends
// it to the row itself. The label is a QVariant because it may be a date or a text.
QVariantList linhaDeProducao(const QVariant& rotulo, const SomaProducao& soma) {
    return {rotulo, soma.pecas, soma.volume, soma.peso};
}

// Largest first, each with its share of the period's weight; the total is the whole period.
SummaryTable tabelaDeParticipacao(const QString& titulo, const QString& rotulo,
                                  const std::vector<TotaisRelatorio::Grupo>& grupos,
                                  const SomaProducao& geral) {
    SummaryTable tabela{titulo, colunasDeProducao({rotulo}, true), {}};
    // Rows keep the order in which the groups arrive; nothing is sorted here, so the totals must
    // already come largest first.
    for (const TotaisRelatorio::Grupo& grupo : grupos) {
        QVariantList linha = linhaDeProducao(grupo.nome, grupo.soma);
        // A group of 250 kg in a period of 1000 gives 0.25, shown as 25.0%. With no weight in the
        // period the share is 0, which avoids a division by zero.
        linha << (geral.peso != 0.0 ? grupo.soma.peso / geral.peso : 0.0);
        tabela.rows.push_back(linha);
    }
    // The total's share is written as 1, not added up from the rows, so it shows exactly 100.0%,
    // or 0 when the period has no weight.
    tabela.total = linhaDeProducao(QStringLiteral("Total"), geral)
                   << (geral.peso != 0.0 ? 1.0 : 0.0);
    return tabela;
}

// Produced weight over weight entered per production date and for the period, over the orders
// the report shows: each order's entries shared among its dates by the weight it produced.
SummaryTable tabelaDeRendimento(const TotaisRelatorio& totais) {
    // Without weight entered there is no yield to state, so the cell gets an empty value and not a
    // 0, which would read as a real yield of nothing. 750 kg produced from 1000 gives 0.75, shown
    // as 75.0%.
    const auto rendimento = [](double produzido, double entradas) {
        return entradas > 0.0 ? QVariant(produzido / entradas) : QVariant();
    };
    SummaryTable tabela{QStringLiteral("Rendimento"),
                        {{QStringLiteral("Data Produção"), ColumnKind::Date, kData},
                         {QStringLiteral("Produzido (kg)"), ColumnKind::Number, kPeso},
                         {QStringLiteral("Entradas (kg)"), ColumnKind::Number, kPeso},
                         {QStringLiteral("Rendimento"), ColumnKind::Number, kParticipacao}},
                        {}};
    for (const TotaisRelatorio::Rendimento& dia : totais.rendimentoPorData)
        tabela.rows.push_back(
            {dia.data, dia.produzido, dia.entradas, rendimento(dia.produzido, dia.entradas)});
    // The period's yield divides the period's totals and is not the mean of the daily yields. For
    // days of 90 out of 100 and 300 out of 400, it is 390 / 500 = 78.0%, while the mean would be
    // 82.5%.
    tabela.total = {QStringLiteral("Período"), totais.geral.peso, totais.entradasGeral.peso,
                    rendimento(totais.geral.peso, totais.entradasGeral.peso)};
    return tabela;
}

// The process in a word, for a chart's title: the report's titles are long.
QString processoCurto(const TotaisRelatorio::Processo& processo) {
    // Decided by the type code, not by the name; any other type falls back to the full name. Table
    // titles use the full name in every case.
    if (processo.tipo == u"D") return QStringLiteral("Desossa");
    if (processo.tipo == u"M") return QStringLiteral("Miúdo");
    return processo.nome;
}

// `tabela` is a position in the summary's table list, and the labels come from column 0. Callers
// pass tables.size() - 1 straight after adding the table, so nothing may be added between the two
// steps.
SummaryChart grafico(table::ChartKind tipo, const QString& titulo, size_t tabela, int valores) {
    return {tipo, titulo, int(tabela), 0, {valores}};
}

}  // namespace

// Builds the sheet from finished totals and takes the time of issue as an argument, so the same
// input gives the same sheet. Production and entries are tested separately: a run may have one
// without the other, and the part that is missing is replaced by a sentence in the heading lines.
table::SummarySheet resumoDoRelatorio(const TotaisRelatorio& totais,
                                      const FiltroRastreabilidade& filtro,
                                      const QDateTime& emissao) {
    table::SummarySheet resumo;
    resumo.title = QStringLiteral("Rastreabilidade Sintese da Desossa - Resumo");
    const CabecalhoRelatorio cabecalho = cabecalhoPara(filtro);
    resumo.lines << cabecalho.linhaProducao;
    // A filter without dates gives an empty text, which would otherwise leave a blank line in the
    // heading.
    if (!cabecalho.datas.isEmpty()) resumo.lines << cabecalho.datas;
    // This pattern is Qt's, where MM is the month and mm the minutes, unlike kData above.
    resumo.lines << cabecalho.ordemProducao << cabecalho.destino << cabecalho.tipoPeca
                 << QStringLiteral("Emissão: ") +
                        emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    if (totais.linhas == 0) {
        resumo.lines << QString()
                     << QStringLiteral("Não há linhas de produção para estes filtros.");
    } else {
        // With a single process its row would repeat the total, so the period table then has just
        // the total line, an empty label heading, and no process name in the titles that follow.
        const bool variosProcessos = totais.porProcesso.size() > 1;
        SummaryTable periodo{
            QStringLiteral("Totais do período"),
            colunasDeProducao({variosProcessos ? QStringLiteral("Processo") : QString()}, false),
            {}};
        if (variosProcessos) {
            for (const TotaisRelatorio::Processo& processo : totais.porProcesso)
                periodo.rows.push_back(linhaDeProducao(processo.nome, processo.soma));
        }
        periodo.total = linhaDeProducao(QStringLiteral("Total do período"), totais.geral);
        resumo.tables.push_back(std::move(periodo));

        // One table per process: the report prints each process's dates on pages of their own.
        for (size_t indice = 0; indice < totais.porProcesso.size(); ++indice) {
            const TotaisRelatorio::Processo& processo = totais.porProcesso[indice];
            const QString sufixo =
                variosProcessos ? QStringLiteral(" - ") + processo.nome : QString();
            SummaryTable datas{
                QStringLiteral("Por data de produção") + sufixo,
                colunasDeProducao({QStringLiteral("Data Produção"), ColumnKind::Date, kData},
                                  false),
                {}};
            // porData is one list for all processes, and each entry names its process by its
            // position in porProcesso. The comparison with the loop index relies on that, so
            // porProcesso must not be reordered after the totals are made.
            for (const TotaisRelatorio::PorData& dia : totais.porData) {
                if (dia.processo == indice)
                    datas.rows.push_back(linhaDeProducao(dia.data, dia.soma));
            }
            datas.total = linhaDeProducao(QStringLiteral("Total"), processo.soma);
            resumo.tables.push_back(std::move(datas));
            // With two processes the period table is at 0 and the date tables at 1 and 2, so the
            // two charts point to 1 and 2.
            resumo.charts.push_back(grafico(
                table::ChartKind::Column,
                QStringLiteral("Peso por data de produção") +
                    (variosProcessos ? QStringLiteral(" - ") + processoCurto(processo) : QString()),
                resumo.tables.size() - 1, kColunaPeso));
        }

        // Without weight entered the period has nothing to divide by, and the table is left out.
        if (!totais.rendimentoPorData.empty() && totais.entradasGeral.peso > 0.0)
            resumo.tables.push_back(tabelaDeRendimento(totais));

        resumo.tables.push_back(tabelaDeParticipacao(QStringLiteral("Por destino"),
                                                     QStringLiteral("Destino"), totais.porDestino,
                                                     totais.geral));
        resumo.charts.push_back(grafico(table::ChartKind::Pie,
                                        QStringLiteral("Participação no peso por destino"),
                                        resumo.tables.size() - 1, kColunaPeso));
    }

    // Outside the production branch, so that entries are shown even when no production row was
    // found.
    if (totais.entradas > 0) {
        SummaryTable entradas{QStringLiteral("Entradas por tipo de peça"),
                              {{QStringLiteral("Tipo Peça")},
                               {QStringLiteral("Peças"), ColumnKind::Number, kInteiro},
                               {QStringLiteral("Peso (kg)"), ColumnKind::Number, kPeso}},
                              {}};
        for (const TotaisRelatorio::Entrada& tipo : totais.porTipoPeca)
            entradas.rows.push_back({tipo.tipoPeca, tipo.pecas, tipo.peso});
        entradas.total = {QStringLiteral("Total"), totais.entradasGeral.pecas,
                          totais.entradasGeral.peso};
        resumo.tables.push_back(std::move(entradas));
        // Weight is column 2 here, since this table has no boxes column: type, pieces, weight.
        // kColunaPeso would point past its end.
        resumo.charts.push_back(grafico(table::ChartKind::Column,
                                        QStringLiteral("Peso das entradas por tipo de peça"),
                                        resumo.tables.size() - 1, 2));
    } else {
        resumo.lines << QString() << QStringLiteral("Não há entradas para estes filtros.");
    }

    // The longest table last, so that it pushes nothing down.
    if (totais.linhas > 0) {
        // Tested a second time because the entries table has to come in between. Added at the end,
        // it also leaves the positions held by the charts unchanged.
        resumo.tables.push_back(tabelaDeParticipacao(QStringLiteral("Por produto"),
                                                     QStringLiteral("Produto"), totais.porProduto,
                                                     totais.geral));
    }
    return resumo;
}

table::TableSheet planilhaDeProducao(const DataSource* producao) {
    return {
        QStringLiteral("Produção"),
        producao,
        {texto(u"PROCESSO", u"Processo"), data(u"DATA_PRODUCAO", u"Data Produção"),
         numero(u"CODIGO_PRODUTO", u"Produto", kCodigo), texto(u"DESCRICAO_PRODUTO", u"Descrição"),
         texto(u"CODIGO_RASTREABILIDADE", u"Código de Rastreabilidade"),
         numero(u"QUANTIDADE", u"Peças", kInteiro), numero(u"VOLUME", u"Volume (cx)", kInteiro),
         numero(u"PESO", u"Peso", kPeso), numero(u"OP", u"O.P.", kCodigo),
         texto(u"CONSERVACAO", u"Conservação"), texto(u"DESTINO", u"Destino"),
         texto(u"SIF", u"SIF")}};
}

// The column headed "Tipo Peça" is DESCRICAO, the field the printed report groups its entries by;
// TIPO is the finer text of the single row.
table::TableSheet planilhaDeEntradas(const DataSource* entradas) {
    return {QStringLiteral("Entradas"),
            entradas,
            {texto(u"DESCRICAO", u"Tipo Peça"), texto(u"TIPO", u"Tipo"),
             numero(u"TOTAL", u"Peças", kInteiro), numero(u"PESO", u"Peso", kPeso),
             data(u"DATA_ABATE", u"Data Abate"), numero(u"OP", u"O.P.", kCodigo),
             texto(u"PROCEDENCIA", u"Procedência"), texto(u"SIF", u"SIF")}};
}

table::TableSheets planilhasDoRelatorio(const DataSource* producao, const DataSource* entradas,
                                        const FiltroRastreabilidade& filtro) {
    table::TableSheets planilhas;
    if (producao && entradas) {
        // Computed when the callback is called, so the totals and the time of issue are those of
        // that moment. The filter is copied into it, but the two sources are held as plain
        // pointers and must still exist then. The callback dereferences both, hence the test
        // above; the two row sheets are added in any case.
        planilhas.push_back({QStringLiteral("Resumo"), nullptr, {}, [producao, entradas, filtro] {
                                 return resumoDoRelatorio(totaisDoRelatorio(*producao, *entradas),
                                                          filtro, QDateTime::currentDateTime());
                             }});
    }
    planilhas.push_back(planilhaDeProducao(producao));
    planilhas.push_back(planilhaDeEntradas(entradas));
    return planilhas;
}

}  // namespace desossa

#pragma once

#include "reports/FiltroRastreabilidade.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace desossa {

namespace report {
class Report;
}

class RelatorioDados;

// The current company's logo; a null image when the company has none. May throw.
using LogotipoProvider = std::function<QImage()>;

// The header captions the before-print logic writes (line, dates, orders, destinations, piece
// types), from the filter values alone.
struct CabecalhoRelatorio {
    QString linhaProducao;  // ppLabel20
    QString datas;          // ppLabel24
    QString ordemProducao;  // ppLabel16
    QString destino;        // pplbldestino
    QString tipoPeca;       // pplblTipoPeca
};

CabecalhoRelatorio cabecalhoPara(const FiltroRastreabilidade& filtro);

// A memo's lines as the filter read them, joined by ", "; `vazio` when there is none.
QString listaDoMemo(const QStringList& linhas, const QString& vazio);

// Runs before each generation of ppRelatorio: loads the logo into ppImage1 once for the life of
// the report (its tag remembers the attempt, also a failed one) and rewrites the header captions
// from the filters.
void ppRelatorioBeforePrint(const FiltroRastreabilidade& filtro, report::Report& relatorio,
                            const LogotipoProvider& logotipo);

// Hooks ppRelatorioBeforePrint into the report; `filtro` is read at each generation.
void instalaBeforePrint(report::Report& relatorio, std::function<FiltroRastreabilidade()> filtro,
                        LogotipoProvider logotipo);

// The report of a run, for the window and the batch command alike: ppRelatorio over the data
// layer's two data sets, its header written from the filter the data layer's last run started
// with. `dados` must outlive the report.
std::unique_ptr<report::Report> criaRelatorio(const RelatorioDados& dados,
                                              LogotipoProvider logotipo);

}  // namespace desossa

#pragma once

#include "reports/AndamentoRelatorio.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioTotais.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace desossa {

// A recall's question: the carcasses slaughtered in a range, optionally of one SIF and one
// origin ("Procedência"), in one production line or all.
struct PedidoRecolhimento {
    QDate abateInicio;
    QDate abateFim;
    QString sif;          // empty: any
    QString procedencia;  // empty: any
    int idLinhaProducao = 0;
};

// What a printed row of the report leads to: a production row's order, traced backward; an
// entries row's carcasses (its slaughter date, SIF and origin), recalled. None for a row without
// them.
std::optional<int> ordemDaProducao(const MemDataSet& producao, int linha);
std::optional<PedidoRecolhimento> recolhimentoDaEntrada(const MemDataSet& entradas, int linha,
                                                        int idLinhaProducao);

// The two traces a traceability office answers with the report's own data.
//  - Backward ("Origem da O.P. N"): what entered one order's deboning (slaughter dates, SIF,
//    origins, piece types) beside what it produced, and its yield.
//  - Forward ("Recolhimento"): every order whose deboning weighed carcasses of a slaughter range,
//    how much of its entries came from them, and what it produced: products, traceability
//    codes, destinations.
// Both run the report's two statements for the orders concerned, without date or piece-type
// filters, so every figure is one the report itself shows for those orders.
class Rastreio {
public:
    struct Ordem {
        int ordem = 0;
        double pesoEntradas = 0.0;  // every entry of the order
        double pesoDoAbate = 0.0;   // entries from the recalled carcasses
        double pecasDoAbate = 0.0;
        SomaProducao producao;
    };

    // The report's data sets over the traced orders.
    RelatorioDados dados;

    // Throws ModuleError with a message for the user when the order does not exist or has
    // neither production nor entries.
    void origem(int ordem, int idLinhaProducao = 0, AndamentoRelatorio* andamento = nullptr);
    // Throws ModuleError with a message for the user when no order weighed such carcasses.
    void recolhimento(const PedidoRecolhimento& pedido, AndamentoRelatorio* andamento = nullptr);

    bool eRecolhimento() const { return pedido_.has_value(); }
    // "Origem da O.P. 100031" or "Recolhimento".
    QString titulo() const;
    // What was asked, for a header: the order, or the slaughter range, SIF, origin and line.
    QStringList descricao() const;

    const std::vector<Ordem>& ordens() const { return ordens_; }
    SomaProducao producao() const { return totais_.geral; }
    double pecasEntradas() const { return totais_.entradasGeral.pecas; }
    double pesoEntradas() const { return totais_.entradasGeral.peso; }
    // Produced weight ÷ weight entered; none without entries.
    std::optional<double> rendimento() const;
    // Production per destination, largest weight first.
    const std::vector<TotaisRelatorio::Grupo>& porDestino() const { return totais_.porDestino; }

    // Whether an entries row of `dados` is of the recalled carcasses (always, backward).
    bool entradaDoPedido(int linha) const;

private:
    void executa(const QList<int>& ordens, int idLinhaProducao, AndamentoRelatorio* andamento);
    void soma();

    std::optional<PedidoRecolhimento> pedido_;
    int ordemOrigem_ = 0;
    std::vector<Ordem> ordens_;
    TotaisRelatorio totais_;
};

}  // namespace desossa

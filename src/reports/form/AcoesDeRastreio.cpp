/*
 * Builds the trace actions for a report row and runs the one chosen. acoesDeRastreio looks at the
 * row and copies what the trace needs into the action; when called, the action goes to
 * mostraRastreio, which reads the data under a progress window and opens a preview. That preview
 * gets actions from acoesDeRastreio again, over the new trace's data, so traces can be followed
 * one from another.
 */
#include "reports/form/AcoesDeRastreio.h"

#include "controls/CaixaMensagem.h"
#include "data/U_Routines.h"
#include "engine/report/ReportDefinition.h"
#include "forms/U_Preview7.h"
#include "reports/Rastreio.h"
#include "reports/RastreioRelatorio.h"
#include "reports/RelatorioDados.h"
#include "reports/form/JanelaAndamento.h"

#include <QApplication>

namespace desossa {

namespace {

// `rastreio` is a local and the actions given to the preview refer to its data, so they must not
// be called after this function returns.
void mostraRastreio(const std::function<void(Rastreio&, AndamentoRelatorio&)>& executa,
                    int idLinhaProducao) {
    // Taken before the progress window is shown, so that the window the trace was asked from is
    // the parent of both the progress window and the message.
    QWidget* janela = QApplication::activeWindow();
    Rastreio rastreio;
    try {
        JanelaAndamento andamento(janela);
        andamento.executa([&](AndamentoRelatorio& a) { executa(rastreio, a); });
    } catch (const RelatorioCancelado& cancelado) {
        // The progress window is already destroyed here, as its scope ended with the throw. Other
        // exceptions go on to the caller.
        mostraMensagem(janela, QMessageBox::Information, tituloDoModulo(), cancelado.message());
        return;
    }
    const auto relatorio = criaRelatorioDoRastreio(rastreio, [] { return LogotipoEmpresa(); });
    mostraPreview(*relatorio, planilhasDoRastreio(rastreio),
                  acoesDeRastreio(rastreio.dados, idLinhaProducao));
}

}  // namespace

RowActions acoesDeRastreio(const RelatorioDados& dados, int idLinhaProducao) {
    return [&dados, idLinhaProducao](const DataSource& fonte, int linha) {
        std::vector<RowAction> acoes;
        // The tables are told apart by address, not by content. A row of another source gets an
        // empty list, as does one from which no order or request can be read.
        if (&fonte == &dados.cds_Relatorio) {
            if (const auto ordem = ordemDaProducao(dados.cds_Relatorio, linha)) {
                acoes.push_back({QStringLiteral("Rastrear origem"), [o = *ordem, idLinhaProducao] {
                                     mostraRastreio(
                                         [o, idLinhaProducao](Rastreio& r, AndamentoRelatorio& a) {
                                             r.origem(o, idLinhaProducao, &a);
                                         },
                                         idLinhaProducao);
                                 }});
            }
        } else if (&fonte == &dados.cds_RelEntradas) {
            if (const auto pedido =
                    recolhimentoDaEntrada(dados.cds_RelEntradas, linha, idLinhaProducao)) {
                acoes.push_back(
                    {QStringLiteral("Recolhimento deste abate"), [p = *pedido] {
                         mostraRastreio(
                             [p](Rastreio& r, AndamentoRelatorio& a) { r.recolhimento(p, &a); },
                             p.idLinhaProducao);
                     }});
            }
        }
        return acoes;
    };
}

}  // namespace desossa

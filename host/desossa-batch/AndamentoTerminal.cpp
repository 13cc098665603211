#include "AndamentoTerminal.h"

#include "reports/AndamentoRelatorio.h"

#include <unistd.h>
#include <QLocale>
#include <csignal>
#include <cstdio>

namespace desossa {

namespace {

volatile std::sig_atomic_t interrompido = 0;

void aoInterromper(int) {
    interrompido = 1;
}

}  // namespace

void instalaInterrupcao() {
    struct sigaction acao {};
    acao.sa_handler = aoInterromper;
    sigemptyset(&acao.sa_mask);
    // The second Ctrl+C gets the default action back; no SA_RESTART, so a blocking wait on the
    // server wakes up at once.
    acao.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &acao, nullptr);
}

bool interrupcaoPedida() {
    return interrompido != 0;
}

AndamentoTerminal::AndamentoTerminal(const AndamentoRelatorio& andamento, bool quiet)
    : andamento_(andamento), ativo_(!quiet && isatty(fileno(stderr))) {
    if (!ativo_) return;
    connect(&andamento, &AndamentoRelatorio::mudou, this, [this] {
        const QLocale local;
        QString linha = andamento_.textoDaFase();
        if (andamento_.fase() != AndamentoRelatorio::Fase::Filtros)
            linha += QStringLiteral(" %1 linhas lidas").arg(local.toString(andamento_.linhas()));
        linha += QStringLiteral(" — %1 s").arg(
            local.toString(double(andamento_.decorridoMs()) / 1000.0, 'f', 1));
        escreve(linha);
    });
}

AndamentoTerminal::~AndamentoTerminal() {
    if (ativo_ && largura_ > 0) std::fputc('\n', stderr);
}

void AndamentoTerminal::mostra(const QString& texto) {
    escreve(texto);
}

void AndamentoTerminal::escreve(const QString& linha) {
    if (!ativo_) return;
    // Over the previous line, padded so nothing of a longer one is left behind.
    const int largura = int(linha.size());
    QString texto = linha;
    if (largura < largura_) texto += QString(largura_ - largura, u' ');
    largura_ = largura;
    std::fprintf(stderr, "\r%s", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace desossa

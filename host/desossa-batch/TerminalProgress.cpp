#include "TerminalProgress.h"

#include "reports/AndamentoRelatorio.h"

#include <unistd.h>
#include <QLocale>
#include <csignal>
#include <cstdio>

namespace desossa {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

}  // namespace

void installInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // The second Ctrl+C gets the default action back; no SA_RESTART, so a blocking wait on the
    // server wakes up at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool interruptRequested() {
    return interrupted != 0;
}

TerminalProgress::TerminalProgress(const AndamentoRelatorio& progress, bool quiet)
    : progress_(progress), active_(!quiet && isatty(fileno(stderr))) {
    if (!active_) return;
    connect(&progress, &AndamentoRelatorio::mudou, this, [this] {
        const QLocale locale;
        QString line = progress_.textoDaFase();
        if (progress_.fase() != AndamentoRelatorio::Fase::Filtros)
            line += QStringLiteral(" %1 linhas lidas").arg(locale.toString(progress_.linhas()));
        line += QStringLiteral(" — %1 s").arg(
            locale.toString(double(progress_.decorridoMs()) / 1000.0, 'f', 1));
        write(line);
    });
}

TerminalProgress::~TerminalProgress() {
    if (active_ && width_ > 0) std::fputc('\n', stderr);
}

void TerminalProgress::show(const QString& text) {
    write(text);
}

void TerminalProgress::write(const QString& line) {
    if (!active_) return;
    // Over the previous line, padded so nothing of a longer one is left behind.
    const int width = int(line.size());
    QString text = line;
    if (width < width_) text += QString(width_ - width, u' ');
    width_ = width;
    std::fprintf(stderr, "\r%s", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace desossa

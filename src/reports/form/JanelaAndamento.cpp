/*
 * Runs a data step while showing its progress and passing on the user's wish to cancel. For
 * PostgreSQL, executa publishes its local AndamentoRelatorio through andamento_ while the step
 * runs; the timer, the cancel button, Esc and the close button act through that pointer and do
 * nothing when it is null. On the other dialect the window is not shown and the step simply runs
 * under a wait cursor.
 */
#include "reports/form/JanelaAndamento.h"

#include "controls/CaixaMensagem.h"
#include "reports/AndamentoRelatorio.h"
#include "reports/RelatorioDados.h"
#include "reports/form/PainelAndamento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace desossa {

JanelaAndamento::JanelaAndamento(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("JanelaAndamento"));
    setWindowTitle(tituloDoModulo());
    setWindowModality(Qt::WindowModal);
    painel_ = new PainelAndamento(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(painel_);
    setMinimumWidth(360);
    connect(painel_, &PainelAndamento::cancelaPedido, this, &JanelaAndamento::reject);
    relogio_ = new QTimer(this);
    relogio_->setInterval(100);
    // Repaints ten times a second, so the elapsed time moves on even while no change is signalled.
    connect(relogio_, &QTimer::timeout, this, [this] {
        if (andamento_) painel_->mostra(*andamento_);
    });
}

JanelaAndamento::~JanelaAndamento() = default;

void JanelaAndamento::executa(const std::function<void(AndamentoRelatorio&)>& passo) {
    AndamentoRelatorio andamento;
    if (RelatorioDados::dialeto() != SqlDialect::PostgreSql) {
        // Oracle cannot be read here without blocking: the wait cursor at least.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // In a guard, so the cursor is restored when the step throws too.
        const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        passo(andamento);
        return;
    }
    andamento.espera = PgResultStream::Wait::EventLoop;
    andamento_ = &andamento;
    connect(&andamento, &AndamentoRelatorio::mudou, painel_,
            [this, &andamento] { painel_->mostra(andamento); });
    painel_->mostra(andamento);
    show();
    relogio_->start();
    // Declared after `andamento`, so it runs before that object is destroyed, also on an
    // exception: the timer and the cancel paths never see a dangling pointer.
    const auto fim = qScopeGuard([this] {
        relogio_->stop();
        andamento_ = nullptr;
        hide();
    });
    passo(andamento);
}

// QDialog::reject is not called, as it would hide the window while the step is still running.
void JanelaAndamento::reject() {
    // Esc and "Cancelar" stop the step; the window closes when the step has ended.
    if (andamento_) andamento_->cancela();
}

// The close is refused and only asks for the cancel; hiding is left to the guard in executa.
void JanelaAndamento::closeEvent(QCloseEvent* event) {
    if (andamento_) andamento_->cancela();
    event->ignore();
}

}  // namespace desossa

#pragma once

#include <QDialog>
#include <functional>

class QTimer;

namespace desossa {

class AndamentoRelatorio;
class PainelAndamento;

// A small window-modal window that follows a data step started from another window (a trace
// asked from the preview): what is being read, rows and time, and "Cancelar" (or Esc), while the
// event loop turns so that the windows behind keep painting.
class JanelaAndamento : public QDialog {
    Q_OBJECT

public:
    explicit JanelaAndamento(QWidget* parent);
    ~JanelaAndamento() override;

    // Runs `passo` with an AndamentoRelatorio that waits on the event loop, showing this window
    // meanwhile; what `passo` throws (RelatorioCancelado when cancelled) goes to the caller.
    void executa(const std::function<void(AndamentoRelatorio&)>& passo);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    PainelAndamento* painel_;
    QTimer* relogio_;
    AndamentoRelatorio* andamento_ = nullptr;
};

}  // namespace desossa

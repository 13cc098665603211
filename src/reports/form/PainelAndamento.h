#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace desossa {

class AndamentoRelatorio;

// The strip a report window shows while its data is read: what is being done, rows read so far,
// time spent, and the button that cancels.
class PainelAndamento : public QFrame {
    Q_OBJECT

public:
    explicit PainelAndamento(QWidget* parent);

    // Shows the state of `andamento` now.
    void mostra(const AndamentoRelatorio& andamento);

signals:
    // The user pressed "Cancelar".
    void cancelaPedido();

private:
    QLabel* fase_;
    QLabel* linhas_;
    QPushButton* cancelar_;
};

}  // namespace desossa

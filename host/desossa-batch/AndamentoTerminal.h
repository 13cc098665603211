#pragma once

#include <QObject>
#include <QString>

namespace desossa {

class AndamentoRelatorio;

// Ctrl+C stops a batch run: the first one asks the run to stop (the statement in progress is
// cancelled on the server and no file is written), a second one ends the process at once.
void instalaInterrupcao();
bool interrupcaoPedida();

// Shows a run's progress on one line of standard error ("Pesquisando a produção… 12.345
// linhas lidas — 3,2 s"), only when standard error is a terminal and the user did not ask
// for quiet.
class AndamentoTerminal : public QObject {
    Q_OBJECT

public:
    AndamentoTerminal(const AndamentoRelatorio& andamento, bool quiet);
    ~AndamentoTerminal() override;  // ends the line

    // A phase after the data step ("Gerando as páginas…").
    void mostra(const QString& texto);

private:
    void escreve(const QString& linha);

    const AndamentoRelatorio& andamento_;
    bool ativo_;
    int largura_ = 0;
};

}  // namespace desossa

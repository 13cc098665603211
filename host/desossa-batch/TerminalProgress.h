#pragma once

#include <QObject>
#include <QString>

namespace desossa {

class AndamentoRelatorio;

// Ctrl+C stops a batch run: the first one asks the run to stop (the statement in progress is
// cancelled on the server and no file is written), a second one ends the process at once.
void installInterruptHandler();
bool interruptRequested();

// Shows a run's progress on one line of standard error ("Pesquisando a produção… 12.345
// linhas lidas — 3,2 s"), only when standard error is a terminal and the user did not ask
// for quiet.
class TerminalProgress : public QObject {
    Q_OBJECT

public:
    TerminalProgress(const AndamentoRelatorio& progress, bool quiet);
    ~TerminalProgress() override;  // ends the line

    // A phase after the data step ("Gerando as páginas…").
    void show(const QString& text);

private:
    void write(const QString& line);

    const AndamentoRelatorio& progress_;
    bool active_;
    int width_ = 0;
};

}  // namespace desossa

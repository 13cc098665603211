#pragma once

#include "engine/core/ModuleError.h"
#include "engine/sql/PgResultStream.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>

namespace desossa {

class DbConnection;
class DbQuery;
class MemDataSet;

// A run stopped by the user before its data was read: no report follows.
class RelatorioCancelado : public ModuleError {
public:
    RelatorioCancelado() : ModuleError(QStringLiteral("Relatório cancelado.")) {}
};

// How one run's data step goes, as the user follows it (phase, rows read, time spent), and the
// switch that stops it: the statement running on the server is cancelled there, and the step
// ends with RelatorioCancelado.
class AndamentoRelatorio : public QObject {
    Q_OBJECT

public:
    enum class Fase { Filtros, Ordens, Producao, Entradas };

    // How statements are waited for: a window turns its event loop, commands and tests block.
    PgResultStream::Wait espera = PgResultStream::Wait::Blocking;
    // Asked while a statement blocks (a command's Ctrl+C); true stops the run.
    std::function<bool()> interrompe;

    // The user asked to stop.
    void cancela();
    bool cancelado() const { return cancelado_; }

    Fase fase() const { return fase_; }
    qint64 linhas() const { return linhas_; }  // rows of the current statement read so far
    // What is being done, for the user: "Pesquisando a produção…" and the like.
    QString textoDaFase() const;
    qint64 decorridoMs() const { return inicio_.isValid() ? inicio_.elapsed() : 0; }

    // For the data layer: a new phase begins (the first one starts the clock).
    void entra(Fase fase);
    // Runs `sql` on `stream` and waits as `espera` says; throws RelatorioCancelado when the
    // run was cancelled, the statement's own error otherwise.
    void executa(PgResultStream& stream, const QString& sql);
    // Fills `destino` with the rows of `query` (prepared and bound on `db`): on PostgreSQL
    // through executa, straight into the data set's columns; elsewhere blocking.
    void le(MemDataSet& destino, DbConnection& db, DbQuery& query);
    // Throws RelatorioCancelado when the run was cancelled: checked between statements.
    void verifica() const;

signals:
    void mudou();

private:
    PgResultStream* atual_ = nullptr;
    QElapsedTimer inicio_;
    Fase fase_ = Fase::Filtros;
    qint64 linhas_ = 0;
    bool cancelado_ = false;
};

}  // namespace desossa

/*
 * Runs a report's statements while tracking phase, rows and time, and turns a cancel request into
 * RelatorioCancelado. On PostgreSQL, le passes the query to executa, which waits on a stream whose
 * progress signal updates the row count. The cancelled flag is never cleared, so a cancelled
 * object cannot serve another run.
 */
#include "reports/AndamentoRelatorio.h"

#include "engine/data/MemDataSet.h"
#include "engine/sql/DbConnection.h"
#include "engine/sql/DbQuery.h"

#include <QScopeGuard>

namespace desossa {

void AndamentoRelatorio::cancela() {
    if (cancelado_) return;
    cancelado_ = true;
    // Between statements there is no stream to cancel; the flag alone then stops the run at the
    // next verifica.
    if (atual_) atual_->cancel();
    emit mudou();
}

QString AndamentoRelatorio::textoDaFase() const {
    if (cancelado_) return QStringLiteral("Cancelando…");
    switch (fase_) {
        case Fase::Filtros:
            return QStringLiteral("Gravando os filtros…");
        case Fase::Ordens:
            return QStringLiteral("Procurando as ordens de produção…");
        case Fase::Producao:
            return QStringLiteral("Pesquisando a produção…");
        case Fase::Entradas:
            return QStringLiteral("Pesquisando as entradas…");
    }
    return {};
}

void AndamentoRelatorio::entra(Fase fase) {
    verifica();
    if (!inicio_.isValid()) inicio_.start();
    fase_ = fase;
    linhas_ = 0;
    emit mudou();
}

void AndamentoRelatorio::verifica() const {
    if (cancelado_) throw RelatorioCancelado();
}

void AndamentoRelatorio::executa(PgResultStream& stream, const QString& sql) {
    verifica();
    const QMetaObject::Connection andou =
        connect(&stream, &PgResultStream::progress, this, [this](qint64 linhas) {
            linhas_ = linhas;
            emit mudou();
        });
    atual_ = &stream;
    // Runs on exceptions too: the stream belongs to the caller, and cancela must not reach it once
    // it is gone.
    const auto solta = qScopeGuard([this, andou] {
        atual_ = nullptr;
        disconnect(andou);
    });
    stream.start(sql);
    try {
        stream.wait(espera, [this] {
            if (!cancelado_ && interrompe && interrompe()) cancelado_ = true;
            return cancelado_;
        });
    } catch (const ModuleError&) {
        // Cancelling makes the statement itself fail; verifica turns that into RelatorioCancelado,
        // and an error without a cancel is rethrown unchanged.
        verifica();
        throw;
    }
    // The last row may have come before the server saw the request.
    verifica();
}

void AndamentoRelatorio::le(MemDataSet& destino, DbConnection& db, DbQuery& query) {
    destino.close();
    if (db.dialect() != SqlDialect::PostgreSql) {
        destino.open(query);
        return;
    }
    PgResultStream stream(db);
    executa(stream, query.boundText());
    const QStringList campos = stream.fieldNames();
    // Read before takeColumns hands the columns over, as the evaluation order of call arguments is
    // unspecified.
    const int linhas = int(stream.rowCount());
    destino.setColumns(campos, stream.takeColumns(), linhas);
}

}  // namespace desossa

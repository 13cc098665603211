// Times reading a run's typed production orders from the memo text, and writing them into key 1
// of the IN-list table, in one statement per chunk, against the former one insert per order;
// then how soon a cancel is honoured in each phase of a run that starts with those orders
// (writing the keys, the production statement, the entries statement). On a private cluster
// (db/cluster.sh up DIR; at --scale 300 the report statements last long enough to be cancelled
// half-way).
//
//   clausula_in_bench --cluster DIR [--orders N] [--runs N]

#include "data/U_Global_Library.h"
#include "data/U_Routines.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioDadosEtapas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace desossa;

namespace {

QString leArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(caminho));
        std::exit(2);
    }
    return QString::fromUtf8(f.readAll()).trimmed();
}

QVariant umValor(const QString& sql) {
    DbQuery q(Global_Library->DBXConnection);
    q.setSql(sql);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

double mediana(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QString lista(const QList<double>& v) {
    QStringList t;
    for (double x : v) t << QString::number(x, 'f', 0);
    return t.join(u' ');
}

// How long after the stop was asked the run ended, in ms; -1 when it ended before being asked.
double cancelaEm(const FiltroRastreabilidade& filtro, AndamentoRelatorio::Fase fase,
                 qint64 aposMs) {
    RelatorioDados dados;
    AndamentoRelatorio andamento;
    QElapsedTimer naFase;
    QElapsedTimer desdePedido;
    andamento.interrompe = [&] {
        if (andamento.fase() != fase) return false;
        if (!naFase.isValid()) naFase.start();
        if (naFase.elapsed() < aposMs) return false;
        if (!desdePedido.isValid()) desdePedido.start();
        return true;
    };
    try {
        dados.executa(filtro, &andamento);
    } catch (const RelatorioCancelado&) {
        return desdePedido.isValid() ? double(desdePedido.nsecsElapsed()) / 1e6 : -1;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    QString clusterDir;
    int ordens = 200000;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--cluster")
            clusterDir = args[++i];
        else if (args[i] == u"--orders")
            ordens = args[++i].toInt();
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
    }
    if (clusterDir.isEmpty()) {
        std::fprintf(stderr, "usage: clausula_in_bench --cluster DIR [--orders N] [--runs N]\n");
        return 1;
    }
    qputenv("DESOSSA_CONFIG", QDir(clusterDir).filePath(QStringLiteral("desossa.conf")).toUtf8());
    TGlobal_Library library;
    Global_Library = &library;
    applyConnectionText(library.DBXConnection,
                        leArquivo(QDir(clusterDir).filePath(QStringLiteral("connection.txt"))));
    library.DBXConnection.open();

    // Distinct orders, as a user pastes them: one per line.
    FiltroRastreabilidade filtro;
    QStringList linhas;
    for (int i = 0; i < ordens; ++i) linhas << QString::number(1000000 + i);
    const QString memo = linhas.join(QStringLiteral("\r\n"));
    // The memo is read once, before any statement: split, trimmed and converted.
    QList<double> leitura;
    for (int r = 0; r < runs; ++r) {
        const double c0 = cpuMs();
        filtro.ordensProducao = leOrdensProducao(memo);
        leitura << cpuMs() - c0;
    }
    const QDate dia =
        umValor(QStringLiteral("select max(data_producao) from zenta_pcp.lote_entrada")).toDate();
    filtro.dataAbateInicio = filtro.dataAbateFim = dia.addDays(-1);
    filtro.dataInicio = dia.addDays(-29);
    filtro.dataFim = dia;

    // Into an empty key, and again over the previous run's orders (deleted first, as a run
    // does), alternately.
    QList<double> escrita;
    QList<double> cpu;
    QList<double> reescrita;
    RelatorioDados dados;
    for (int r = 0; r < 2 * runs; ++r) {
        if (r % 2 == 0) LimpaClausulaIn(1);
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        RelatorioDadosEtapas::InsereOrdemProducao(dados, filtro);
        if (r % 2 == 0) cpu << cpuMs() - c0;
        (r % 2 == 0 ? escrita : reescrita) << double(t.nsecsElapsed()) / 1e6;
    }
    const qint64 gravadas =
        umValor(QStringLiteral("select count(*) from zenta.clausula_in where chave = 1"))
            .toLongLong();

    // The former way, one insert per order, on a sample.
    const int amostra = std::min(ordens, 5000);
    QList<double> antes;
    for (int r = 0; r < std::min(runs, 3); ++r) {
        LimpaClausulaIn(1);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < amostra; ++i) InsereClausulaIn(1, 1000000 + i);
        antes << double(t.nsecsElapsed()) / 1e6 * ordens / amostra;
    }
    LimpaClausulaIn(1);

    std::printf("\n| %d typed orders | median | runs |\n|---|---|---|\n", ordens);
    std::printf(
        "| written into an empty key, one statement per %lld (%lld rows) | %.0f ms (CPU %.0f ms) | "
        "%s "
        "|\n",
        qlonglong(kClausulaInPorComando), qlonglong(gravadas), mediana(escrita), mediana(cpu),
        qPrintable(lista(escrita)));
    std::printf("| the memo read before the run (CPU) | %.0f ms | %s |\n", mediana(leitura),
                qPrintable(lista(leitura)));
    std::printf("| the same over the previous run's orders | %.0f ms | %s |\n", mediana(reescrita),
                qPrintable(lista(reescrita)));
    std::printf("| one insert per order (from %d, scaled) | %.0f ms | %s |\n", amostra,
                mediana(antes), qPrintable(lista(antes)));

    std::printf("\n| cancel asked | honoured after (median) | runs (ms) |\n|---|---|---|\n");
    const struct {
        const char* nome;
        AndamentoRelatorio::Fase fase;
        qint64 aposMs;
    } pontos[] = {
        {"writing the keys, at once", AndamentoRelatorio::Fase::Filtros, 0},
        {"writing the keys, 150 ms in", AndamentoRelatorio::Fase::Filtros, 150},
        {"production statement, 300 ms in", AndamentoRelatorio::Fase::Producao, 300},
        {"entries statement, 300 ms in", AndamentoRelatorio::Fase::Entradas, 300},
    };
    for (const auto& p : pontos) {
        QList<double> tempos;
        int antesDoPedido = 0;
        for (int r = 0; r < runs; ++r) {
            const double ms = cancelaEm(filtro, p.fase, p.aposMs);
            if (ms < 0)
                ++antesDoPedido;
            else
                tempos << ms;
        }
        std::printf("| %s | %.0f ms | %s%s |\n", p.nome, mediana(tempos), qPrintable(lista(tempos)),
                    antesDoPedido
                        ? qPrintable(QStringLiteral(" (%1 runs ended first)").arg(antesDoPedido))
                        : "");
    }
    return 0;
}

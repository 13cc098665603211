// Times the traces' data step on the demo data: the origin of one production order, the recall
// of the slaughter day whose carcasses the most weighings took and that of the last whole
// slaughter day, each the median of several runs, wall time of the whole step (the statements,
// their rows into the data sets, the sums). One more run of each waits on the event loop, as a
// window does, and gives the longest time the loop did not turn. On a private cluster:
// db/cluster.sh up DIR --scale 300.
//
//   trace_bench --cluster DIR [--runs N]

#include "data/U_Global_Library.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "reports/AndamentoRelatorio.h"
#include "reports/Rastreio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace desossa;

namespace {

QVariant umValor(const QString& sql) {
    DbQuery q(Global_Library->DBXConnection);
    q.setSql(sql);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

// Median wall time in ms of `runs` runs of `passo`, and what the last run reached.
double mediana(int runs, const std::function<void()>& passo) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        passo();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The longest the event loop went without turning while `passo` ran with a window's wait, in
// ms; the time after its last turn (the sums) counts too.
double maiorParada(const std::function<void(AndamentoRelatorio&)>& passo) {
    AndamentoRelatorio andamento;
    andamento.espera = PgResultStream::Wait::EventLoop;
    QElapsedTimer desde;
    double maior = 0.0;
    QTimer batida;
    batida.setInterval(0);
    QObject::connect(&batida, &QTimer::timeout, [&] {
        maior = std::max(maior, double(desde.nsecsElapsed()) / 1e6);
        desde.restart();
    });
    desde.start();
    batida.start();
    passo(andamento);
    return std::max(maior, double(desde.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    QString clusterDir;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--cluster")
            clusterDir = args[++i];
        else if (args[i] == u"--runs")
            runs = std::max(1, args[++i].toInt());
    }
    if (clusterDir.isEmpty()) {
        std::fprintf(stderr, "usage: trace_bench --cluster DIR [--runs N]\n");
        return 1;
    }
    qputenv("DESOSSA_CONFIG", QDir(clusterDir).filePath(QStringLiteral("desossa.conf")).toUtf8());
    TGlobal_Library library;
    Global_Library = &library;
    QFile conexao(QDir(clusterDir).filePath(QStringLiteral("connection.txt")));
    if (!conexao.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(conexao.fileName()));
        return 2;
    }
    applyConnectionText(library.DBXConnection, QString::fromUtf8(conexao.readAll()));
    library.DBXConnection.open();

    // A busy order of the last production day.
    const QDate dia =
        umValor(QStringLiteral("select max(data_producao) from zenta_pcp.lote_entrada")).toDate();
    const int ordem =
        umValor(QStringLiteral("select id_tabela_pcp from zenta_pcp.lote_entrada where "
                               "data_producao = DATE '%1' and id_tabela_pcp is not null "
                               "group by id_tabela_pcp order by count(*) desc limit 1")
                    .arg(dia.toString(Qt::ISODate)))
            .toInt();
    // The slaughter day whose carcasses the most weighings took: the largest recall of one day.
    const QDate abate =
        umValor(
            QStringLiteral(
                "select coalesce(r.data_abate, le.data_abate) from zenta_pec.pesagem_desossa pd "
                "join zenta_pcp.lote_entrada le on le.id_lote_entrada = pd.id_lote_entrada "
                "left join zenta_pec.registro_abate r on r.id_registro_abate = "
                "pd.id_registro_abate group by 1 order by count(*) desc limit 1"))
            .toDate();
    // The last slaughter day whose carcasses were all deboned by the last production day.
    const QDate ultimo =
        umValor(QStringLiteral(
                    "select cast(max(data_abate) as date) - 1 from zenta_pec.registro_abate"))
            .toDate();
    std::printf(
        "order %d of %s; slaughter days %s (most weighings) and %s (last whole); %d runs "
        "each\n\n",
        ordem, qPrintable(dia.toString(Qt::ISODate)), qPrintable(abate.toString(Qt::ISODate)),
        qPrintable(ultimo.toString(Qt::ISODate)), runs);
    std::printf(
        "| Trace | orders | production rows | entries rows | data step (median) | longest "
        "stall, window's wait |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    const auto linha = [](const char* nome, const Rastreio& r, double ms, double parada) {
        std::printf("| %s | %zu | %d | %d | %.0f ms | %.0f ms |\n", nome, r.ordens().size(),
                    r.dados.cds_Relatorio.rowCount(), r.dados.cds_RelEntradas.rowCount(), ms,
                    parada);
    };
    Rastreio origem;
    const double origemMs = mediana(runs, [&] { origem.origem(ordem); });
    linha("origin of one order", origem, origemMs,
          maiorParada([&](AndamentoRelatorio& a) { origem.origem(ordem, 0, &a); }));
    for (const QDate& d : {abate, ultimo}) {
        Rastreio recolhimento;
        const PedidoRecolhimento pedido{d, d, {}, {}, 0};
        const double ms = mediana(runs, [&] { recolhimento.recolhimento(pedido); });
        linha(d == abate ? "recall of the busiest slaughter day" : "recall of the last whole day",
              recolhimento, ms,
              maiorParada([&](AndamentoRelatorio& a) { recolhimento.recolhimento(pedido, &a); }));
    }
    return 0;
}

// Times the data step of a report run (keys 1-3 written, both report data sets opened) against
// psql running the same statements with the same key contents, and against the floor: reading
// the base rows the queries must read at least (the key-1 lots with their items, their weighings
// with their lots) and shipping the final rows already made. On the demo data of a private
// cluster: db/cluster.sh up DIR --scale 300 (about 1,000,000 production lots).
//
//   data_step_bench --cluster DIR [--runs N] [--month-runs N]

#include "data/SqlCatalogue.h"
#include "data/U_Global_Library.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/NamedParameters.h"
#include "engine/sql/PgLiteral.h"
#include "reports/AjusteSessaoRelatorio.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioDadosEtapas.h"

#include <malloc.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <cstdio>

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

void conecta(TGlobal_Library& library, const QString& texto) {
    DbConnection& db = library.DBXConnection;
    applyConnectionText(db, texto);
    db.open();
}

QVariant umValor(const QString& sql) {
    DbQuery q(Global_Library->DBXConnection);
    q.setSql(sql);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

// Resident set in bytes.
qint64 rss() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes the allocator has handed out and not got back: unlike the resident set, not lowered by
// memory a previous run freed and this one reused.
qint64 heap() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The statement with its parameters written as the literals the module's binder sends.
QString comLiterais(const QString& sql, const QVariantMap& valores) {
    const NamedParameters p = parseNamedParameters(sql);
    QStringList literais;
    for (const QString& nome : p.occurrences) literais << pgLiteral(valores.value(nome));
    return p.join(literais);
}

struct Cenario {
    const char* nome;
    FiltroRastreabilidade filtro;
};

struct Medida {
    int linhasRelatorio = 0, linhasEntradas = 0, chave1 = 0;
};

// What psql measured in one run, in ms.
struct TemposPsql {
    double passo = 0;       // the data step's statements (keys and both queries)
    double envioFinal = 0;  // shipping both queries' rows, already made, to the client
};

// Runs a psql script and returns the sum of \timing per section; a line "\echo ==" starts the
// next section.
QList<double> rodaPsql(const QString& clusterDir, const QString& usuario, const QString& senha,
                       const QString& script) {
    const QUrl url(Global_Library->DBXConnection.serverName());
    const QUrlQuery query(url);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), senha);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-h"), query.queryItemValue(QStringLiteral("host")),
             QStringLiteral("-p"), query.queryItemValue(QStringLiteral("port")),
             QStringLiteral("-U"), usuario, QStringLiteral("-d"), url.path().mid(1)});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "psql failed (%s): %s\n", qPrintable(clusterDir),
                     p.readAllStandardError().constData());
        std::exit(3);
    }
    QList<double> secoes{0};
    static const QRegularExpression linha(QStringLiteral("^(==|Time: ([0-9.]+) ms)"),
                                          QRegularExpression::MultilineOption);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = linha.globalMatch(saida); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == u"==")
            secoes << 0;
        else
            secoes.last() += m.captured(2).toDouble();
    }
    return secoes;
}

// The floor of a scenario, in ms: reading the lots of its orders with their items, and their
// weighings with their lots, on the server (COPY to /dev/null, as the administrator, since only
// a superuser may write a server file).
struct Piso {
    double lotes = 0, pesagens = 0;
};

Piso piso(const QString& clusterDir) {
    // Key 1 as the module's session wrote it (the administrator sees every session's rows).
    const QUuid sessao(
        umValor(QStringLiteral("select current_setting('zenta.sessao')")).toString());
    if (sessao.isNull()) {
        std::fprintf(stderr, "the module's session has no token\n");
        std::exit(3);
    }
    const QString ordens = QStringLiteral(
                               "(SELECT numero FROM zenta.clausula_in_sessao "
                               "WHERE sessao = '%1' AND chave = 1)")
                               .arg(sessao.toString(QUuid::WithoutBraces));
    QString script = QStringLiteral("\\set QUIET on\n\\timing on\n");
    script += QStringLiteral(
                  "COPY (SELECT l.*, i.* FROM zenta_pcp.lote_entrada l "
                  "JOIN zenta_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp "
                  "WHERE l.id_tabela_pcp IN %1) TO '/dev/null';\n\\echo ==\n")
                  .arg(ordens);
    script +=
        QStringLiteral(
            "COPY (SELECT pd.*, le.* FROM zenta_pcp.ordem_producao op "
            "JOIN zenta_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao "
            "JOIN zenta_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada "
            "WHERE op.id_tabela_pcp IN %1) TO '/dev/null';\n")
            .arg(ordens);
    const QList<double> t =
        rodaPsql(clusterDir, QStringLiteral("zenta_admin"),
                 leArquivo(QDir(clusterDir).filePath(QStringLiteral("admin_password"))), script);
    return {t.value(0), t.value(1)};
}

// psql runs, on its own session, what the module's data step runs: the three keys rewritten and
// the two queries, output discarded; the statements' own times (\timing) are summed.
TemposPsql psql(const QString& clusterDir, const Cenario& c) {
    // The flags the run binds, from its filter, whichever side goes first.
    const IndicadoresFiltro indicadores = c.filtro.indicadores();
    const FiltroRastreabilidade& f = c.filtro;
    const QVariantMap valores{
        {QStringLiteral("data_inicial"), f.dataInicio},
        {QStringLiteral("data_final"), f.dataFim},
        {QStringLiteral("id_linha_producao"), double(f.idLinhaProducao)},
        {QStringLiteral("filtrar_data_producao"), int(indicadores.filtrarDataProducao)},
        {QStringLiteral("data_abate_inicial"), f.dataAbateInicio},
        {QStringLiteral("data_abate_final"), f.dataAbateFim},
        {QStringLiteral("filtrar_tipo_peca"), int(indicadores.filtrarTipoPeca)},
        {QStringLiteral("filtrar_destino"), int(indicadores.filtrarDestino)},
        {QStringLiteral("filtrar_data_abate"), int(indicadores.filtrarDataAbate)},
        {QStringLiteral("data_producao_inicial"), f.dataInicio},
        {QStringLiteral("data_producao_final"), f.dataFim},
    };
    const SqlDialect pg = SqlDialect::PostgreSql;
    QStringList lotes{sqlText("LotesOrdemProducao.Inicio", pg)};
    if (f.idLinhaProducao != 0)
        lotes << sqlText("LotesOrdemProducao.Linha", pg) +
                     QStringLiteral("'%1'").arg(f.idLinhaProducao);
    if (f.filtrarDataProducao) lotes << sqlText("LotesOrdemProducao.DataProducao", pg);
    lotes << sqlText("LotesOrdemProducao.Fim", pg);
    const QString insereLotes = sqlText("InsereOrdemProducaoLote.Inicio", pg) + u'\n' +
                                lotes.join(u'\n') + u'\n' +
                                sqlText("InsereOrdemProducaoLote.Fim", pg);

    QString script;
    script += QStringLiteral("\\set QUIET on\n\\o /dev/null\n");
    script +=
        QStringLiteral("SELECT zenta.set_role_zenta_user(%1);\n")
            .arg(pgLiteral(QSettings(QDir(clusterDir).filePath(QStringLiteral("desossa.conf")),
                                     QSettings::IniFormat)
                               .value(QStringLiteral("database/role_password"))));
    script +=
        QStringLiteral("SELECT zenta.set_nls_parameters();\nSELECT pkg_zenta.set_empresa(1);\n");
    // The data step runs its two queries with these settings (AjusteSessaoRelatorio).
    script += QStringLiteral(
                  "SELECT set_config('work_mem', '%1', false), "
                  "set_config('jit', 'off', false);\n")
                  .arg(QString::fromLatin1(AjusteSessaoRelatorio::kWorkMem));
    script += QStringLiteral("\\timing on\n");
    script += QStringLiteral("DELETE FROM zenta.clausula_in WHERE chave = 1;\n");
    script += comLiterais(insereLotes, valores) + QStringLiteral(";\n");
    script += QStringLiteral("DELETE FROM zenta.clausula_in WHERE chave = 3;\n");
    script += QStringLiteral("DELETE FROM zenta.clausula_in WHERE chave = 2;\n");
    for (int r = 1; r <= 3; ++r)
        script += QStringLiteral("INSERT INTO zenta.clausula_in (chave, numero) VALUES (2, %1);\n")
                      .arg(r);
    script += comLiterais(sqlText("Q_Relatorio", pg), valores) + QStringLiteral(";\n");
    script += comLiterais(sqlText("Q_RelEntradas", pg), valores) + QStringLiteral(";\n");
    // The final rows made once more, kept on the server, then only shipped.
    script += QStringLiteral("\\timing off\nCREATE TEMP TABLE final_relatorio AS ") +
              comLiterais(sqlText("Q_Relatorio", pg), valores) + QStringLiteral(";\n");
    script += QStringLiteral("CREATE TEMP TABLE final_entradas AS ") +
              comLiterais(sqlText("Q_RelEntradas", pg), valores) + QStringLiteral(";\n");
    script += QStringLiteral(
        "\\echo ==\n\\timing on\nSELECT * FROM final_relatorio;\n"
        "SELECT * FROM final_entradas;\n");

    const QList<double> t =
        rodaPsql(clusterDir, QStringLiteral("zenta_app"),
                 leArquivo(QDir(clusterDir).filePath(QStringLiteral("app_password"))), script);
    return {t.value(0), t.value(1)};
}

double mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    QString clusterDir;
    int runs = 5;
    int monthRuns = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--cluster")
            clusterDir = args[++i];
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
        else if (args[i] == u"--month-runs")
            monthRuns = args[++i].toInt();
    }
    const bool explica = args.contains(QStringLiteral("--explain"));
    if (clusterDir.isEmpty()) {
        std::fprintf(stderr,
                     "usage: data_step_bench --cluster DIR [--runs N] [--month-runs N] "
                     "[--explain]\n");
        return 1;
    }
    qputenv("DESOSSA_CONFIG", QDir(clusterDir).filePath(QStringLiteral("desossa.conf")).toUtf8());

    TGlobal_Library library;
    Global_Library = &library;
    conecta(library, leArquivo(QDir(clusterDir).filePath(QStringLiteral("connection.txt"))));

    const QDate dia =
        umValor(QStringLiteral("select max(data_producao) from zenta_pcp.lote_entrada")).toDate();
    const int linha =
        umValor(QStringLiteral("select l.id_linha_producao from zenta_pcp.lote_entrada l "
                               "join zenta_pcp.linha_producao lp using (id_linha_producao) "
                               "where lp.tipo_processo = 'D' and l.data_producao = DATE '%1' "
                               "group by l.id_linha_producao order by count(*) desc limit 1")
                    .arg(dia.toString(Qt::ISODate)))
            .toInt();
    const qint64 lotes =
        umValor(QStringLiteral("select count(*) from zenta_pcp.lote_entrada")).toLongLong();
    std::printf("demo data: %lld lots, last production day %s, busiest deboning line %d\n", lotes,
                qPrintable(dia.toString(Qt::ISODate)), linha);

    FiltroRastreabilidade base;
    base.dataAbateInicio = base.dataAbateFim = dia.addDays(-1);
    Cenario umDia{"one line, one day", base};
    umDia.filtro.idLinhaProducao = linha;
    umDia.filtro.dataInicio = umDia.filtro.dataFim = dia;
    Cenario umMes{"all lines, one month", base};
    umMes.filtro.dataInicio = dia.addDays(-29);
    umMes.filtro.dataFim = dia;

    if (explica) {
        // The month's two plans, run as the data step runs them; the join and aggregate lines
        // carry the estimated and the actual rows.
        RelatorioDados dados;
        dados.executa(umMes.filtro);
        const AjusteSessaoRelatorio ajuste(Global_Library->DBXConnection);
        for (const char* nome : {"Q_Relatorio", "Q_RelEntradas"}) {
            DbQuery q(Global_Library->DBXConnection);
            q.setSql(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") +
                     sqlText(nome, SqlDialect::PostgreSql));
            const FiltroRastreabilidade& f = umMes.filtro;
            RelatorioDadosEtapas::vinculaParametros(q, f);
            q.exec();
            std::printf("%s, all lines, one month:\n", nome);
            while (q.next()) std::printf("%s\n", qPrintable(q.value(0).toString()));
        }
        Global_Library = nullptr;
        return 0;
    }

    for (const Cenario* cenario : {&umDia, &umMes}) {
        const Cenario& c = *cenario;
        const int vezes = cenario == &umDia ? runs : monthRuns;
        QList<double> modulo, viaPsql, envio, pisoLotes, pisoPesagens;
        Medida m;
        {
            // Warm-up, untimed: both sides then read from the same warm caches.
            RelatorioDados dados;
            dados.executa(c.filtro);
        }
        for (int r = 0; r < vezes; ++r) {
            RelatorioDados dados;
            // Alternate which side goes first.
            TemposPsql tp;
            if (r % 2 == 1) tp = psql(clusterDir, c);
            const qint64 antes = rss(), heapAntes = heap();
            QElapsedTimer t;
            t.start();
            dados.executa(c.filtro);
            modulo << double(t.nsecsElapsed()) / 1e6;
            const qint64 depois = rss(), heapDepois = heap();
            m.linhasRelatorio = dados.cds_Relatorio.rowCount();
            m.linhasEntradas = dados.cds_RelEntradas.rowCount();
            m.chave1 =
                umValor(QStringLiteral("select count(*) from zenta.clausula_in where chave = 1"))
                    .toInt();
            if (r == 0 && m.linhasRelatorio > 0) {
                const double linhas = m.linhasRelatorio + m.linhasEntradas;
                std::printf(
                    "  memory: %.0f bytes per row held (both data sets, RSS growth), %.0f on "
                    "the heap\n",
                    double(depois - antes) / linhas, double(heapDepois - heapAntes) / linhas);
            }
            if (r % 2 == 0) tp = psql(clusterDir, c);
            viaPsql << tp.passo;
            envio << tp.envioFinal;
            const Piso f = piso(clusterDir);
            pisoLotes << f.lotes;
            pisoPesagens << f.pesagens;
            std::printf(
                "  run %d: module %.0f ms, psql %.0f ms; floor: lots+items %.0f ms, "
                "weighings+lots %.0f ms, final rows shipped %.0f ms\n",
                r + 1, modulo.last(), viaPsql.last(), pisoLotes.last(), pisoPesagens.last(),
                envio.last());
        }
        const double mod = mediana(modulo), ps = mediana(viaPsql);
        const double chao = mediana(pisoLotes) + mediana(pisoPesagens) + mediana(envio);
        std::printf("%s: key 1 %d orders, %d main rows, %d entry rows\n", c.nome, m.chave1,
                    m.linhasRelatorio, m.linhasEntradas);
        std::printf("  module %.0f ms, psql %.0f ms (medians of %d), ratio %.2f\n", mod, ps, vezes,
                    mod / ps);
        std::printf(
            "  floor %.0f ms (lots+items %.0f, weighings+lots %.0f, final rows shipped "
            "%.0f); module / floor %.2f\n",
            chao, mediana(pisoLotes), mediana(pisoPesagens), mediana(envio), mod / chao);
    }

    // Key 1 from about 20,000 orders: ten days of all lines.
    FiltroRastreabilidade dez = base;
    dez.dataInicio = dia.addDays(-9);
    dez.dataFim = dia;
    QList<double> tempos;
    int ordens = 0;
    for (int r = 0; r < runs; ++r) {
        RelatorioDados dados;
        QElapsedTimer t;
        t.start();
        RelatorioDadosEtapas::InsereOrdemProducaoLote(dados, dez);
        tempos << double(t.nsecsElapsed()) / 1e6;
        ordens = umValor(QStringLiteral("select count(*) from zenta.clausula_in where chave = 1"))
                     .toInt();
    }
    std::printf("key 1 from the lots of ten days: %d orders in %.0f ms (median of %d)\n", ordens,
                mediana(tempos), runs);
    Global_Library = nullptr;
    return 0;
}

// report_run_bench: the report window's run on the month of the demo data, as a user meets it.
//   --mode window  "Visualiza" to the preview's first paint (page 1 on screen) and on to the
//                  final page count; the longest stall of the event loop to each; peak memory.
//   --mode cancel  cancel pressed during the production and the entries statements: time until
//                  the run has stopped.
//   --mode read    the two report statements read through Qt's driver and through the libpq
//                  reader, alternately (keys written once): the data step's reading part.
//   --mode arrival each statement through the libpq reader (keys written once): time to its
//                  first row (the server's work, up to its final sort), to its last row, and
//                  the reader's CPU time, i.e. what reading the rows as they come could overlap.
// Usage: report_run_bench --cluster DIR --mode M [--runs N]. Medians over the runs.
#include "data/SqlCatalogue.h"
#include "data/U_Global_Library.h"
#include "engine/data/MemDataSet.h"
#include "engine/report/ReportGenerator.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "engine/sql/PgResultStream.h"
#include "engine/ui/ReportViewer.h"
#include "forms/U_Preview7.h"
#include "reports/RelatorioDadosEtapas.h"
#include "reports/RelatorioLayout.h"
#include "reports/form/PainelAndamento.h"
#include "reports/form/U_RRastreabilidadeSinteseDesossa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include "controls/EditorData.h"

using namespace desossa;

namespace {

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

QString lista(const QList<double>& v) {
    QStringList t;
    for (double x : v) t << QString::number(x, 'f', 0);
    return t.join(u' ');
}

// Peak resident set, in MB.
double picoMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

// Records the longest gap between turns of the event loop while armed (ms).
struct Relogio {
    QTimer timer;
    QElapsedTimer desde;
    QElapsedTimer inicio;
    qint64 maior = 0;
    qint64 maiorAte = 0;            // when the longest stall ended, ms from arming
    qint64 dadosMaior = -1;         // the longest stall of the data step
    qint64 dadosFim = -1;           // when the preview first turned the loop, ms from arming
    std::function<QString()> onde;  // what the run was doing, as the window shows it
    QString maiorOnde;              // ... when the longest stall ended
    Relogio() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!desde.isValid()) return;
            const qint64 intervalo = desde.restart();
            // The first turn inside the preview: what came before was the data step.
            if (CF_Preview7 && dadosMaior < 0) {
                dadosMaior = maior;
                dadosFim = inicio.elapsed();
            }
            if (intervalo > maior) {
                maior = intervalo;
                maiorAte = inicio.elapsed();
                maiorOnde = onde ? onde() : QString();
            }
        });
    }
    void arma() {
        maior = 0;
        maiorAte = 0;
        maiorOnde.clear();
        dadosMaior = -1;
        dadosFim = -1;
        inicio.start();
        desde.start();
        timer.start();
    }
    qint64 desarma() {
        timer.stop();
        desde.invalidate();
        return maior;
    }
};

// The preview's viewer, found by its name.
ui::ReportViewer* visor(const QObject* preview) {
    return preview->findChild<ui::ReportViewer*>(QStringLiteral("ppViewer1"));
}

// The first paint of the preview's viewer.
class PrimeiraPintura : public QObject {
public:
    std::function<void()> aoPintar;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && CF_Preview7 && o == visor(CF_Preview7)->viewport() &&
            aoPintar) {
            auto f = std::move(aoPintar);
            aoPintar = {};
            f();
        }
        return false;
    }
};

// The text of the progress panel's label `nome`.
QString texto(const PainelAndamento* painel, const char* nome) {
    return painel->findChild<QLabel*>(QString::fromLatin1(nome))->text();
}

// The filter window's progress panel and preview button, found by their names.
PainelAndamento* painelDe(const QWidget& form) {
    return form.findChild<PainelAndamento*>(QStringLiteral("pnlAndamento"));
}
QToolButton* visualizaDe(const QWidget& form) {
    return form.findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
}

void modoJanela(TF_RRastreabilidadeSinteseDesossa& form, int runs) {
    PainelAndamento* painel = painelDe(form);
    QList<double> pagina1, final, paradas1, paradas, paradasDados, posDados;
    int paginas1 = 0, paginas = 0;
    Relogio relogio;
    relogio.onde = [painel] {
        if (CF_Preview7) return QStringLiteral("preview");
        return texto(painel, "lblFase") + QStringLiteral(" ") + texto(painel, "lblLinhas");
    };
    PrimeiraPintura pintura;
    qApp->installEventFilter(&pintura);
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        // Page 1 on screen, then the rest generated between events up to the final count.
        pintura.aoPintar = [&] {
            pagina1 << double(t.elapsed());
            paradas1 << double(relogio.maior);
            paradasDados << double(relogio.dadosMaior);
            posDados << double(relogio.inicio.elapsed() - relogio.dadosFim);
            ui::ReportViewer* viewer = visor(CF_Preview7);
            paginas1 = viewer->pageCount();
            auto fim = [&t, &final, &paradas, &paginas, &relogio, viewer] {
                final << double(t.elapsed());
                paradas << double(relogio.desarma());
                paginas = viewer->pageCount();
                QTimer::singleShot(0, CF_Preview7, &QWidget::close);
            };
            if (!viewer->isGenerating())
                fim();
            else
                QObject::connect(viewer, &ui::ReportViewer::generationFinished, viewer, fim,
                                 Qt::SingleShotConnection);
        };
        relogio.arma();
        t.start();
        visualizaDe(form)->click();
        std::printf(
            "run %d: page 1 painted %.0f ms, %.0f ms after the data step (%d pages made then, "
            "longest stall so far %.0f ms, of the data step %.0f ms); final count %d pages at "
            "%.0f ms, longest stall %.0f ms ending at %lld ms (%s)\n",
            r + 1, pagina1.value(r), posDados.value(r), paginas1, paradas1.value(r),
            paradasDados.value(r), paginas, final.value(r), paradas.value(r), relogio.maiorAte,
            qPrintable(relogio.maiorOnde));
        std::fflush(stdout);
    }
    std::printf(
        "window: page 1 painted median %.0f ms (%s), %.0f ms after the data step (%s); final "
        "page count %d at median %.0f ms "
        "(%s); longest stall median %.0f ms (%s), to page 1 %.0f ms (%s), of the data step "
        "%.0f ms (%s); peak RSS %.0f MB\n",
        mediana(pagina1), qPrintable(lista(pagina1)), mediana(posDados),
        qPrintable(lista(posDados)), paginas, mediana(final), qPrintable(lista(final)),
        mediana(paradas), qPrintable(lista(paradas)), mediana(paradas1),
        qPrintable(lista(paradas1)), mediana(paradasDados), qPrintable(lista(paradasDados)),
        picoMb());
}

void modoCancela(TF_RRastreabilidadeSinteseDesossa& form, int runs) {
    PainelAndamento* painel = painelDe(form);
    for (const QString& fase :
         {QStringLiteral("Pesquisando a produção…"), QStringLiteral("Pesquisando as entradas…")}) {
        QList<double> atrasos;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer naFase, cancelado;
            QTimer vigia;
            vigia.setInterval(10);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    atrasos << double(cancelado.elapsed());
                    box->accept();
                    return;
                }
                if (cancelado.isValid() || texto(painel, "lblFase") != fase) return;
                if (!naFase.isValid()) naFase.start();
                // A second into the statement, while the server works on it.
                if (naFase.elapsed() < 1000) return;
                cancelado.start();
                painel->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
            });
            vigia.start();
            visualizaDe(form)->click();
            if (CF_Preview7) CF_Preview7->close();
        }
        std::printf("cancel during \"%s\": honoured after median %.0f ms (%s)\n", qPrintable(fase),
                    mediana(atrasos), qPrintable(lista(atrasos)));
    }
}

// The two statements, bound as the run binds them.
DbQuery* preparaConsulta(DbQuery& q, const char* nome, const FiltroRastreabilidade& f) {
    q.setSql(sqlText(nome, SqlDialect::PostgreSql));
    RelatorioDadosEtapas::vinculaParametros(q, f);
    return &q;
}

void modoLeitura(const FiltroRastreabilidade& filtro, int runs) {
    RelatorioDados dados;
    QElapsedTimer t;
    t.start();
    dados.executa(filtro);  // keys, and a warm-up
    std::printf("data step with the libpq reader (warm-up): %.0f ms\n", double(t.elapsed()));
    DbConnection& db = Global_Library->DBXConnection;
    QList<double> viaQt, viaLibpq;
    for (int r = 0; r < runs; ++r) {
        for (int lado = 0; lado < 2; ++lado) {
            const bool qt = (lado + r) % 2 == 0;
            double ms = 0;
            for (const char* nome : {"Q_Relatorio", "Q_RelEntradas"}) {
                MemDataSet ds;
                DbQuery q(db);
                preparaConsulta(q, nome, filtro);
                t.restart();
                if (qt) {
                    ds.open(q);
                } else {
                    PgResultStream s(db);
                    s.run(q.boundText());
                    const QStringList campos = s.fieldNames();
                    const int n = int(s.rowCount());
                    ds.setColumns(campos, s.takeColumns(), n);
                }
                ms += double(t.elapsed());
            }
            (qt ? viaQt : viaLibpq) << ms;
            std::printf("run %d %s: %.0f ms\n", r + 1, qt ? "Qt driver" : "libpq reader", ms);
            std::fflush(stdout);
        }
    }
    std::printf(
        "both statements read: Qt driver median %.0f ms (%s); libpq reader median %.0f "
        "ms (%s)\n",
        mediana(viaQt), qPrintable(lista(viaQt)), mediana(viaLibpq), qPrintable(lista(viaLibpq)));
}

// CPU time of this thread, in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void modoChegada(const FiltroRastreabilidade& filtro, int runs) {
    RelatorioDados dados;
    dados.executa(filtro);  // keys, and a warm-up
    DbConnection& db = Global_Library->DBXConnection;
    for (const char* nome : {"Q_Relatorio", "Q_RelEntradas"}) {
        QList<double> primeira, ultima, cpu;
        qint64 linhas = 0;
        for (int r = 0; r < runs; ++r) {
            DbQuery q(db);
            preparaConsulta(q, nome, filtro);
            const QString sql = q.boundText();
            QElapsedTimer t;
            PgResultStream s(db);
            const double cpu0 = cpuMs();
            t.start();
            s.run(sql);
            ultima << double(t.elapsed());
            cpu << cpuMs() - cpu0;
            primeira << double(s.firstRowMs());
            linhas = s.rowCount();
            std::printf("%s run %d: first row %.0f ms, last row %.0f ms, reader CPU %.0f ms\n",
                        nome, r + 1, primeira.last(), ultima.last(), cpu.last());
            std::fflush(stdout);
        }
        std::printf(
            "%s (%lld rows): first row median %.0f ms (%s); last row median %.0f ms (%s); "
            "reader CPU median %.0f ms (%s)\n",
            nome, linhas, mediana(primeira), qPrintable(lista(primeira)), mediana(ultima),
            qPrintable(lista(ultima)), mediana(cpu), qPrintable(lista(cpu)));
    }
    // What generation adds before page 1 can show, over the data the warm-up read.
    const auto relatorio = criaPpRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas);
    QList<double> pagina1;
    int feitas = 0;
    for (int r = 0; r < runs; ++r) {
        report::ReportGenerator gerador(*relatorio);
        const double cpu0 = cpuMs();
        gerador.page(0);
        pagina1 << cpuMs() - cpu0;
        feitas = gerador.generatedPageCount();
    }
    std::printf("page 1 generated: CPU median %.0f ms (%s), %d pages made with it\n",
                mediana(pagina1), qPrintable(lista(pagina1)), feitas);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString cluster, modo = QStringLiteral("window");
    int runs = 5;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--cluster")
            cluster = args[++i];
        else if (args[i] == u"--mode")
            modo = args[++i];
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
    }
    if (cluster.isEmpty()) {
        std::fprintf(stderr,
                     "usage: report_run_bench --cluster DIR --mode window|cancel|read|arrival "
                     "[--runs N]\n");
        return 1;
    }
    qputenv("DESOSSA_CONFIG", QDir(cluster).filePath(QStringLiteral("desossa.conf")).toUtf8());
    TGlobal_Library library;
    Global_Library = &library;
    QFile conexao(QDir(cluster).filePath(QStringLiteral("connection.txt")));
    if (!conexao.open(QIODevice::ReadOnly)) return 1;
    applyConnectionText(library.DBXConnection, QString::fromLatin1(conexao.readAll()));
    library.DBXConnection.open();

    const QDate dia =
        umValor(QStringLiteral("select max(data_producao) from zenta_pcp.lote_entrada")).toDate();
    if (modo == u"read" || modo == u"arrival") {
        FiltroRastreabilidade f;
        f.dataInicio = dia.addDays(-29);
        f.dataFim = dia;
        f.dataAbateInicio = f.dataAbateFim = dia.addDays(-1);
        if (modo == u"read")
            modoLeitura(f, runs);
        else
            modoChegada(f, runs);
        return 0;
    }
    TF_RRastreabilidadeSinteseDesossa form;
    form.show();
    form.findChild<EditorData*>(QStringLiteral("dtDataInicio"))->setDate(dia.addDays(-29));
    form.findChild<EditorData*>(QStringLiteral("dtDataFim"))->setDate(dia);
    if (modo == u"cancel")
        modoCancela(form, runs);
    else
        modoJanela(form, runs);
    Global_Library = nullptr;
    return 0;
}

// Times the row exports (XLSX in the library's constant-memory mode, and CSV) of a month of the
// report at demo scale: the data step runs once against a private cluster's demo data, then each
// export is written --runs times; time and peak memory growth per run, medians printed.
//
//   table_export_bench --cluster DIR [--runs N] [--days N] [--out DIR]
//   table_export_bench --synthetic ROWS [--runs N] [--out DIR]    (no database)
//   --only xlsx|csv writes one of the two (for profiles of one writer); --only resumo writes a
//   workbook of the summary sheet alone (its totals over every row, tables and charts), --only
//   rows the workbook without it

#include "data/U_Global_Library.h"
#include "engine/core/DataSource.h"
#include "engine/sql/ConnectionText.h"
#include "engine/sql/DbQuery.h"
#include "engine/table/CsvWriter.h"
#include "engine/table/XlsxWriter.h"
#include "reports/RelatorioDados.h"
#include "reports/RelatorioPlanilhas.h"

#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace desossa;

namespace {

QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return QString::fromUtf8(f.readAll()).trimmed();
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 status(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ')[0].toLongLong() *
                   1024;
    }
    return 0;
}

// Starts a new peak: the kernel resets VmHWM to the current resident set.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Rows shaped like the report's two pipelines, for runs without a database.
class SyntheticRows : public DataSource {
public:
    SyntheticRows(QStringList fields, int rows) : fields_(std::move(fields)), rows_(rows) {}
    int rowCount() const override { return rows_; }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int field) const override { return fields_.value(field); }
    int fieldIndex(const QString& name) const override {
        return int(fields_.indexOf(name.toUpper()));
    }
    QVariant value(int row, int field) const override {
        static const QString texts[] = {
            QStringLiteral("Rastreabilidade - Síntese de Desossa (Produção)"),
            QStringLiteral("Picanha"),
            QStringLiteral("001-04507-26348-0"),
            QStringLiteral("Resfriado"),
            QStringLiteral("Arábia Saudita (Halal)"),
            QStringLiteral("Serviço de Inspeção Federal - SIF 4507 - Promissão/SP")};
        const QString& name = fields_[field];
        // Made once, as the data sets share equal dates (local-time conversion is costly).
        static const QList<QVariant> dates = [] {
            QList<QVariant> out;
            for (int day = 1; day <= 15; ++day) out << QDateTime(QDate(2026, 12, day), QTime(0, 0));
            return out;
        }();
        // Sorted by process and date, as the report's rows are.
        if (name.startsWith(u"DATA")) return dates[qsizetype(qint64(row) * 15 / rows_)];
        if (name == u"PROCESSO") return texts[0];
        if (name == u"PESO") return 10.0 + (row % 997) * 0.013;
        if (name == u"QUANTIDADE" || name == u"VOLUME" || name == u"TOTAL") return double(row % 40);
        if (name == u"OP" || name == u"CODIGO_PRODUTO") return double(100000 + row % 5000);
        return texts[(row + field) % 6];
    }

private:
    QStringList fields_;
    int rows_;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The writing thread's own counters: user and system time apart (system time is the kernel's
// work for the library's temporary files), page faults and context switches.
struct Usage {
    double user = 0;
    double system = 0;
    long faults = 0;
    long switches = 0;  // voluntary and involuntary
};

Usage threadUsage() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {double(u.ru_utime.tv_sec) + u.ru_utime.tv_usec / 1e6,
            double(u.ru_stime.tv_sec) + u.ru_stime.tv_usec / 1e6, u.ru_minflt + u.ru_majflt,
            u.ru_nvcsw + u.ru_nivcsw};
}

// The machine's speed just now: the CPU time of a fixed job, the same instructions at every call
// (deflate of a fixed 4 MB text, as the library's packaging does). When an export's time moves
// with this, the machine changed, not the export's work.
double probeSeconds() {
    static const QByteArray text = [] {
        QByteArray out;
        for (int i = 0; out.size() < 4 << 20; ++i)
            out += "<c r=\"B" + QByteArray::number(i) + "\" s=\"1\"><v>" +
                   QByteArray::number(i % 977 * 0.013, 'g', 16) + "</v></c>";
        return out;
    }();
    const double start = threadCpuSeconds();
    const QByteArray packed = qCompress(text, 6);
    return packed.isEmpty() ? 0 : threadCpuSeconds() - start;
}

double loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

struct Result {
    QList<double> cpu;
    QList<double> seconds;
    QList<double> peakGrowthMb;
    QList<Usage> usage;
    QList<double> load;
    QList<double> probe;  // before and after the run, added
    QList<int> cpus;
    qint64 bytes = 0;
};

Result measure(int runs, const std::function<void()>& write, const QString& path) {
    Result r;
    for (int i = 0; i < runs; ++i) {
        const double probeBefore = probeSeconds();
        r.cpus << sched_getcpu();
        resetPeak();
        const qint64 before = status("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuSeconds();
        const Usage start = threadUsage();
        write();
        r.cpu << threadCpuSeconds() - cpu;
        const Usage end = threadUsage();
        r.usage << Usage{end.user - start.user, end.system - start.system,
                         end.faults - start.faults, end.switches - start.switches};
        r.load << loadAverage();
        r.probe << probeBefore + probeSeconds();
        r.seconds << timer.nsecsElapsed() / 1e9;
        r.peakGrowthMb << (status("VmHWM:") - before) / 1048576.0;
        r.bytes = QFileInfo(path).size();
    }
    return r;
}

void print(const char* name, const Result& r) {
    std::printf("%-5s median %.2f s CPU (runs:", name, median(r.cpu));
    for (const double s : r.cpu) std::printf(" %.2f", s);
    std::printf("), %.2f s wall (runs:", median(r.seconds));
    for (const double s : r.seconds) std::printf(" %.2f", s);
    std::printf("), peak growth median %.1f MB (runs:", median(r.peakGrowthMb));
    for (const double m : r.peakGrowthMb) std::printf(" %.1f", m);
    std::printf("), file %.1f MB\n", r.bytes / 1048576.0);
    for (qsizetype i = 0; i < r.usage.size(); ++i) {
        const Usage& u = r.usage[i];
        std::printf(
            "      run %lld: user %.2f s, system %.2f s, %ld page faults, %ld context "
            "switches, load %.1f, probe %.3f s, cpu %d\n",
            static_cast<long long>(i + 1), u.user, u.system, u.faults, u.switches, r.load[i],
            r.probe[i], r.cpus[i]);
    }
}

// The CSV's table: the first of rows, after the summary.
const table::TableSheet& productionRows(const table::TableSheets& sheets) {
    for (const table::TableSheet& sheet : sheets) {
        if (!sheet.summary) return sheet;
    }
    std::fprintf(stderr, "no table of rows\n");
    std::exit(2);
}

// Each writer `runs` times, or only the one named.
void exportBoth(const table::TableSheets& sheets, int runs, const QString& only, const QDir& out) {
    const QString xlsx = out.filePath(QStringLiteral("month.xlsx"));
    const QString csv = out.filePath(QStringLiteral("month.csv"));
    if (only.isEmpty() || only == u"xlsx")
        print("xlsx", measure(
                          runs, [&] { table::exportXlsx(sheets, xlsx); }, xlsx));
    if (only == u"resumo" || only == u"rows") {
        const bool summaries = only == u"resumo";
        table::TableSheets part;
        for (const table::TableSheet& sheet : sheets) {
            if (bool(sheet.summary) == summaries) part.push_back(sheet);
        }
        const QString path = out.filePath(only + QStringLiteral(".xlsx"));
        print(summaries ? "resumo" : "rows",
              measure(
                  runs, [&] { table::exportXlsx(part, path); }, path));
    }
    if (only.isEmpty() || only == u"csv")
        print("csv", measure(
                         runs, [&] { table::exportCsv(productionRows(sheets), csv); }, csv));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString clusterDir;
    QString outDir;
    int runs = 5;
    int days = 30;
    int synthetic = 0;
    QString only;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--cluster")
            clusterDir = args[++i];
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
        else if (args[i] == u"--days")
            days = args[++i].toInt();
        else if (args[i] == u"--out")
            outDir = args[++i];
        else if (args[i] == u"--synthetic")
            synthetic = args[++i].toInt();
        else if (args[i] == u"--only")
            only = args[++i];
    }
    QTemporaryDir temporary;
    const QDir out(outDir.isEmpty() ? temporary.path() : outDir);
    if (synthetic > 0) {
        // Main rows and entries in the month's proportions.
        SyntheticRows main(
            {"SIF", "CODIGO_RASTREABILIDADE", "VOLUME", "PESO", "DATA_PRODUCAO", "CODIGO_PRODUTO",
             "DESCRICAO_PRODUTO", "CONSERVACAO", "DESTINO", "PROCESSO", "QUANTIDADE", "OP"},
            synthetic / 2);
        SyntheticRows entries(
            {"DESCRICAO", "TIPO", "SIF", "DATA_ABATE", "PROCEDENCIA", "OP", "TOTAL", "PESO"},
            synthetic - synthetic / 2);
        std::printf("synthetic: %d rows\n", synthetic);
        exportBoth(planilhasDoRelatorio(&main, &entries, FiltroRastreabilidade{}), runs, only, out);
        return 0;
    }
    if (clusterDir.isEmpty()) {
        std::fprintf(stderr,
                     "usage: table_export_bench --cluster DIR [--runs N] [--days N] [--out DIR]\n");
        return 1;
    }
    qputenv("DESOSSA_CONFIG", QDir(clusterDir).filePath(QStringLiteral("desossa.conf")).toUtf8());

    TGlobal_Library library;
    Global_Library = &library;
    applyConnectionText(library.DBXConnection,
                        readFile(QDir(clusterDir).filePath(QStringLiteral("connection.txt"))));
    library.DBXConnection.open();

    DbQuery last(library.DBXConnection);
    last.setSql(QStringLiteral("select max(data_producao) from zenta_pcp.lote_entrada"));
    last.exec();
    const QDate day = last.next() ? last.value(0).toDate() : QDate::currentDate();

    FiltroRastreabilidade filtro;
    filtro.dataInicio = day.addDays(1 - days);
    filtro.dataFim = day;
    filtro.dataAbateInicio = filtro.dataAbateFim = day.addDays(-1);
    RelatorioDados dados;
    QElapsedTimer step;
    step.start();
    dados.executa(filtro);
    const int rows = dados.cds_Relatorio.rowCount() + dados.cds_RelEntradas.rowCount();
    std::printf("all lines, %s to %s: %d main rows + %d entries = %d rows (data step %.1f s)\n",
                qPrintable(filtro.dataInicio.toString(u"dd/MM/yyyy")),
                qPrintable(day.toString(u"dd/MM/yyyy")), dados.cds_Relatorio.rowCount(),
                dados.cds_RelEntradas.rowCount(), rows, step.nsecsElapsed() / 1e9);

    exportBoth(planilhasDoRelatorio(&dados.cds_Relatorio, &dados.cds_RelEntradas, filtro), runs,
               only, out);
    return 0;
}

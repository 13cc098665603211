/*
 * Binds the module's report to the bench rows and supplies what its before-print hook asks for, a
 * filter and a logo, both made here.
 */
#include "BenchReport.h"

#include "reports/FiltroRastreabilidade.h"
#include "reports/RelatorioBeforePrint.h"
#include "reports/RelatorioLayout.h"

#include <QColor>
#include <QDateTime>
#include <QImage>

namespace desossa::bench {

std::unique_ptr<report::Report> benchReport(const BenchData& data) {
    std::unique_ptr<report::Report> report = criaPpRelatorio(&data.main, &data.entries);
    FiltroRastreabilidade filtro;
    const int date = data.main.fieldIndex(QStringLiteral("DATA_PRODUCAO"));
    for (int row = 0; row < data.main.rowCount(); ++row) {
        const QDate produced = data.main.value(row, date).toDate();
        // The first row sets both ends of the span, since neither is valid yet.
        if (!filtro.dataInicio.isValid() || produced < filtro.dataInicio)
            filtro.dataInicio = produced;
        if (!filtro.dataFim.isValid() || produced > filtro.dataFim) filtro.dataFim = produced;
    }
    QImage logo(200, 70, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    // The lambdas hold copies, because the report outlives this function's locals.
    instalaBeforePrint(
        *report, [filtro] { return filtro; }, [logo] { return logo; });
    return report;
}

}  // namespace desossa::bench

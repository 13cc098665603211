#pragma once

#include "engine/table/ReportExport.h"
#include "reports/FiltroRastreabilidade.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace desossa {

// What the batch command was asked to do, read from its command line.
struct BatchOptions {
    QString connectionFile;  // holds the connection parameter text; never on the command line
    std::optional<double> company;
    std::optional<int> line;  // production line id; none: all lines
    // Missing production dates take the server's date, as the report window does.
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool allProductionDates = false;
    std::optional<QDate> slaughterFrom;
    std::optional<QDate> slaughterTo;
    QList<OrdemDigitada> orders;  // as the window reads its order memo
    QStringList destinations;
    bool traseiro = true;
    bool pontaAgulha = true;
    bool dianteiro = true;
    QString output = QStringLiteral("desossa-report.pdf");
    table::ExportFormat format = table::ExportFormat::Pdf;
    // Show the report in the preview window instead of writing the PDF.
    bool preview = false;
    // No progress on standard error.
    bool quiet = false;
    // A trace instead of the report: one order backward, or a slaughter range forward (the
    // slaughter dates, --sif and --line narrow it).
    std::optional<int> traceOrder;
    bool recall = false;
    QString sif;

    // Fills the filter as the report window would hold it; `today` is the server's date.
    FiltroRastreabilidade filter(const QDate& today) const;
};

// The options, or an error message for the user. `--help` is handled by the caller.
struct ParsedBatchOptions {
    std::optional<BatchOptions> options;
    QString error;
    bool help = false;
    QString helpText;
    bool version = false;
};

ParsedBatchOptions parseBatchOptions(const QStringList& arguments);

}  // namespace desossa

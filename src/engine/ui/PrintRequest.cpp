/*
 * Keeps one printer for the whole application and runs the print dialog and the print itself on
 * it. askPrinter leaves the chosen pages in the printer's from/to range, which the print run then
 * follows.
 */
#include "engine/ui/PrintRequest.h"

#include "engine/print/PagePainter.h"
#include "engine/ui/OutputProgress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace desossa::ui {

namespace {

// Owned by the application, so the printer goes before the print system does.
class PrinterHolder : public QObject {
public:
    using QObject::QObject;
    QPrinter printer{QPrinter::HighResolution};
};

QPointer<PrinterHolder> holder;

}  // namespace

QPrinter& modulePrinter() {
    // The QPointer turns null when the application deletes its children or releaseModulePrinter
    // runs, so the next call makes a new holder instead of using a dead one.
    if (!holder) holder = new PrinterHolder(QCoreApplication::instance());
    return holder->printer;
}

void releaseModulePrinter() {
    delete holder.data();
}

bool askPrinter(QPrintDialog& dialog, int pageCount, int currentPage) {
    QPrinter& printer = *dialog.printer();
    // Page numbers belong to the report they were chosen for.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    if (pageCount > 0) dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The current-page choice becomes a one-page range, 4 to 4 when page 4 is shown. A typed range
    // keeps its numbers, and the other choices end as 0, 0.
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setFromTo(currentPage, currentPage);
    } else if (printer.printRange() != QPrinter::PageRange) {
        printer.setFromTo(0, 0);
    }
    return true;
}

int printPages(report::ReportGenerator& pages, QPrinter& printer, QWidget* parent) {
    const auto progress = OutputProgress::forPrinting(parent);
    return report::printReport(pages, printer, 0, 0, progress.get());
}

}  // namespace desossa::ui

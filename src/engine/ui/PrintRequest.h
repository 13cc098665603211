#pragma once

class QPrintDialog;
class QPrinter;
class QWidget;

namespace desossa::report {
class ReportGenerator;
}

namespace desossa::ui {

// The one way a window sends a report to a printer: the print dialog asks for the printer and
// the pages, then the pages go out with a progress window. The preview's print and the filter
// windows' "Imprime" both come here.

// The module's one printer, as the platform had one: the printer, copies and paper chosen in any
// print dialog serve the next print, wherever it starts. It lives until the library is unloaded
// (or the application ends).
QPrinter& modulePrinter();
// The library's unload, once its windows are gone: nothing of its code may outlive the library in
// the host's application.
void releaseModulePrinter();

// Asks for the printer and the pages. `pageCount` bounds the range when the pages are known (0:
// not generated yet); `currentPage` (1-based; 0: none on screen) is offered as a choice. A range
// chosen for an earlier report is dropped; the printer, copies and other settings stay. On
// acceptance the printer's fromPage()..toPage() are the pages to print (0, 0: all of them). False
// when the user cancels.
bool askPrinter(QPrintDialog& dialog, int pageCount = 0, int currentPage = 0);

// Prints the pages the printer's range names, with "Imprimindo página k de N" over `parent`;
// generates what is needed. Returns the sheets printed.
int printPages(report::ReportGenerator& pages, QPrinter& printer, QWidget* parent);

}  // namespace desossa::ui

#pragma once

#include "engine/core/Progress.h"
#include "engine/report/Page.h"

#include <QPointF>

class QImage;
class QPainter;
class QPrinter;

namespace desossa::report {

class ReportGenerator;

// Paints a page with the painter's current transform, scaled pixelsPerMm device pixels per
// mm, with the page's top left corner at `origin` (device pixels). White background included.
void paintPage(const Page& page, QPainter& painter, double pixelsPerMm, const QPointF& origin = {});

// The page as an image: zoom 1.0 is the page's real size on a screen of `dpi`.
QImage renderPageImage(const Page& page, double zoom, double dpi = 96.0);

// Prints pages fromPage..toPage (1-based, inclusive; 0 for either: from the first / to the
// last) on the printer, one page per sheet, with the printer's copies, collation and page
// order (copies are left to the print system when it takes them). Generates what is needed.
// A printer writing a file writes it whole or not at all. `progress` hears of every sheet and
// may stop the job (Cancelled). Returns the sheets printed.
int printReport(ReportGenerator& generator, QPrinter& printer, int fromPage = 0, int toPage = 0,
                Progress* progress = nullptr);

}  // namespace desossa::report

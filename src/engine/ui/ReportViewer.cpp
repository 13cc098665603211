#include "engine/ui/ReportViewer.h"

#include "engine/report/Page.h"
#include "engine/report/PagePainter.h"
#include "engine/report/ReportDefinition.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/OutputProgress.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace desossa::ui {

namespace {
// Scroll step of the arrow keys and buttons, in pixels.
constexpr int kScrollStep = 20;
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The hosting window drives the keyboard; the viewer itself never takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // Always shown, so fitting the page width cannot make the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(report::Report* report) {
    generator_.reset();
    report_ = report;
    pageCount_ = 0;
    currentPage_ = 0;
    updateScrollBars();
    viewport()->update();
    setStatus(QString());
}

void ReportViewer::generate() {
    generator_.reset();
    pageCount_ = 0;
    currentPage_ = 0;
    if (!report_) throw std::logic_error("ReportViewer::generate without a report");
    setStatus(QStringLiteral("Gerando o relatório..."));
    try {
        auto generator = std::make_unique<report::ReportGenerator>(*report_);
        generator->page(0);
        // Whole reports generate in well under a second (docs/performance.md), and the page
        // count belongs in the status from the start.
        pageCount_ = generator->pageCount();
        generator_ = std::move(generator);
    } catch (...) {
        pageCount_ = 0;
        setStatus(QString());
        viewport()->update();
        throw;
    }
    showPage(1, true);
}

const report::Page* ReportViewer::page() const {
    if (!generator_ || currentPage_ < 1) return nullptr;
    return generator_->page(currentPage_ - 1);
}

void ReportViewer::firstPage() {
    gotoPage(1);
}
void ReportViewer::priorPage() {
    showPage(currentPage_ - 1, false);
}
void ReportViewer::nextPage() {
    showPage(currentPage_ + 1, false);
}
void ReportViewer::lastPage() {
    gotoPage(pageCount_);
}

void ReportViewer::gotoPage(int number) {
    // Signal even when the page stays, so a box that asked for page 99 shows the real one.
    showPage(number, true);
}

void ReportViewer::showPage(int number, bool forceSignal) {
    if (!generator_ || pageCount_ < 1) return;
    const int page = std::clamp(number, 1, pageCount_);
    const bool changed = page != currentPage_;
    if (changed) {
        currentPage_ = page;
        updateScrollBars();
        viewport()->update();
    }
    if (changed || forceSignal) {
        emit pageChanged();
        updateStatus();
    }
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent) {
    zoomPercentage_ = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

void ReportViewer::setPageSpace(int pixels) {
    pageSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color) {
    pageColor_ = color;
    viewport()->update();
}

double ReportViewer::screenPixelsPerMm() const {
    return logicalDpiX() / 25.4;
}

double ReportViewer::pixelsPerMm() const {
    const report::Page* shown = page();
    const QSizeF mm = shown ? shown->size : (report_ ? report_->page.pageSize() : QSizeF());
    const double available = std::max(1, viewport()->width() - 2 * pageSpace_);
    switch (zoomSetting_) {
        case ZoomSetting::PageWidth:
            if (mm.width() > 0) return available / mm.width();
            break;
        case ZoomSetting::WholePage:
            if (mm.width() > 0 && mm.height() > 0) {
                const double high = std::max(1, viewport()->height() - 2 * pageSpace_);
                return std::min(available / mm.width(), high / mm.height());
            }
            break;
        case ZoomSetting::Percentage:
            break;
    }
    return screenPixelsPerMm() * zoomPercentage_ / 100.0;
}

QSize ReportViewer::pageSizePixels() const {
    const report::Page* shown = page();
    if (!shown) return {};
    const double scale = pixelsPerMm();
    return QSize(std::max(1, int(std::lround(shown->size.width() * scale))),
                 std::max(1, int(std::lround(shown->size.height() * scale))));
}

QRect ReportViewer::pageRect() const {
    const QSize size = pageSizePixels();
    if (size.isEmpty()) return {};
    const int contentWidth = size.width() + 2 * pageSpace_;
    // Narrower than the view: centred; wider: scrolled.
    const int x = contentWidth < viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                     : pageSpace_ - horizontalScrollBar()->value();
    const int y = pageSpace_ - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void ReportViewer::updateScrollBars() {
    const QSize size = pageSizePixels();
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (size.isEmpty()) {
        h->setRange(0, 0);
        v->setRange(0, 0);
        return;
    }
    h->setPageStep(view.width());
    v->setPageStep(view.height());
    h->setRange(0, std::max(0, size.width() + 2 * pageSpace_ - view.width()));
    v->setRange(0, std::max(0, size.height() + 2 * pageSpace_ - view.height()));
}

void ReportViewer::setStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    emit statusChanged();
}

void ReportViewer::updateStatus() {
    setStatus(pageCount_ > 0 ? QStringLiteral("Página %1 de %2").arg(currentPage_).arg(pageCount_)
                             : QString());
}

void ReportViewer::paintEvent(QPaintEvent* event) {
    const report::Page* shown = page();
    if (!shown) return;
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    const QRect target = pageRect();
    painter.fillRect(target, pageColor_);
    report::paintPage(*shown, painter, pixelsPerMm(), target.topLeft());
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

int ReportViewer::printTo(QPrinter& printer) {
    if (!generator_) generate();
    setStatus(QStringLiteral("Imprimindo..."));
    struct Restore {
        ReportViewer* viewer;
        ~Restore() { viewer->updateStatus(); }
    } restore{this};
    const auto progress = OutputProgress::forPrinting(this);
    return report::printReport(*generator_, printer, 0, 0, progress.get());
}

void ReportViewer::print() {
    if (!generator_) generate();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, pageCount_);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setFromTo(currentPage_, currentPage_);
    } else if (printer.printRange() != QPrinter::PageRange) {
        printer.setFromTo(0, 0);
    }
    printTo(printer);
}

}  // namespace desossa::ui

/*
 * Makes a report's pages in time slices and lays them out as one tall scrolled column. generate()
 * builds page 1 directly and the timer's slices add the rest; pagesAdded and endGeneration pass
 * the result on to the scroll bars, a waiting page request and the signals. The layout functions
 * share layoutPixelsPerMm_, which updateScrollBars sets, so that must run after a change of page
 * count, zoom or spacing and before positions are computed. Code here that moves the scroll bars
 * raises positioning_, so scrollContentsBy does not take the move for a reader's scrolling.
 * pageCount_ is above 0 only while generator_ exists.
 */
#include "engine/ui/ReportViewer.h"

#include "engine/core/ModuleError.h"
#include "engine/print/PagePainter.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/PageTextSearch.h"
#include "engine/ui/PrintRequest.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace desossa::ui {

namespace {
// Scroll step of the arrow keys and buttons, in pixels.
constexpr int kScrollStep = 20;
// Longest stretch of page generation between two turns of the event loop, in ms.
constexpr int kSliceMs = 8;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

// Light colours, because paintMatches multiplies them into the page: white paper takes the
// marker's colour while black text stays black.
const QColor kMatchColor(255, 235, 80);
const QColor kCurrentMatchColor(255, 150, 30);
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The hosting window drives the keyboard; the viewer itself never takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // Always shown, so fitting the page width cannot make the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport fills itself with the dark role, so paintEvent draws only the pages and can
    // return at once when there are none.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    // An interval of 0 fires each time the event loop has dealt with its waiting events, so input
    // and repaints get their turn between slices.
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &ReportViewer::generateSlice);
}

// Defined here, where ReportGenerator is a complete type, because the unique_ptr in the header
// only sees a forward declaration.
ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(report::Report* report) {
    sliceTimer_.stop();
    generating_ = false;
    shown_.reset();
    generator_.reset();
    report_ = report;
    pageCount_ = 0;
    currentPage_ = 0;
    awaitedPage_ = 0;
    // Sent once the old pages are gone and the counters are 0, so a listener that asks for the
    // count or the page finds none.
    emit pagesDropped();
    updateScrollBars();
    viewport()->update();
    setStatus(QString());
}

void ReportViewer::generate() {
    sliceTimer_.stop();
    generating_ = false;
    shown_.reset();
    generator_.reset();
    pageCount_ = 0;
    currentPage_ = 0;
    awaitedPage_ = 0;
    if (!report_) throw std::logic_error("ReportViewer::generate without a report");
    emit pagesDropped();
    setStatus(QStringLiteral("Gerando o relatório..."));
    try {
        auto generator = std::make_unique<report::ReportGenerator>(*report_);
        // Page 1 is made on a local generator. If it throws, generator_ is still null and
        // isGenerated() stays false.
        generator->page(0);
        generator_ = std::move(generator);
    } catch (...) {
        setStatus(QString());
        updateScrollBars();
        viewport()->update();
        throw;
    }
    pageCount_ = generator_->generatedPageCount();
    // The scroll range and scale must exist before showPage computes a position from them.
    updateScrollBars();
    showPage(1, true);
    emit pagesGenerated(pageCount_);
    if (generator_->isFinished()) {
        endGeneration();
    } else {
        // With a slice size of 0 the generation counts as running but the timer stays off, until
        // setSlicePages gives a positive size.
        generating_ = true;
        if (slicePages_ > 0) sliceTimer_.start();
        updateStatus();
    }
}

void ReportViewer::setSlicePages(int pages) {
    slicePages_ = std::max(0, pages);
    if (!generating_) return;
    if (slicePages_ > 0) {
        sliceTimer_.start();
    } else {
        sliceTimer_.stop();
    }
}

void ReportViewer::generateSlice() {
    if (!generator_) {
        sliceTimer_.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    try {
        int made = 0;
        do {
            // Asking for the index equal to the number of pages made requests the first missing
            // one: with 5 pages made, index 5 is page 6. The loop tests its limits afterwards, so
            // a slice tries at least one page however slow it is.
            generator_->page(generator_->generatedPageCount());
        } while (!generator_->isFinished() && ++made < slicePages_ && clock.elapsed() < kSliceMs);
    } catch (const std::exception& e) {
        // The pages made so far stay readable; the report ends there.
        const auto* error = dynamic_cast<const ModuleError*>(&e);
        const QString message = error ? error->message() : QString::fromLocal8Bit(e.what());
        sliceTimer_.stop();
        // The pages made before the error are published first, then the generation is closed, so
        // generationFinished comes before generationFailed. The error becomes a signal because a
        // slot called by the timer has no caller that could catch it.
        pagesAdded();
        endGeneration();
        emit generationFailed(message);
        return;
    }
    pagesAdded();
    if (generator_->isFinished()) endGeneration();
}

void ReportViewer::pagesAdded() {
    const int count = generator_->generatedPageCount();
    // With no new page there is nothing to announce. This happens when the very first page of a
    // slice fails.
    if (count == pageCount_) return;
    const int firstNew = pageCount_ + 1;
    pageCount_ = count;
    updateScrollBars();
    // Repainted only when a new page comes into view (a short report, a small zoom).
    if (pageTop(firstNew) < verticalScrollBar()->value() + viewport()->height())
        viewport()->update();
    // The awaited page is shown only after the scroll range has grown, since a scroll bar cuts any
    // value down to its maximum.
    if (awaitedPage_ > 0 && awaitedPage_ <= pageCount_) showPage(awaitedPage_, true);
    emit pagesGenerated(pageCount_);
    updateStatus();
}

void ReportViewer::endGeneration() {
    sliceTimer_.stop();
    generating_ = false;
    // A request past the end settles on the last page: waiting for page 99 in a report that ends
    // at 12 shows 12, and lastPage's INT_MAX ends there too.
    if (awaitedPage_ > 0) showPage(std::min(awaitedPage_, pageCount_), true);
    updateStatus();
    emit generationFinished();
}

void ReportViewer::stopGeneration() {
    if (!generating_) return;
    generating_ = false;
    sliceTimer_.stop();
    // The awaited page will not come any more, so the request is dropped. Unlike endGeneration,
    // this does not jump to the last page and sends no generationFinished.
    awaitedPage_ = 0;
    updateStatus();
}

void ReportViewer::finishGeneration() {
    // Once generating_ is false this does nothing, so a generation halted by stopGeneration is not
    // resumed here.
    if (!generator_ || !generating_) return;
    sliceTimer_.stop();
    try {
        generator_->generateAll();
    } catch (...) {
        // The pages made before the error are kept and announced as in generateSlice, but the
        // exception goes on to the caller, which is waiting for the result.
        pagesAdded();
        endGeneration();
        throw;
    }
    pagesAdded();
    endGeneration();
}

// The pointer belongs to shown_. It stays valid until a later call here fetches another page, or
// until setReport or generate drops the pages.
const report::Page* ReportViewer::page() const {
    if (!generator_ || currentPage_ < 1 || currentPage_ > pageCount_) return nullptr;
    // Held here so the page outlives the generator's cache while it is shown.
    if (!shown_ || shown_->number != currentPage_) shown_ = generator_->page(currentPage_ - 1);
    return shown_.get();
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
    // While pages are still being made the last number is unknown. INT_MAX lies past any count, so
    // showPage keeps it as a waiting request.
    gotoPage(isGenerating() ? INT_MAX : pageCount_);
}

void ReportViewer::gotoPage(int number) {
    // Signal even when the page stays, so a box that asked for page 99 shows the real one.
    showPage(number, true);
}

// Brings a number into 1..pageCount_ and scrolls to that page's top. pageChanged goes out when the
// page differs or forceSignal is set, so nextPage on the last page of a finished report signals
// nothing.
void ReportViewer::showPage(int number, bool forceSignal) {
    if (!generator_ || pageCount_ < 1) return;
    // A new request replaces an older one still waiting; otherwise the view would jump away later.
    awaitedPage_ = 0;
    int page = std::max(1, number);
    if (page > pageCount_) {
        if (isGenerating()) {
            // Shown as soon as it exists; meanwhile the view stays where it is.
            awaitedPage_ = page;
            updateStatus();
            return;
        }
        page = pageCount_;
    }
    const bool changed = page != currentPage_;
    if (changed) {
        currentPage_ = page;
        // At the end of the report the bar may stop short of the asked position. The flag keeps
        // scrollContentsBy from then choosing a neighbouring page that fills more of the view.
        positioning_ = true;
        verticalScrollBar()->setValue(pageTop(page) - pageSpace_);
        positioning_ = false;
        viewport()->update();
    }
    if (changed || forceSignal) emit pageChanged();
    updateStatus();
}

int ReportViewer::pageBottom() const {
    const QSize size = pageSizePixels();
    if (size.isEmpty()) return 0;
    // The page's height plus the space above and below, less the view: a page of 1000 pixels with
    // a space of 30 in a view of 600 gives 460. A page that fits whole gives 0.
    return std::max(0, size.height() + 2 * pageSpace_ - viewport()->height());
}

int ReportViewer::pagePosition() const {
    if (currentPage_ < 1) return verticalScrollBar()->value();
    // With pages of 1000 pixels and a space of 30, page 2 starts at 1060, so a bar at 1130 gives
    // 1130 - 1030 = 100.
    const int raw = verticalScrollBar()->value() - (pageTop(currentPage_) - pageSpace_);
    return std::clamp(raw, 0, pageBottom());
}

void ReportViewer::setPagePosition(int pixels) {
    const int top = currentPage_ < 1 ? 0 : pageTop(currentPage_) - pageSpace_;
    positioning_ = true;
    verticalScrollBar()->setValue(top + std::clamp(pixels, 0, pageBottom()));
    positioning_ = false;
}

// ---- zoom ----

const std::vector<int>& ReportViewer::zoomSteps() {
    // The zoom list's percentages (10, 25, 50, 75, 100, 150) and a few between them.
    static const std::vector<int> steps{10, 15, 20, 25, 33, 40, 50, 60, 75, 85, 100, 125, 150};
    return steps;
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    zoomTo(setting, zoomPercentage_, QPoint(-1, -1));
}

void ReportViewer::setZoomPercentage(int percent) {
    zoomTo(ZoomSetting::Percentage, std::clamp(percent, 1, 1000), QPoint(-1, -1));
}

double ReportViewer::effectivePercentage() const {
    return pixelsPerMm() / screenPixelsPerMm() * 100.0;
}

void ReportViewer::zoomIn(const QPoint& anchor) {
    const double now = effectivePercentage();
    for (const int step : zoomSteps()) {
        // The steps are in rising order, so the first larger one is the next. The half percent of
        // slack skips a step that looks the same: a page fitted at 99.7% goes to 125, not 100.
        if (step > now + 0.5) {
            zoomTo(ZoomSetting::Percentage, step, anchor);
            return;
        }
    }
}

void ReportViewer::zoomOut(const QPoint& anchor) {
    const double now = effectivePercentage();
    const auto& steps = zoomSteps();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (*step < now - 0.5) {
            zoomTo(ZoomSetting::Percentage, *step, anchor);
            return;
        }
    }
}

void ReportViewer::zoomTo(ZoomSetting setting, int percent, QPoint anchor) {
    // The point of the page under the anchor (the top of the view by default) stays there.
    if (anchor.x() < 0) anchor = QPoint(viewport()->width() / 2, 0);
    // The old scale, page and offsets are taken before updateScrollBars replaces the scale;
    // afterwards the anchor could no longer be traced back to a point on the page.
    const double before = layoutPixelsPerMm_;
    const int stride = pageStride();
    const int documentY = verticalScrollBar()->value() + anchor.y();
    const int number =
        stride > 0 ? std::clamp((documentY - pageSpace_) / stride + 1, 1, std::max(1, pageCount_))
                   : 1;
    // Inside the page the offset scales with it; in the space around it, it stays in pixels.
    const int offsetY = documentY - pageTop(number);
    const int heightBefore = pageSizePixels().height();
    const double mmX = before > 0 ? (anchor.x() - pageLeft()) / before : 0.0;

    zoomSetting_ = setting;
    zoomPercentage_ = percent;
    updateScrollBars();
    if (before > 0 && pageCount_ > 0) {
        const double after = layoutPixelsPerMm_;
        positioning_ = true;
        const int heightAfter = pageSizePixels().height();
        int offset = offsetY;
        // Below the page, only the page's height changes. With a height going from 1000 to 500, an
        // offset of 1015 becomes 515, still 15 pixels into the gap, while an offset of 400 inside
        // the page becomes 200.
        if (offsetY > heightBefore) {
            offset = heightAfter + offsetY - heightBefore;
        } else if (offsetY > 0) {
            offset = int(std::lround(offsetY / before * after));
        }
        verticalScrollBar()->setValue(pageTop(number) + offset - anchor.y());
        // Solves pageLeft() for the scroll value: the new left edge has to be anchor.x() - mmX *
        // after. A page narrower than the view has a range of 0, so the bar ignores this and the
        // page stays centred.
        horizontalScrollBar()->setValue(pageSpace_ - int(std::lround(anchor.x() - mmX * after)));
        positioning_ = false;
    }
    viewport()->update();
    emit zoomChanged();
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
    // Dots per inch over the 25.4 mm of an inch: 96 dpi gives about 3.78 pixels per mm, the scale
    // of 100%.
    return logicalDpiX() / 25.4;
}

QSizeF ReportViewer::pageSizeMm() const {
    // Every page of a report has the report's paper size.
    if (generator_) return generator_->pageSize();
    return report_ ? report_->page.pageSize() : QSizeF();
}

double ReportViewer::pixelsPerMm() const {
    const QSizeF mm = pageSizeMm();
    // At least 1 pixel, so a view narrower than its margins still yields a positive scale. A view
    // 900 wide with a space of 30 leaves 840, which is 4 pixels per mm for a 210 mm page.
    const double available = std::max(1, viewport()->width() - 2 * pageSpace_);
    switch (zoomSetting_) {
        case ZoomSetting::PageWidth:
            if (mm.width() > 0) return available / mm.width();
            break;
        case ZoomSetting::WholePage:
            if (mm.width() > 0 && mm.height() > 0) {
                const double high = std::max(1, viewport()->height() - 2 * pageSpace_);
                // The tighter direction wins. If the width allows 4 pixels per mm and the height
                // only 2, the page is drawn at 2.
                return std::min(available / mm.width(), high / mm.height());
            }
            break;
        case ZoomSetting::Percentage:
            break;
    }
    return screenPixelsPerMm() * zoomPercentage_ / 100.0;
}

QSize ReportViewer::pageSizePixels() const {
    if (pageCount_ < 1) return {};
    const QSizeF mm = pageSizeMm();
    const double scale = layoutPixelsPerMm_;
    // Each side is at least 1 pixel, so with any page made the stride is positive and can be
    // divided by.
    return QSize(std::max(1, int(std::lround(mm.width() * scale))),
                 std::max(1, int(std::lround(mm.height() * scale))));
}

int ReportViewer::pageStride() const {
    const QSize size = pageSizePixels();
    return size.isEmpty() ? 0 : size.height() + pageSpace_;
}

int ReportViewer::pageTop(int number) const {
    return pageSpace_ + (number - 1) * pageStride();
}

int ReportViewer::pageLeft() const {
    const QSize size = pageSizePixels();
    const int contentWidth = size.width() + 2 * pageSpace_;
    // Narrower than the view: centred; wider: scrolled.
    return contentWidth < viewport()->width() ? (viewport()->width() - size.width()) / 2
                                              : pageSpace_ - horizontalScrollBar()->value();
}

QRect ReportViewer::pageRect(int number) const {
    const QSize size = pageSizePixels();
    if (size.isEmpty() || number < 1 || number > pageCount_) return {};
    return QRect(QPoint(pageLeft(), pageTop(number) - verticalScrollBar()->value()), size);
}

int ReportViewer::pageAt(const QPoint& point) const {
    const int stride = pageStride();
    if (stride <= 0) return 0;
    // Dividing by the stride finds a page together with the gap under it. With a stride of 1030
    // and pages of 1000, y = 1015 gives page 1, and the pageRect test then rejects it as gap.
    const int y = verticalScrollBar()->value() + point.y() - pageSpace_;
    if (y < 0) return 0;
    const int number = y / stride + 1;
    if (number > pageCount_) return 0;
    return pageRect(number).contains(point) ? number : 0;
}

std::optional<report::RowSpot> ReportViewer::rowAt(const QPoint& point) const {
    const int number = pageAt(point);
    if (number == 0 || layoutPixelsPerMm_ <= 0.0) return std::nullopt;
    const auto page = generator_->page(number - 1);
    if (!page) return std::nullopt;
    // The distance from the page's corner over the scale gives page millimetres: 200 pixels at 4
    // per mm is 50 mm.
    const QPointF mm = QPointF(point - pageRect(number).topLeft()) / layoutPixelsPerMm_;
    const report::RowSpot* spot = page->rowAt(mm);
    if (!spot) return std::nullopt;
    return *spot;
}

void ReportViewer::updateScrollBars() {
    // The scale comes first because pageSizePixels and pageStride, used below, read it.
    layoutPixelsPerMm_ = pixelsPerMm();
    const QSize size = pageSizePixels();
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    positioning_ = true;
    if (size.isEmpty()) {
        h->setRange(0, 0);
        v->setRange(0, 0);
    } else {
        h->setPageStep(view.width());
        v->setPageStep(view.height());
        h->setRange(0, std::max(0, size.width() + 2 * pageSpace_ - view.width()));
        // One space on top, then a page and a space for each page: 3 pages of 1000 with a space of
        // 30 make 3120, so a view of 600 scrolls up to 2520. Setting a shorter range can move the
        // bar, hence the flag around it.
        const int document = pageSpace_ + pageCount_ * pageStride();
        v->setRange(0, std::max(0, document - view.height()));
    }
    positioning_ = false;
}

void ReportViewer::setStatus(const QString& text) {
    // An unchanged text sends no signal, so updateStatus can be called freely.
    if (text == status_) return;
    status_ = text;
    emit statusChanged();
}

void ReportViewer::updateStatus() {
    if (pageCount_ < 1) {
        setStatus(QString());
        return;
    }
    QString text = QStringLiteral("Página %1 de %2").arg(currentPage_).arg(pageCount_);
    // The ellipsis marks a count that may still grow, as in "Página 3 de 12… (indo para a página
    // 20)".
    if (isGenerating()) text += QChar(0x2026);
    if (awaitedPage_ == INT_MAX) {
        text += QStringLiteral(" (indo para a última página)");
    } else if (awaitedPage_ > 0) {
        text += QStringLiteral(" (indo para a página %1)").arg(awaitedPage_);
    }
    setStatus(text);
}

// ---- painting and scrolling ----

void ReportViewer::setSearch(const PageTextSearch* search) {
    // Drops every connection from the old search to this viewer, so setting the same search twice
    // does not make each signal act twice.
    if (search_) disconnect(search_, nullptr, this, nullptr);
    search_ = search;
    if (search_) {
        const auto repaint = [this] { viewport()->update(); };
        connect(search_, &PageTextSearch::matchesChanged, this, repaint);
        connect(search_, &PageTextSearch::currentChanged, this, [this] {
            if (const TextMatch* match = search_->currentMatch()) showMatch(*match);
            viewport()->update();
        });
        // The search is not owned here; forgetting it when it is destroyed keeps painting from
        // using a dead pointer.
        connect(search_, &QObject::destroyed, this, [this] { search_ = nullptr; });
    }
    viewport()->update();
}

void ReportViewer::paintEvent(QPaintEvent* event) {
    const int stride = pageStride();
    if (stride <= 0) return;
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Page n ends at n times the stride, so this is the first page reaching below the top of the
    // view: with a stride of 1030, a top of 1029 starts at page 1 and 1030 at page 2.
    for (int number = std::max(1, top / stride + 1); number <= pageCount_; ++number) {
        if (pageTop(number) >= bottom) break;
        const QRect target = pageRect(number);
        if (!target.intersects(event->rect())) continue;
        painter.fillRect(target, pageColor_);
        const auto page = generator_->page(number - 1);
        if (page) report::paintPage(*page, painter, layoutPixelsPerMm_, target.topLeft());
        paintMatches(painter, number, target);
    }
}

void ReportViewer::paintMatches(QPainter& painter, int number, const QRect& target) {
    if (!search_ || search_->count() == 0) return;
    // A half-open range: equal ends mean no match on this page. The search counts pages from 0,
    // the viewer from 1.
    const auto [first, last] = search_->matchesOnPage(number - 1);
    if (first == last) return;
    const auto page = generator_->page(number - 1);
    if (!page) return;
    const report::Page& shown = *page;
    painter.save();
    // Multiplied in, so the text stays readable through the marker.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (int i = first; i < last; ++i) {
        const QRectF mm = PageTextSearch::matchRect(shown, search_->matches()[size_t(i)]);
        const QRectF pixels(target.left() + mm.left() * layoutPixelsPerMm_,
                            target.top() + mm.top() * layoutPixelsPerMm_,
                            mm.width() * layoutPixelsPerMm_, mm.height() * layoutPixelsPerMm_);
        painter.fillRect(pixels, i == search_->current() ? kCurrentMatchColor : kMatchColor);
    }
    painter.restore();
}

void ReportViewer::showMatch(const TextMatch& match) {
    const int number = match.page + 1;
    if (!generator_ || number < 1 || number > pageCount_) return;
    // Showing a match overrides a page still being waited for.
    awaitedPage_ = 0;
    const auto made = generator_->page(match.page);
    if (!made) return;
    const QRectF mm = PageTextSearch::matchRect(*made, match);
    const bool changed = number != currentPage_;
    currentPage_ = number;
    // In view already: stay; otherwise bring it to the middle of the view.
    const QRect page = pageRect(number);
    const QRect shown(int(page.left() + mm.left() * layoutPixelsPerMm_),
                      int(page.top() + mm.top() * layoutPixelsPerMm_),
                      int(std::ceil(mm.width() * layoutPixelsPerMm_)),
                      int(std::ceil(mm.height() * layoutPixelsPerMm_)));
    positioning_ = true;
    if (!viewport()->rect().contains(shown)) {
        // Turns the match's centre from view to document pixels, then puts half a view above it: a
        // bar at 1000 and a centre at 900 in a view of 600 scroll to 1600.
        const int documentY = verticalScrollBar()->value() + shown.center().y();
        verticalScrollBar()->setValue(documentY - viewport()->height() / 2);
        // The sideways position changes only when the match sticks out left or right, so going
        // through matches does not shift the page needlessly.
        if (shown.left() < 0 || shown.right() >= viewport()->width()) {
            const int documentX = horizontalScrollBar()->value() + shown.center().x();
            horizontalScrollBar()->setValue(documentX - viewport()->width() / 2);
        }
    }
    positioning_ = false;
    viewport()->update();
    if (changed) emit pageChanged();
    updateStatus();
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A page-width or whole-page zoom follows the view; the page shown stays in place.
    zoomTo(zoomSetting_, zoomPercentage_, QPoint(-1, -1));
}

void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
    // Moves made by the viewer itself already come with their page; choosing one here would undo
    // it.
    if (positioning_ || pageCount_ < 1) return;
    // Moved by the wheel or the scroll bar: the current page is the one most in view.
    const int stride = pageStride();
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int height = pageSizePixels().height();
    int best = currentPage_;
    int bestShown = -1;
    for (int number = std::max(1, top / stride + 1); number <= pageCount_; ++number) {
        const int pageTopY = pageTop(number);
        if (pageTopY >= bottom) break;
        const int shown = std::min(pageTopY + height, bottom) - std::max(pageTopY, top);
        // A strict comparison, so of two pages equally in view the upper one becomes current.
        if (shown > bestShown) {
            best = number;
            bestShown = shown;
        }
    }
    if (best != currentPage_) {
        // Scrolling on to another page gives up a jump still waiting for its page.
        awaitedPage_ = 0;
        currentPage_ = best;
        emit pageChanged();
        updateStatus();
    }
}

void ReportViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const auto spot = rowAt(event->position().toPoint())) {
            emit rowDoubleClicked(*spot);
            return;
        }
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void ReportViewer::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl+wheel zooms, one step per notch, around the point under the mouse.
    wheelZoom_ += event->angleDelta().y();
    const QPoint anchor = event->position().toPoint();
    // Fine wheels send parts of a notch, so the turn adds up: three turns of 50 make 150, which
    // zooms one step and keeps 30 for the next event.
    while (wheelZoom_ >= kWheelNotch) {
        wheelZoom_ -= kWheelNotch;
        zoomIn(anchor);
    }
    while (wheelZoom_ <= -kWheelNotch) {
        wheelZoom_ += kWheelNotch;
        zoomOut(anchor);
    }
    event->accept();
}

// ---- printing ----

int ReportViewer::printTo(QPrinter& printer) {
    if (!generator_) generate();
    // All pages are made before the status changes, as finishing the generation writes its own
    // status text.
    finishGeneration();
    setStatus(QStringLiteral("Imprimindo..."));
    // The destructor puts the page status back on every way out, including an exception from the
    // print run.
    struct Restore {
        ReportViewer* viewer;
        ~Restore() { viewer->updateStatus(); }
    } restore{this};
    return printPages(*generator_, printer, this);
}

void ReportViewer::print() {
    if (!generator_) generate();
    // The generation is finished before the dialog opens, so that pageCount_ can bound the range
    // offered. The same call in printTo then finds nothing left to do.
    finishGeneration();
    QPrintDialog dialog(&modulePrinter(), this);
    if (askPrinter(dialog, pageCount_, currentPage_)) printTo(*dialog.printer());
}

}  // namespace desossa::ui

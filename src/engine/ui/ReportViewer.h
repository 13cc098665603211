#pragma once

#include "engine/report/Page.h"
#include "engine/ui/ZoomSetting.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QTimer>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace desossa::report {
class Report;
class ReportGenerator;
}  // namespace desossa::report

namespace desossa::ui {

class PageTextSearch;
struct TextMatch;

// Shows the generated pages of a report one under the other, with paging, zoom and printing.
// The report is attached first and generated on request: page 1 at once, the rest in short
// slices between events, so the window stays responsive while a long report is made. The
// wheel and the scroll bar read on from one page into the next; the keys of the hosting window
// work inside the current page (pagePosition()).
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    using ZoomSetting = ui::ZoomSetting;

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Not owned; must outlive the viewer or be detached. Drops pages already generated.
    void setReport(report::Report* report);
    report::Report* report() const { return report_; }

    // A fresh generation of the attached report (its before-print hook runs): makes page 1
    // and shows it, then makes the others between events. An error before page 1 exists
    // propagates and leaves the viewer without pages; a later one stops the generation and
    // is reported by generationFailed.
    void generate();
    bool isGenerated() const { return generator_ != nullptr; }
    // Pages are still being made.
    bool isGenerating() const { return generating_; }
    // Most pages one slice makes; by default as many as fit in a few milliseconds. 0 holds the
    // generation where it is, still in progress, until a step is set again. Tests set it so
    // that what they see of a generation does not depend on the machine's speed.
    void setSlicePages(int pages);
    // Stops making pages (the pages made stay); closing the window does this.
    void stopGeneration();
    // Makes every page left now, blocking; for printing the whole report.
    void finishGeneration();
    report::ReportGenerator* generator() const { return generator_.get(); }

    // The pages made so far (the final count once isGenerating() is false); 0 before.
    int pageCount() const { return pageCount_; }
    // The absolute page shown, 1-based; 0 before generation.
    int currentPage() const { return currentPage_; }
    // A page asked for that does not exist yet (INT_MAX: the last one); 0 when none.
    int awaitedPage() const { return awaitedPage_; }

    void firstPage();
    void priorPage();
    void nextPage();
    // While pages are still being made, goes there once the last one exists.
    void lastPage();
    // Numbers below 1 show page 1; past the pages made, the page is shown once it exists
    // (or the last page, when the report ends before it).
    void gotoPage(int number);

    // Vertical position inside the current page, in pixels: 0 shows its top (with the space
    // above it), pageBottom() its bottom. Set outside that range, it is brought into it.
    int pagePosition() const;
    int pageBottom() const;
    void setPagePosition(int pixels);

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // Percent of the page's real size on this screen; switches the setting to Percentage.
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomPercentage(int percent);
    // The percentage the page is shown at, whatever the setting.
    double effectivePercentage() const;
    // One step up or down the zoom steps (the zoom list's percentages and some between).
    void zoomIn(const QPoint& anchor = QPoint(-1, -1));
    void zoomOut(const QPoint& anchor = QPoint(-1, -1));
    static const std::vector<int>& zoomSteps();
    // Screen pixels per mm of the pages as currently shown.
    double pixelsPerMm() const;

    // Empty space around and between the pages, in pixels.
    int pageSpace() const { return pageSpace_; }
    void setPageSpace(int pixels);
    QColor pageColor() const { return pageColor_; }
    void setPageColor(const QColor& color);

    // "Página 3 de 12"; "Página 3 de 12…" while pages are still being made.
    QString statusText() const { return status_; }

    // Asks for the printer and the page range, then prints; generates first when needed.
    void print();
    // Prints on an already set-up printer (its page range, if any); returns pages printed.
    int printTo(QPrinter& printer);

    // The page currently shown, or null.
    const report::Page* page() const;
    // Where the current page (or page `number`, 1-based) is drawn, in viewport pixels.
    QRect pageRect() const { return pageRect(currentPage_); }
    QRect pageRect(int number) const;
    // The page under a viewport point, 1-based; 0 in the space between pages or outside.
    int pageAt(const QPoint& point) const;
    // The data row printed under a viewport point (the innermost report's); none between
    // pages or where no row is. The page is made again when it has left the cache.
    std::optional<report::RowSpot> rowAt(const QPoint& point) const;

    // Matches of this search are marked on the pages, its current one more strongly and
    // scrolled into view whenever it changes.
    void setSearch(const PageTextSearch* search);
    // Shows the page of a match and scrolls the match into view.
    void showMatch(const TextMatch& match);

signals:
    void pageChanged();
    void statusChanged();
    void zoomChanged();
    // The pages shown so far are gone: another report, or a fresh generation.
    void pagesDropped();
    // More pages exist (count: the pages made so far).
    void pagesGenerated(int count);
    void generationFinished();
    void generationFailed(const QString& message);
    // A double click on a printed data row.
    void rowDoubleClicked(const desossa::report::RowSpot& spot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void generateSlice();
    void pagesAdded();
    void endGeneration();
    void showPage(int number, bool forceSignal);
    void setCurrent(int number, bool signal);
    void setStatus(const QString& text);
    void updateStatus();
    void updateScrollBars();
    void zoomTo(ZoomSetting setting, int percent, QPoint anchor);
    double screenPixelsPerMm() const;
    QSizeF pageSizeMm() const;
    QSize pageSizePixels() const;
    // Distance between the tops of two pages, in pixels.
    int pageStride() const;
    int pageLeft() const;
    int pageTop(int number) const;  // in document pixels
    void paintMatches(QPainter& painter, int number, const QRect& target);

    report::Report* report_ = nullptr;
    std::unique_ptr<report::ReportGenerator> generator_;
    mutable std::shared_ptr<const report::Page> shown_;  // the current page, while shown
    QTimer sliceTimer_;
    bool generating_ = false;
    int slicePages_ = INT_MAX;
    const PageTextSearch* search_ = nullptr;
    int pageCount_ = 0;
    int currentPage_ = 0;
    int awaitedPage_ = 0;
    bool positioning_ = false;        // the viewer itself moves the scroll bars
    double layoutPixelsPerMm_ = 0.0;  // the scale the scroll bars were laid out for
    int wheelZoom_ = 0;               // Ctrl+wheel turned, not yet a whole notch
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    int pageSpace_ = 30;
    QColor pageColor_ = Qt::white;
    QString status_;
};

}  // namespace desossa::ui

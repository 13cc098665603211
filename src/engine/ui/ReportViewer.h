#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <memory>

class QPrinter;

namespace desossa::report {
class Report;
class ReportGenerator;
struct Page;
}  // namespace desossa::report

namespace desossa::ui {

// Shows the generated pages of a report one at a time, with paging, zoom and printing. The
// report is attached first and generated on request, so the window hosting the viewer can be
// on the screen before the pages are made.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Not owned; must outlive the viewer or be detached. Drops pages already generated.
    void setReport(report::Report* report);
    report::Report* report() const { return report_; }

    // A fresh generation of the attached report (its before-print hook runs); shows page 1.
    // A generation error propagates and leaves the viewer without pages.
    void generate();
    bool isGenerated() const { return generator_ != nullptr; }
    report::ReportGenerator* generator() const { return generator_.get(); }

    // 0 before generation.
    int pageCount() const { return pageCount_; }
    // The absolute page shown, 1-based; 0 before generation.
    int currentPage() const { return currentPage_; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers outside the report go to its first or last page.
    void gotoPage(int number);

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // Percent of the page's real size on this screen; switches the setting to Percentage.
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomPercentage(int percent);
    // Screen pixels per mm of the page as currently shown.
    double pixelsPerMm() const;

    // Empty space around the page, in pixels.
    int pageSpace() const { return pageSpace_; }
    void setPageSpace(int pixels);
    QColor pageColor() const { return pageColor_; }
    void setPageColor(const QColor& color);

    // "Página 3 de 12" once generated.
    QString statusText() const { return status_; }

    // Asks for the printer and the page range, then prints; generates first when needed.
    void print();
    // Prints on an already set-up printer (its page range, if any); returns pages printed.
    int printTo(QPrinter& printer);

    // The page currently shown, or null.
    const report::Page* page() const;
    // Where the page is drawn, in viewport pixels.
    QRect pageRect() const;

signals:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showPage(int number, bool forceSignal);
    void setStatus(const QString& text);
    void updateStatus();
    void updateScrollBars();
    double screenPixelsPerMm() const;
    QSize pageSizePixels() const;

    report::Report* report_ = nullptr;
    std::unique_ptr<report::ReportGenerator> generator_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    int pageSpace_ = 30;
    QColor pageColor_ = Qt::white;
    QString status_;
};

}  // namespace desossa::ui

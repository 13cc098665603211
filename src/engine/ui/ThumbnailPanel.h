#pragma once

#include <QCache>
#include <QImage>
#include <QListView>
#include <QSet>
#include <QTimer>

namespace desossa::ui {

class ReportViewer;
class ThumbnailModel;

// A column of small renderings of a viewer's pages, each drawn when it first scrolls into view
// (at the screen's pixel ratio), the current page marked; a click shows that page.
class ThumbnailPanel : public QListView {
    Q_OBJECT

public:
    explicit ThumbnailPanel(ReportViewer* viewer, QWidget* parent = nullptr);
    ~ThumbnailPanel() override;

    // Width of a thumbnail, in logical pixels.
    static constexpr int kThumbnailWidth = 110;

    // The rendering of a page (0-based) if it has been drawn; null otherwise.
    const QImage* thumbnail(int page) const { return cache_.object(page); }
    // Asks for the drawing of a page; done between events.
    void request(int page);
    // Pages drawn so far, for tests.
    int renderedCount() const { return rendered_; }

    QSize sizeHint() const override;

private:
    void renderSome();
    void followViewer();

    ReportViewer* viewer_;
    ThumbnailModel* model_;
    QCache<int, QImage> cache_;
    QSet<int> wanted_;
    QTimer renderTimer_;
    int rendered_ = 0;
};

}  // namespace desossa::ui

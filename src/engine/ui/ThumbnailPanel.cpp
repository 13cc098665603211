/*
 * Shows a viewer's pages as a list of thumbnails drawn on demand. Painting a row looks for its
 * image in the cache; if there is none, a white page is drawn and the row goes into a set of
 * wanted pages. A zero-interval timer works through that set in short slices, caches each image
 * and repaints its row, which then finds it. The viewer's signals keep the row count, the cache
 * and the highlight in step. Rows count from 0, the viewer's page numbers from 1.
 */
#include "engine/ui/ThumbnailPanel.h"

#include "engine/print/PagePainter.h"
#include "engine/report/Page.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/ReportViewer.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

namespace desossa::ui {

namespace {
// Longest stretch of drawing between two turns of the event loop, in ms.
constexpr int kSliceMs = 15;
// Room around a thumbnail and for its page number below it, in pixels.
constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;
// Thumbnails kept drawn (about 20 KB each at ratio 1).
constexpr int kCacheSize = 400;
}  // namespace

// One row per page made so far.
class ThumbnailModel : public QAbstractListModel {
public:
    explicit ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QStringLiteral("Página %1").arg(index.row() + 1);
        return {};
    }
    void setRows(int rows) {
        if (rows > rows_) {
            // The last row is inclusive: growing from 3 to 5 rows announces rows 3 to 4.
            // Announcing growth as an insertion spares the view the full reset used for shrinking.
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginResetModel();
            rows_ = rows;
            endResetModel();
        }
    }

private:
    int rows_ = 0;
};

namespace {

class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(ThumbnailPanel* panel, ReportViewer* viewer)
        : QStyledItemDelegate(panel), panel_(panel), viewer_(viewer) {}

    // For A4 pages this is 126 × 188: 110 + 16 wide, 156 + 16 + 16 high.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {ThumbnailPanel::kThumbnailWidth + 2 * kMargin,
                thumbnailHeight() + 2 * kMargin + kLabelHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int page = index.row();
        const QRect frame(option.rect.left() + kMargin, option.rect.top() + kMargin,
                          ThumbnailPanel::kThumbnailWidth, thumbnailHeight());
        const bool current = page + 1 == viewer_->currentPage();
        if (current) {
            // The page shown: a highlight behind the thumbnail and its number.
            painter->fillRect(option.rect.adjusted(2, 2, -2, -2),
                              option.palette.color(QPalette::Highlight));
        }
        // The image belongs to the cache and may be deleted by a later insertion or clear, so the
        // pointer is used at once and not kept.
        if (const QImage* image = panel_->thumbnail(page)) {
            painter->drawImage(frame, *image);
        } else {
            painter->fillRect(frame, Qt::white);
            panel_->request(page);
        }
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        painter->setPen(
            option.palette.color(current ? QPalette::HighlightedText : QPalette::WindowText));
        painter->drawText(
            QRect(option.rect.left(), frame.bottom() + 2, option.rect.width(), kLabelHeight),
            Qt::AlignCenter, QString::number(page + 1));
    }

private:
    // One page size serves all rows. Without pages the generator is not consulted and the A4 ratio
    // applies: 110 × 297 / 210 rounds to 156.
    int thumbnailHeight() const {
        const QSizeF size = viewer_->pageCount() > 0 ? viewer_->generator()->pageSize() : QSizeF();
        const double ratio = size.width() > 0 ? size.height() / size.width() : 297.0 / 210.0;
        return int(std::lround(ThumbnailPanel::kThumbnailWidth * ratio));
    }

    ThumbnailPanel* panel_;
    ReportViewer* viewer_;
};

}  // namespace

ThumbnailPanel::ThumbnailPanel(ReportViewer* viewer, QWidget* parent)
    : QListView(parent), viewer_(viewer), model_(new ThumbnailModel(this)), cache_(kCacheSize) {
    setModel(model_);
    // A view does not own its delegate; the panel, passed as its parent, deletes it.
    setItemDelegate(new ThumbnailDelegate(this, viewer));
    // Lets the view measure one item and reuse the result, which holds because the size hint
    // ignores the index.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page box of the hosting window keeps the focus.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    renderTimer_.setInterval(0);
    connect(&renderTimer_, &QTimer::timeout, this, &ThumbnailPanel::renderSome);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { viewer_->gotoPage(index.row() + 1); });
    // Images and requests are keyed by page number alone, so both must go before other pages take
    // the same numbers.
    connect(viewer_, &ReportViewer::pagesDropped, this, [this] {
        cache_.clear();
        wanted_.clear();
        model_->setRows(0);
    });
    connect(viewer_, &ReportViewer::pagesGenerated, this,
            [this](int count) { model_->setRows(count); });
    connect(viewer_, &ReportViewer::pageChanged, this, &ThumbnailPanel::followViewer);
    // Pages made before these connections sent no signal here, so their count is read directly.
    model_->setRows(viewer_->pageCount());
}

ThumbnailPanel::~ThumbnailPanel() = default;

QSize ThumbnailPanel::sizeHint() const {
    return {
        kThumbnailWidth + 2 * kMargin + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
        400};
}

void ThumbnailPanel::request(int page) {
    if (cache_.contains(page)) return;
    wanted_.insert(page);
    if (!renderTimer_.isActive()) renderTimer_.start();
}

// The clock is read only between pages, so a slow page can overrun the slice. What is left waits
// for the next timeout, after pending events have had their turn.
void ThumbnailPanel::renderSome() {
    QElapsedTimer clock;
    clock.start();
    const QRect visible = viewport()->rect();
    const double ratio = devicePixelRatioF();
    while (!wanted_.isEmpty() && clock.elapsed() < kSliceMs) {
        const int page = *wanted_.begin();
        wanted_.erase(wanted_.begin());
        // Scrolled past already: drawn again if it comes back.
        const QModelIndex index = model_->index(page, 0);
        if (!index.isValid() || page >= viewer_->pageCount() ||
            !visualRect(index).intersects(visible))
            continue;
        const auto made = viewer_->generator()->page(page);
        // The request has already left the set; the next paint of the row makes a new one.
        if (!made) continue;
        const report::Page& shown = *made;
        // At the screen's pixel ratio, so the thumbnail is sharp on high-density screens.
        const double dpi = kThumbnailWidth * ratio * 25.4 / shown.size.width();
        auto* image = new QImage(report::renderPageImage(shown, 1.0, dpi));
        image->setDevicePixelRatio(ratio);
        // The cache takes ownership. At the default cost of 1 per entry, its limit counts images.
        cache_.insert(page, image);
        ++rendered_;
        update(index);
    }
    if (wanted_.isEmpty()) renderTimer_.stop();
}

void ThumbnailPanel::followViewer() {
    // Both the row losing the highlight and the row gaining it must be redrawn.
    viewport()->update();
    const int page = viewer_->currentPage() - 1;
    if (page >= 0 && page < model_->rowCount({})) scrollTo(model_->index(page, 0));
}

}  // namespace desossa::ui

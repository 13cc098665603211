/*
 * Finds a text in the viewer's pages a little at a time on the GUI thread. A zero-interval timer
 * calls slice(), which reads the next pages through searchPage() and then settles which match is
 * current. Pages are read in order from the first, so the matches stay sorted by page, and the
 * binary searches depend on that. New pages wake the timer; a new query or dropped pages discard
 * the results and start over. Listeners learn of progress by matchesChanged and of moves by
 * currentChanged.
 */
#include "engine/ui/PageTextSearch.h"

#include "engine/report/FontMetrics.h"
#include "engine/report/Page.h"
#include "engine/report/ReportGenerator.h"
#include "engine/ui/ReportViewer.h"
#include "engine/ui/SearchFolding.h"

#include <QElapsedTimer>
#include <algorithm>

namespace desossa::ui {

namespace {
// Longest stretch of searching between two turns of the event loop, in ms.
constexpr int kSliceMs = 8;
// Between two text runs, so that no match spans two of them.
constexpr QChar kRunSeparator(0x1);
}  // namespace

PageTextSearch::PageTextSearch(ReportViewer* viewer, QObject* parent)
    : QObject(parent), viewer_(viewer) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &PageTextSearch::slice);
    // More pages: search them too. A new generation: start over.
    connect(viewer_, &ReportViewer::pagesGenerated, this, [this] {
        if (!folded_.isEmpty() && !timer_.isActive()) timer_.start();
    });
    // Even with no page left to read, one more slice is needed: only now can the search be
    // complete, which lets a pending wrap to the first match happen.
    connect(viewer_, &ReportViewer::generationFinished, this, [this] {
        if (!folded_.isEmpty() && !timer_.isActive()) timer_.start();
    });
    connect(viewer_, &ReportViewer::pagesDropped, this, &PageTextSearch::restart);
}

PageTextSearch::~PageTextSearch() = default;

void PageTextSearch::setQuery(const QString& text) {
    if (text == query_) return;
    query_ = text;
    restart();
}

void PageTextSearch::restart() {
    folded_ = foldForSearch(query_.trimmed());
    matcher_.setPattern(folded_);
    matches_.clear();
    current_ = -1;
    nextPage_ = 0;
    waitingNext_ = false;
    slices_ = 0;
    // The viewer's page number less one gives an index: on page 5 the preferred first match is at
    // index 4 or later.
    startPage_ = std::max(0, viewer_->currentPage() - 1);
    if (folded_.isEmpty()) {
        timer_.stop();
    } else {
        timer_.start();
    }
    emit matchesChanged();
    emit currentChanged();
}

bool PageTextSearch::isComplete() const {
    if (folded_.isEmpty()) return true;
    // Having read the existing pages is not enough while the viewer is still generating more.
    return !viewer_->isGenerating() && nextPage_ >= viewer_->pageCount();
}

const TextMatch* PageTextSearch::currentMatch() const {
    return current_ >= 0 ? &matches_[size_t(current_)] : nullptr;
}

// Gives a half-open range of indexes into the matches. With matches on pages 0, 2, 2 and 5, page 2
// gives {1, 3} and page 3 gives the empty {3, 3}.
std::pair<int, int> PageTextSearch::matchesOnPage(int page) const {
    const auto byPage = [](const TextMatch& m, int p) { return m.page < p; };
    const auto first = std::lower_bound(matches_.begin(), matches_.end(), page, byPage);
    const auto last = std::lower_bound(first, matches_.end(), page + 1, byPage);
    return {int(first - matches_.begin()), int(last - matches_.begin())};
}

void PageTextSearch::slice() {
    QElapsedTimer clock;
    clock.start();
    const int before = count();
    const int available = viewer_->pageCount();
    ++slices_;
    // The clock is checked between pages, so a single slow page can overrun the slice.
    for (int read = 0; nextPage_ < available && read < slicePages_ && clock.elapsed() < kSliceMs;
         ++read)
        searchPage(nextPage_++);
    if (nextPage_ >= available) timer_.stop();  // until more pages come

    if (current_ < 0 && count() > before) {
        // The first match from where the user is; earlier ones only once the end is known.
        const auto from = std::lower_bound(matches_.begin(), matches_.end(), startPage_,
                                           [](const TextMatch& m, int p) { return m.page < p; });
        // With the user at index 4 and matches only on pages 0 and 1 so far, nothing is selected
        // yet.
        if (from != matches_.end()) select(int(from - matches_.begin()));
    } else if (waitingNext_ && count() > before) {
        // A next() pressed on the last known match is answered now: `before` is the index of the
        // first match this slice added.
        waitingNext_ = false;
        select(before);
    }
    // The whole report is read and nothing lies at or after the starting page, so the choice wraps
    // to the first match.
    if (isComplete() && current_ < 0 && !matches_.empty()) select(0);
    if (isComplete() && waitingNext_) {
        waitingNext_ = false;
        if (!matches_.empty()) select(0);
    }
    emit matchesChanged();
}

void PageTextSearch::runToEnd() {
    timer_.stop();
    while (nextPage_ < viewer_->pageCount()) searchPage(nextPage_++);
    slice();  // settles the current match and tells the listeners
}

// Joins the page's text runs into one folded buffer, searches that, and maps the hits back to
// items. Three things must stay in step: `origins_` has one entry per buffer character, and
// `itemStarts_` and `itemIndexes_` have one per run.
void PageTextSearch::searchPage(int index) {
    const auto page = viewer_->generator()->page(index);
    if (!page) return;
    buffer_.clear();
    origins_.clear();
    itemStarts_.clear();
    itemIndexes_.clear();
    for (size_t i = 0; i < page->items.size(); ++i) {
        const report::PageItem& item = page->items[i];
        if (item.kind != report::ItemKind::Text || item.textLength == 0) continue;
        itemStarts_.push_back(int(buffer_.size()));
        itemIndexes_.push_back(int(i));
        foldForSearch(page->text(item), buffer_, &origins_, 0);
        buffer_ += kRunSeparator;
        // A filler for the separator; without it the origins of later runs would be off by one.
        origins_.push_back(0);
    }
    const qsizetype length = folded_.size();
    // The search resumes after the whole match, so matches do not overlap: "aa" in "aaaa" counts
    // 2, not 3.
    for (qsizetype at = matcher_.indexIn(buffer_); at >= 0;
         at = matcher_.indexIn(buffer_, at + length)) {
        // The last run starting at or before the hit: with starts 0, 6 and 12, a hit at 8 belongs
        // to the run at 6.
        const auto run = std::upper_bound(itemStarts_.begin(), itemStarts_.end(), int(at)) - 1;
        const int item = itemIndexes_[size_t(run - itemStarts_.begin())];
        const int first = origins_[size_t(at)];
        // The length is measured in the original text, since folding may change the number of
        // characters.
        const int last = origins_[size_t(at + length - 1)];
        matches_.push_back({index, item, first, last - first + 1});
    }
}

void PageTextSearch::select(int index) {
    current_ = index;
    emit currentChanged();
}

void PageTextSearch::next() {
    if (matches_.empty()) return;
    if (current_ + 1 < count()) {
        select(current_ + 1);
    } else if (isComplete()) {
        select(0);
    } else {
        // More matches may follow, so the step is remembered for slice() instead of wrapping too
        // early.
        waitingNext_ = true;
    }
}

void PageTextSearch::previous() {
    if (matches_.empty()) return;
    waitingNext_ = false;
    // From the first match this goes to the last one found so far, even if the search is still
    // running.
    select(current_ > 0 ? current_ - 1 : count() - 1);
}

// Measures the text before the match and the match itself with the item's font, giving a box from
// ascent to descent around the baseline.
QRectF PageTextSearch::matchRect(const report::Page& page, const TextMatch& match) {
    const report::PageItem& item = page.items[size_t(match.item)];
    const report::FontSpec& font = page.resources->fonts[item.font];
    const report::FontMetrics& metrics = *page.resources->metrics[item.font];
    const QStringView text = page.text(item);
    const double left = item.aux + metrics.width(text.first(match.start), font.pointSize);
    const double width = metrics.width(text.mid(match.start, match.length), font.pointSize);
    const double baseline = page.baseline(item);
    QRectF rect(left, baseline - metrics.ascent(font.pointSize), width,
                metrics.ascent(font.pointSize) + metrics.descent(font.pointSize));
    // Text cut off by its item gets no mark beyond the item's sides; the height is kept.
    if (item.clipped()) rect &= QRectF(item.x, rect.top(), item.w, rect.height());
    return rect;
}

}  // namespace desossa::ui

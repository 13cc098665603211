#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringMatcher>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <vector>

namespace desossa::report {
struct Page;
}

namespace desossa::ui {

class ReportViewer;

// One occurrence of the searched text inside one text run of a generated page.
struct TextMatch {
    int page = -1;  // 0-based
    int item = -1;  // index into Page::items
    int start = 0;  // in characters of the item's text
    int length = 0;
};

// Finds a text in the pages a viewer has generated, ignoring case and accents. The pages are
// read in slices between events, so a search over thousands of pages never blocks the window,
// and pages generated after the search began are searched as they come.
class PageTextSearch : public QObject {
    Q_OBJECT

public:
    explicit PageTextSearch(ReportViewer* viewer, QObject* parent = nullptr);
    ~PageTextSearch() override;

    // Starts a new search (an empty text clears it). The first match at or after the page
    // shown becomes the current one as soon as it is found.
    void setQuery(const QString& text);
    QString query() const { return query_; }
    void clear() { setQuery(QString()); }

    // Every page that exists and every page still to be generated has been searched.
    bool isComplete() const;
    const std::vector<TextMatch>& matches() const { return matches_; }
    int count() const { return int(matches_.size()); }
    // Index into matches(), -1 when none.
    int current() const { return current_; }
    const TextMatch* currentMatch() const;
    // The matches on one page (0-based), as a range of matches().
    std::pair<int, int> matchesOnPage(int page) const;

    // Next and previous wrap around; asked past the last match found while the search is
    // still running, next waits for the following match.
    void next();
    void previous();

    // Where a match lies on its page, in mm.
    static QRectF matchRect(const report::Page& page, const TextMatch& match);

    // Searches every page that exists now, without slicing (for benchmarks and tests).
    void runToEnd();

    // Most pages one slice reads (at least 1); by default as many as fit in a few
    // milliseconds. Tests set it, and count the slices, so that what they see of the slicing
    // does not depend on the machine's speed.
    void setSlicePages(int pages) { slicePages_ = std::max(1, pages); }
    int slices() const { return slices_; }

signals:
    // The matches found so far or the completeness changed.
    void matchesChanged();
    // Another match became the current one (or none).
    void currentChanged();

private:
    void restart();
    void slice();
    void searchPage(int index);
    void select(int index);

    ReportViewer* viewer_;
    QString query_;
    QString folded_;
    QStringMatcher matcher_;
    std::vector<TextMatch> matches_;
    int current_ = -1;
    int nextPage_ = 0;   // first page not searched yet
    int startPage_ = 0;  // where the first current match is looked for
    bool waitingNext_ = false;
    int slicePages_ = INT_MAX;
    int slices_ = 0;  // slices run since the search began
    QTimer timer_;
    // Scratch buffers, kept between pages.
    QString buffer_;
    std::vector<int> origins_;
    std::vector<int> itemStarts_;
    std::vector<int> itemIndexes_;
};

}  // namespace desossa::ui

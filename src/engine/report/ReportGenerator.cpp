/*
 * Makes report pages on demand and holds a limited number of them. The forward traversal in state_
 * hands finished pages to keep() and checkpoints to checkpoints_. page() tries the cache, then
 * steps forward, and for a page already made but evicted calls remake(), whose second traversal
 * delivers through the same keep(). wanted_ and wantedPage_ carry the requested page out of those
 * callbacks.
 */
#include "engine/report/ReportGenerator.h"

#include "engine/core/ModuleError.h"
#include "engine/report/GeneratorState.h"

#include <algorithm>

namespace desossa::report {

ReportGenerator::ReportGenerator(Report& report, PageCacheLimits limits)
    : report_(report), limits_(limits) {
    // At least one page, so keep() never looks for the oldest entry of an empty cache.
    limits_.pages = std::max(1, limits_.pages);
    limits_.checkpointEvery = std::max(1, limits_.checkpointEvery);
    state_ = std::make_unique<GeneratorState>(
        GeneratorState::prepare(report), [this](Page&& page) { keep(std::move(page)); }, nullptr,
        limits_.checkpointEvery,
        [this](Checkpoint&& checkpoint) {
            checkpoints_.push_back(std::make_unique<Checkpoint>(std::move(checkpoint)));
        });
    // Replays start from this same setup, so prepare() runs once per generator.
    setup_ = state_->setup();
}

ReportGenerator::~ReportGenerator() = default;

void ReportGenerator::keep(Page&& page) {
    const int index = page.number - 1;
    // A replay delivers pages below made_, hence the maximum: the count never goes back.
    made_ = std::max(made_, index + 1);
    ++clock_;
    for (Cached& entry : cache_) {
        if (entry.index == index) {
            // Made again while still held: the one held stays.
            entry.used = clock_;
            if (index == wanted_) wantedPage_ = entry.page;
            return;
        }
    }
    if (int(cache_.size()) >= limits_.pages) {
        // Evicts the least recently used entry: with uses 5 and 9, the 5 goes. The last entry
        // fills the gap, as the order of cache_ means nothing.
        auto oldest =
            std::min_element(cache_.begin(), cache_.end(),
                             [](const Cached& a, const Cached& b) { return a.used < b.used; });
        *oldest = cache_.back();
        cache_.pop_back();
    }
    auto made = std::make_shared<const Page>(std::move(page));
    // The page asked for is handed out even when the same step made more pages than the cache
    // holds.
    if (index == wanted_) wantedPage_ = made;
    cache_.push_back({index, std::move(made), clock_});
}

std::shared_ptr<const Page> ReportGenerator::cached(int index) {
    for (Cached& entry : cache_) {
        if (entry.index == index) {
            entry.used = ++clock_;
            return entry.page;
        }
    }
    return nullptr;
}

void ReportGenerator::step() {
    if (failure_) throw *failure_;
    try {
        state_->step();
    } catch (const ModuleError& e) {
        // Half a row was placed: this generation cannot go on, a new one can.
        failure_ = e;
        throw;
    } catch (const std::exception& e) {
        // This call rethrows the original exception; later steps throw the stored ModuleError.
        failure_ = ModuleError(QString::fromUtf8(e.what()));
        throw;
    }
}

std::shared_ptr<const Page> ReportGenerator::page(int index) {
    if (index < 0) return nullptr;
    if (auto page = cached(index)) return page;
    // Set before stepping, because keep() compares each page with it.
    wanted_ = index;
    wantedPage_.reset();
    while (made_ <= index && !state_->finished()) step();
    if (index >= made_) return nullptr;
    if (auto page = std::exchange(wantedPage_, nullptr)) return page;
    return remake(index);
}

std::shared_ptr<const Page> ReportGenerator::remake(int index) {
    // The last checkpoint at or before the page; none: from the start.
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), index,
        [](int wanted, const std::unique_ptr<Checkpoint>& c) { return wanted < c->pagesMade; });
    // With checkpoints at 32 and 64 pages made, index 40 replays from 32, and index 31 from the
    // start.
    const Checkpoint* from = after == checkpoints_.begin() ? nullptr : std::prev(after)->get();
    const int start = from ? from->pagesMade : 0;
    // A replay already between the checkpoint and the page goes on (pages read in order).
    if (!replay_ || replay_->pagesMade() > index || replay_->pagesMade() < start) {
        replay_ = std::make_unique<GeneratorState>(
            setup_, [this](Page&& page) { keep(std::move(page)); }, from);
    }
    // Calls the replay's own step(), so an error here leaves failure_ unset.
    while (replay_->pagesMade() <= index && replay_->step()) {
    }
    if (auto page = std::exchange(wantedPage_, nullptr)) return page;
    throw ModuleError(QStringLiteral("A página %1 do relatório \"%2\" não pôde ser refeita.")
                          .arg(index + 1)
                          .arg(report_.name));
}

int ReportGenerator::generateAll() {
    while (!state_->finished()) step();
    return made_;
}

bool ReportGenerator::isFinished() const {
    return state_->finished();
}

}  // namespace desossa::report

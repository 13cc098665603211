#pragma once

#include "engine/core/ModuleError.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"

#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace desossa::report {

class GeneratorState;
struct Checkpoint;
struct GenerationSetup;

// How much of a generation stays in memory: the pages asked for last, and every so many pages
// a checkpoint of the traversal (rows, groups, sums, the page being filled) from which a page
// that left the cache is made again. What a report of any length holds is then the cache, a
// few kilobytes per checkpoint and the data.
struct PageCacheLimits {
    int pages = 256;           // pages kept besides those a caller still holds
    int checkpointEvery = 32;  // pages between checkpoints; a page made again costs at most this
};

// Turns a report definition and its data into pages, page by page on demand. Constructing it
// starts a generation: the before-print hook runs once, then nothing is generated until a
// page is asked for. Generation is deterministic: a page made again is the same page.
class ReportGenerator {
public:
    explicit ReportGenerator(Report& report, PageCacheLimits limits = {});
    ~ReportGenerator();
    ReportGenerator(const ReportGenerator&) = delete;
    ReportGenerator& operator=(const ReportGenerator&) = delete;

    // Page `index` (0-based): generated when not made yet, made again from the nearest
    // checkpoint when it left the cache; null past the end. The page lives as long as someone
    // holds it. An error while generating (a data source's, ...) propagates, and every later
    // request for a page not made yet repeats it as a ModuleError with the same message and
    // SQLSTATE: make a new generator to try again.
    std::shared_ptr<const Page> page(int index);
    // Generates everything that is left; returns the page count.
    int generateAll();
    bool isFinished() const;
    int generatedPageCount() const { return made_; }
    // The final page count: generates the rest first.
    int pageCount() { return generateAll(); }

    QSizeF pageSize() const { return report_.page.pageSize(); }
    const Report& report() const { return report_; }
    // Pages and checkpoints held now (for benches and tests).
    int cachedPageCount() const { return int(cache_.size()); }
    int checkpointCount() const { return int(checkpoints_.size()); }

private:
    struct Cached {
        int index;
        std::shared_ptr<const Page> page;
        quint64 used;
    };

    void step();
    void keep(Page&& page);
    std::shared_ptr<const Page> cached(int index);
    std::shared_ptr<const Page> remake(int index);

    Report& report_;
    PageCacheLimits limits_;
    std::optional<ModuleError> failure_;  // set once a step failed: the generation stops there
    int made_ = 0;
    std::vector<Cached> cache_;
    int wanted_ = -1;  // the page being made for a caller
    std::shared_ptr<const Page> wantedPage_;
    quint64 clock_ = 0;
    std::vector<std::unique_ptr<Checkpoint>> checkpoints_;  // by page, ascending
    std::shared_ptr<const GenerationSetup> setup_;
    std::unique_ptr<GeneratorState> state_;   // the generation going forward
    std::unique_ptr<GeneratorState> replay_;  // making earlier pages again
};

}  // namespace desossa::report

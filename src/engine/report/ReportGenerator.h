#pragma once

#include "engine/core/ModuleError.h"
#include "engine/report/Page.h"
#include "engine/report/ReportDefinition.h"

#include <QString>
#include <deque>
#include <memory>
#include <optional>

namespace desossa::report {

class GeneratorState;

// Turns a report definition and its data into pages, page by page on demand. Constructing it
// starts a generation: the before-print hook runs once, then nothing is generated until a
// page is asked for. Pages already made stay cached (and their addresses stable).
class ReportGenerator {
public:
    explicit ReportGenerator(Report& report);
    ~ReportGenerator();
    ReportGenerator(const ReportGenerator&) = delete;
    ReportGenerator& operator=(const ReportGenerator&) = delete;

    // Generates until page `index` (0-based) exists or the report ends; null past the end.
    // An error while generating (a data source's, ...) propagates, and every later request
    // repeats it as a ModuleError with the same message and SQLSTATE: make a new generator to
    // try again.
    const Page* page(int index);
    // Generates everything that is left; returns the page count.
    int generateAll();
    bool isFinished() const;
    int generatedPageCount() const { return static_cast<int>(pages_.size()); }
    // The final page count: generates the rest first.
    int pageCount() { return generateAll(); }

    const std::deque<Page>& pages() const { return pages_; }
    const Report& report() const { return report_; }

private:
    void step();

    Report& report_;
    std::optional<ModuleError> failure_;  // set once a step failed: the generation stops there
    std::deque<Page> pages_;
    std::unique_ptr<GeneratorState> state_;
};

}  // namespace desossa::report

#pragma once

#include "engine/report/CompiledReport.h"
#include "engine/report/GenerationTask.h"
#include "engine/report/Page.h"
#include "engine/report/PageBreaker.h"
#include "engine/report/ReportDefinition.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace desossa::report {

// Which part of its run a report is in.
enum class RunPart : quint8 { Title, Row, Finish };

// Where one run of a report (the main one or a sub-report) stands.
struct Frame {
    CompiledReport* report = nullptr;
    int row = 0;
    std::vector<double> sums;
    std::vector<int> groupHandles;  // breaker handles of the open groups
    double x = 0.0;                 // in mm from the column's left edge
    double width = 0.0;             // in mm: the column's, or the sub-report's frame
    // The band being placed, so that a checkpoint can come back into it: the part, the row
    // being processed, the band's step within the row or the finish (footers inner first,
    // headers outer first, then the detail or the summary) and the sub-report within the band.
    RunPart part = RunPart::Title;
    int at = 0;
    int step = 0;
    int piece = 0;
};

// A group header repeated on continuation pages: its band and the run it belongs to (an index
// into the running frames, outermost 0).
struct Reprint {
    const CompiledBand* band;
    int depth;
};

// The traversal as it stood between two rows just after a page was made: every running
// report's frame, outermost first (the innermost stopped after its row `at`), the breaker, the
// page being filled.
struct Checkpoint {
    int pagesMade = 0;  // pages before the open one; pages from this index on can be made again
    std::vector<Frame> frames;
    PageBreaker breaker{1.0};
    std::unordered_map<int, Reprint> reprints;
    Page current;
    bool pageOpen = false;
    int column = 0;
    int lastMainRow = 0;
};

// What every run of one generation shares: the compiled report and its resources, the print
// time, the page geometry. Made once, when the before-print hook has run.
struct GenerationSetup {
    Report* report = nullptr;
    std::shared_ptr<PageResources> resources;
    std::unique_ptr<CompiledReport> main;
    QDateTime printTime;
    QSizeF pageSize;
    double bodyTop = 0.0;
    double footerTop = 0.0;
    double columnWidth = 0.0;
};

// One run through the report, from its start or from a checkpoint, handing each page over as
// it is closed.
class GeneratorState {
public:
    using PageSink = std::function<void(Page&&)>;
    using CheckpointSink = std::function<void(Checkpoint&&)>;

    // Runs the before-print hook and compiles the report.
    static std::shared_ptr<const GenerationSetup> prepare(Report& report);

    // From the start, or from `from`. `checkpointEvery` > 0 records a checkpoint at the first
    // stop between rows at least that many pages after the last one.
    GeneratorState(std::shared_ptr<const GenerationSetup> setup, PageSink pages,
                   const Checkpoint* from = nullptr, int checkpointEvery = 0,
                   CheckpointSink checkpoints = {});

    // Generates until at least one more page is made or the report ends. False once finished.
    bool step();
    bool finished() const { return finished_; }
    int pagesMade() const { return pagesMade_; }
    const std::shared_ptr<const GenerationSetup>& setup() const { return setup_; }

private:
    // Traversal. The tasks stop between rows once the current step has made a page, so that
    // a sub-report of thousands of rows does not have to be laid out in one go. `resume` is
    // the index of the checkpoint frame a task comes back into, -1 for a run from the start.
    GenerationTask run();
    GenerationTask runReport(Frame& frame, int resume);
    GenerationTask processRow(Frame& frame, int row, int resume);
    GenerationTask finishRows(Frame& frame, int resume);
    GenerationTask runChild(CompiledReport& child, double x, double width, int resume);
    int breakLevel(const CompiledReport& report, int row) const;
    GenerationTask placeHeader(Frame& frame, int group, int row, bool breakBefore, int resume);
    GenerationTask placeFooter(Frame& frame, int group, int row, int resume);
    bool pageMadeThisStep() const { return pagesMade_ > pagesAtStep_; }
    Pause pause() { return Pause{&resumePoint_}; }
    void recordCheckpoint();

    // Heights, for keeping things together.
    double bandHeight(const CompiledBand& band);
    double contentHeight(CompiledReport& report);
    double groupHeight(CompiledReport& report, int group, int row);
    double firstBlockHeight(CompiledReport& report);

    // Placement. A band without sub-reports is placed on the spot (the task returned is done).
    GenerationTask placeBand(const CompiledBand& band, Frame& frame, int row, BlockRequest request,
                             int resume);
    GenerationTask placePieces(const CompiledBand& band, Frame& frame, int row,
                               BlockRequest request, int resume);
    Placement placeBlock(const BlockRequest& request, Frame& frame, int row);
    void openPage(int headerRow);
    void closePage();

    // Items.
    void renderObjects(const CompiledBand& band, Frame& frame, int row, double x, double y,
                       double fromTop, double toTop);
    // Records where a row's band (or the piece of it between fromTop and toTop) went.
    void noteRow(const CompiledBand& band, const Frame& frame, int row, double x, double y,
                 double fromTop, double toTop);
    void renderText(const CompiledObject& o, qsizetype offset, double x, double y);
    void renderObject(const CompiledObject& o, Frame& frame, int row, double x, double y);
    QVariant value(const CompiledObject& o, Frame& frame, int row) const;
    double columnX(int column) const;

    std::shared_ptr<const GenerationSetup> setup_;
    const Report& report_;
    CompiledReport* main_;
    PageSink sink_;
    CheckpointSink checkpointSink_;
    int checkpointEvery_ = 0;
    int lastCheckpoint_ = 0;
    std::vector<Frame> resume_;  // the checkpoint's frames while coming back into them
    Frame mainFrame_;
    std::vector<Frame*> frames_;  // innermost last
    std::unordered_map<int, Reprint> reprints_;
    std::unique_ptr<PageBreaker> breaker_;
    GenerationTask task_;                  // the whole generation
    std::coroutine_handle<> resumePoint_;  // where it paused, innermost
    int pagesMade_ = 0;
    int pagesAtStep_ = 0;
    bool finished_ = false;
    int column_ = 0;
    bool pageOpen_ = false;
    Page current_;
    int lastMainRow_ = 0;
};

}  // namespace desossa::report

/*
 * Lays a compiled report out into pages, handing each finished page to a sink. `prepare` compiles
 * the report and fixes the page geometry once; a `GeneratorState` then walks the rows in nested
 * coroutines, one `Frame` per running report, and `step` drives them from pause to pause. Bands go
 * through `placeBlock`, which asks the `PageBreaker` for a position and opens or closes pages as
 * needed, before their objects are appended to `current_`. Checkpoints copy the frames, breaker
 * and half-filled page between rows, so a later state can rebuild the same nesting through the
 * `resume` indexes and continue from there.
 */
#include "engine/report/GeneratorState.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/report/FontMetrics.h"

#include <algorithm>

namespace desossa::report {

// Runs once before any state is built. The setup keeps a plain pointer to `report`, so the report
// must outlive every state made from it.
std::shared_ptr<const GenerationSetup> GeneratorState::prepare(Report& report) {
    // This callback gets the report by mutable reference and may change it, so it has to run
    // before the compilation and the page measurements below.
    if (report.beforePrint) report.beforePrint(report);
    auto setup = std::make_shared<GenerationSetup>();
    setup->report = &report;
    setup->resources = std::make_shared<PageResources>();
    // Taken once and shared, so that all pages carry the same date and time however long the
    // generation takes.
    setup->printTime =
        report.printDateTime.isValid() ? report.printDateTime : QDateTime::currentDateTime();
    setup->main = compileReport(report, report.locale, *setup->resources);
    const PageSetup& page = report.page;
    setup->pageSize = page.pageSize();
    setup->columnWidth = page.columnWidth();
    const CompiledReport& main = *setup->main;
    const double headerHeight = main.pageHeader.visible ? main.pageHeader.height : 0.0;
    const double footerHeight = main.pageFooter.visible ? main.pageFooter.height : 0.0;
    // The body lies between the two page bands, and an invisible band takes no room. On a 297 mm
    // page with 10 mm margins, a 20 mm header and a 15 mm footer, `bodyTop` is 30 and `footerTop`
    // is 272, leaving 242 mm for blocks.
    setup->bodyTop = page.margins.top() + headerHeight;
    setup->footerTop = setup->pageSize.height() - page.margins.bottom() - footerHeight;
    if (setup->footerTop - setup->bodyTop <= 0.0 || setup->columnWidth <= 0.0) {
        throw ModuleError(
            QStringLiteral("As margens e as bandas de cabeçalho e rodapé do relatório "
                           "\"%1\" não deixam espaço na página.")
                .arg(report.name));
    }
    return setup;
}

// Sets up either a fresh start or a continuation of `from`; no page is produced yet, because `run`
// returns a suspended coroutine that `step` starts. A checkpoint holds pointers into the compiled
// report, in its frames and reprints, so it must come from a state with the same setup.
GeneratorState::GeneratorState(std::shared_ptr<const GenerationSetup> setup, PageSink pages,
                               const Checkpoint* from, int checkpointEvery,
                               CheckpointSink checkpoints)
    : setup_(std::move(setup)),
      report_(*setup_->report),
      main_(setup_->main.get()),
      sink_(std::move(pages)),
      checkpointSink_(std::move(checkpoints)),
      checkpointEvery_(checkpointEvery) {
    if (from) {
        // Ordered from the main report inward, so the index in `resume_` is the nesting depth. The
        // main frame is restored here; `runChild` restores the deeper ones as the coroutines reach
        // them again.
        resume_ = from->frames;
        mainFrame_ = resume_.front();
        breaker_ = std::make_unique<PageBreaker>(from->breaker);
        reprints_ = from->reprints;
        current_ = from->current;
        pageOpen_ = from->pageOpen;
        column_ = from->column;
        lastMainRow_ = from->lastMainRow;
        pagesMade_ = from->pagesMade;
        lastCheckpoint_ = from->pagesMade;
    } else {
        breaker_ = std::make_unique<PageBreaker>(setup_->footerTop - setup_->bodyTop,
                                                 report_.page.columns);
        mainFrame_.report = main_;
        mainFrame_.width = setup_->columnWidth;
        mainFrame_.sums.assign(main_->sums.size(), 0.0);
        mainFrame_.groupHandles.assign(main_->groups.size(), 0);
    }
    // `frames_` points at a member and the coroutine below keeps `this`, so the object must stay
    // at its address from here on.
    frames_.push_back(&mainFrame_);
    task_ = run();
}

// Returns true while there is more to generate and false once the task has ended. An error inside
// any nested task comes out here, passed up from awaiter to awaiter.
bool GeneratorState::step() {
    if (finished_) return false;
    pagesAtStep_ = pagesMade_;
    // The innermost paused coroutine is resumed directly; as each one ends it continues its
    // caller. The handle is cleared before resuming, so after the call it is set only if the work
    // paused again.
    if (resumePoint_)
        std::exchange(resumePoint_, {}).resume();
    else
        task_.start();
    if (!task_.done()) return true;
    task_.rethrowError();
    finished_ = true;
    return false;
}

// Called only between two rows, when each frame on the stack describes a point that `runReport`
// can return to.
void GeneratorState::recordCheckpoint() {
    // Counts pages since the last checkpoint, and a zero or negative interval turns checkpoints
    // off. With an interval of 10, a row that takes the count from 9 to 12 gives a checkpoint at
    // 12, and the next is due at 22.
    if (checkpointEvery_ <= 0 || pagesMade_ - lastCheckpoint_ < checkpointEvery_) return;
    lastCheckpoint_ = pagesMade_;
    Checkpoint checkpoint;
    checkpoint.pagesMade = pagesMade_;
    checkpoint.frames.reserve(frames_.size());
    // Frames are copied by value, outermost first, since the originals are locals of coroutines
    // that go on changing them.
    for (const Frame* frame : frames_) checkpoint.frames.push_back(*frame);
    checkpoint.breaker = *breaker_;
    checkpoint.reprints = reprints_;
    checkpoint.current = current_;
    checkpoint.pageOpen = pageOpen_;
    checkpoint.column = column_;
    checkpoint.lastMainRow = lastMainRow_;
    checkpointSink_(std::move(checkpoint));
}

// The outermost task. Checkpoints are recorded only inside `runReport`, so the two branches for a
// report without rows have nothing to resume.
GenerationTask GeneratorState::run() {
    if (main_->rowCount == 0 && main_->noData.visible && !main_->noData.objects.empty()) {
        // Nothing to print: the page header says what was asked, the band says nothing matched.
        co_await placeBand(main_->noData, mainFrame_, -1, {}, -1);
        closePage();
        co_return;
    }
    if (main_->rowCount == 0) {
        // Nothing to print: one blank page.
        Page blank;
        blank.number = 1;
        blank.size = setup_->pageSize;
        blank.resources = setup_->resources;
        ++pagesMade_;
        sink_(std::move(blank));
        co_return;
    }
    co_await runReport(mainFrame_, resume_.empty() ? -1 : 0);
    if (!pageOpen_ && pagesMade_ == 0) openPage(main_->rowCount - 1);  // nothing showed
    closePage();
}

// Prints the title, the rows and the closing bands of one report, main or nested. `resume` is this
// report's depth in `resume_`, or -1 for a fresh run; when resuming, `frame` already holds the
// saved copy, and the saved part tells where to re-enter.
GenerationTask GeneratorState::runReport(Frame& frame, int resume) {
    CompiledReport& report = *frame.report;
    const Frame* saved = resume >= 0 ? &resume_[size_t(resume)] : nullptr;
    // The innermost checkpoint frame stopped between rows; an outer one inside a band.
    const bool between = saved && size_t(resume) + 1 == resume_.size();
    int first = 0;
    if (!saved) {
        frame.part = RunPart::Title;
        frame.step = 0;
        if (report.title.visible) co_await placeBand(report.title, frame, 0, {}, -1);
    } else if (between) {
        // Row `at` was complete when the checkpoint was taken, so work goes on with the next one.
        first = saved->at + 1;
    } else if (saved->part == RunPart::Title) {
        co_await placeBand(report.title, frame, 0, {}, resume);
    } else if (saved->part == RunPart::Row) {
        // The checkpoint was taken inside a sub-report of this row, so the row is re-entered, its
        // finished steps are skipped, and the loop takes over at the following row.
        co_await processRow(frame, saved->at, resume);
        first = saved->at + 1;
    } else {
        // All rows are done; skipping the loop leads straight to the closing band that was
        // interrupted.
        first = report.rowCount;
    }
    for (int row = first; row < report.rowCount; ++row) {
        co_await processRow(frame, row, -1);
        // Pausing only after a complete row keeps the state consistent for a checkpoint, which
        // must be recorded before control leaves. A sub-report does the same between its own rows,
        // so one long outer row can still pause many times.
        if (pageMadeThisStep()) {
            recordCheckpoint();
            co_await pause();
        }
    }
    // The depth is passed on only if the stop was inside a closing band; in the other cases the
    // closing bands have not begun and run from the start.
    co_await finishRows(frame, saved && !between && saved->part == RunPart::Finish ? resume : -1);
}

// Gives the outermost group whose field differs between `row` and the row before; that group and
// the ones inside it break. With groups state and city, a new city in the same state gives 1, a
// new state gives 0, and no change gives 2, the group count. Row 0 opens every group.
int GeneratorState::breakLevel(const CompiledReport& report, int row) const {
    const int groups = int(report.groups.size());
    if (row == 0) return 0;
    for (int g = 0; g < groups; ++g) {
        const int field = report.groups[size_t(g)].field;
        if (report.source->value(row - 1, field) != report.source->value(row, field)) return g;
    }
    return groups;
}

// Closes the groups that ended, resets their sums, opens the new groups, adds the row to the sums
// and prints the detail. `frame.step` records the progress for checkpoints: with two groups, steps
// 0 and 1 are the inner and outer footer, 2 and 3 the outer and inner header, and 4 the detail. On
// resuming, steps below the saved one are skipped and the saved one is re-entered.
GenerationTask GeneratorState::processRow(Frame& frame, int row, int resume) {
    CompiledReport& report = *frame.report;
    const int groups = int(report.groups.size());
    const int level = breakLevel(report, row);
    // Steps: footers inner first (0 ...), headers outer first (groups + g), detail (2 groups).
    const int target = resume >= 0 ? resume_[size_t(resume)].step : -1;
    frame.part = RunPart::Row;
    frame.at = row;
    if (row > 0) {
        // Footers print with `row - 1`, the last row of the group they close, and before the sums
        // are reset, so they show the finished totals.
        for (int g = groups - 1; g >= level; --g) {
            const int step = groups - 1 - g;
            if (step < target) continue;
            frame.step = step;
            co_await placeFooter(frame, g, row - 1, step == target ? resume : -1);
        }
    }
    // A saved step at or past the headers means that the restored sums were already reset; doing
    // it again in the detail would wipe out the current row.
    if (target < groups) {
        for (size_t i = 0; i < report.sums.size(); ++i) {
            if (report.sums[i].resetGroup >= level) frame.sums[i] = 0.0;
        }
    }
    // Moved on only after the footers: a page started by a footer reprints headers from
    // `frame.row`, which must still belong to the group being closed.
    frame.row = row;
    // Groups breaking together make one page break, before the outermost header, so that
    // headers printed at the same row stay together.
    bool newPage = false;
    // Every breaking group is asked, but only the outermost one passes the break on. If state and
    // city break together and only city wants a new page, the break comes before the state header.
    for (int g = level; g < groups; ++g) newPage |= report.groups[size_t(g)].group->newPage;
    for (int g = level; g < groups; ++g) {
        const int step = groups + g;
        if (step < target) continue;
        frame.step = step;
        co_await placeHeader(frame, g, row, newPage && g == level, step == target ? resume : -1);
    }
    // The row counts from its detail onward, so sums in its group headers do not include it yet.
    // When resuming in the detail the saved sums already hold it, and adding it again would count
    // it twice. Values that do not convert to a number are left out.
    if (target < 2 * groups) {
        for (size_t i = 0; i < report.sums.size(); ++i) {
            double v = 0.0;
            if (DisplayFormat::toNumber(report.source->value(row, report.sums[i].field), &v))
                frame.sums[i] += v;
        }
    }
    frame.step = 2 * groups;
    if (report.detail.visible)
        co_await placeBand(report.detail, frame, row, {}, target == 2 * groups ? resume : -1);
}

// Closes the groups still open after the last row, then prints the summary. It shares no steps
// with `processRow`: with two groups the footers are steps 0 and 1 and the summary is 2.
GenerationTask GeneratorState::finishRows(Frame& frame, int resume) {
    CompiledReport& report = *frame.report;
    const int groups = int(report.groups.size());
    const int last = report.rowCount - 1;
    // Steps: footers inner first (0 ...), then the summary (groups).
    const int target = resume >= 0 ? resume_[size_t(resume)].step : -1;
    frame.part = RunPart::Finish;
    for (int g = groups - 1; g >= 0; --g) {
        const int step = groups - 1 - g;
        if (step < target) continue;
        frame.step = step;
        co_await placeFooter(frame, g, last, step == target ? resume : -1);
    }
    frame.step = groups;
    if (report.summary.visible)
        co_await placeBand(report.summary, frame, last, {}, target == groups ? resume : -1);
}

// Places a group header with the room that must stay free for what follows it, then registers the
// group with the breaker.
GenerationTask GeneratorState::placeHeader(Frame& frame, int group, int row, bool breakBefore,
                                           int resume) {
    CompiledReport& report = *frame.report;
    const CompiledGroup& g = report.groups[size_t(group)];
    BlockRequest request;
    request.breakBefore = breakBefore;
    if (resume >= 0) {
        // Coming back into the header's sub-report: its first block is placed already.
    } else if (g.group->keepTogether) {
        // Asks for the height of the whole group, down to its last footer, so that the breaker can
        // move it as one.
        request.keepHeight = groupHeight(report, group, row);
    } else if (g.header.subReports.empty()) {
        // A header is not left alone at the bottom of a page.
        double chain = 0.0;
        for (size_t inner = size_t(group); inner < report.groups.size(); ++inner)
            chain += bandHeight(report.groups[inner].header);
        // Covers the headers from this one inward plus one detail. Headers of 8 and 6 mm over a 5
        // mm detail ask for 19 mm from the outer header and 11 mm from the inner one.
        request.keepHeight = chain + bandHeight(report.detail);
    }
    if (g.header.visible) co_await placeBand(g.header, frame, row, request, resume);
    // The group is opened after its header is placed; otherwise a page started by that header
    // would print it twice, once as a reprint and once as itself.
    const int handle = breaker_->openGroup(g.header.visible ? g.header.height : 0.0,
                                           g.group->reprintHeader && g.header.visible);
    frame.groupHandles[size_t(group)] = handle;
    // Stores the depth of the frame instead of its address, so that the entry stays valid in a
    // checkpoint, where the frames are rebuilt elsewhere but at the same depth.
    reprints_[handle] = {&g.header, int(frames_.size()) - 1};
}

GenerationTask GeneratorState::placeFooter(Frame& frame, int group, int row, int resume) {
    CompiledReport& report = *frame.report;
    const CompiledGroup& g = report.groups[size_t(group)];
    // The footer goes first, while the group is still open: if it falls on a new page, the group's
    // header can be reprinted above it.
    if (g.footer.visible) co_await placeBand(g.footer, frame, row, {}, resume);
    const int handle = frame.groupHandles[size_t(group)];
    breaker_->closeGroup(handle);
    reprints_.erase(handle);
}

// Runs a sub-report inside the band of its parent. `x` is relative to the column, not the page,
// because the sub-report may move to another column. A sub-report without rows prints nothing, not
// even its title.
GenerationTask GeneratorState::runChild(CompiledReport& child, double x, double width, int resume) {
    if (child.rowCount == 0) co_return;
    Frame frame;
    if (resume >= 0) {
        frame = resume_[size_t(resume)];
    } else {
        frame.report = &child;
        frame.sums.assign(child.sums.size(), 0.0);
        frame.groupHandles.assign(child.groups.size(), 0);
        frame.x = x;
        frame.width = width;
    }
    // The frame is a local of this coroutine and survives its pauses, so the pointer holds until
    // the matching pop. Pushing it also lets fields inside the sub-report read the current rows of
    // the reports around it.
    frames_.push_back(&frame);
    co_await runReport(frame, resume);
    frames_.pop_back();
}

// Height of a band with its sub-reports at full length. Only what exceeds a sub-report's frame is
// added: a 40 mm band with a 10 mm frame measures 55 mm for 25 mm of content, and stays at 40 mm
// for 6 mm.
double GeneratorState::bandHeight(const CompiledBand& band) {
    if (!band.visible) return 0.0;
    double height = band.height;
    for (int index : band.subReports) {
        const CompiledObject& sub = band.objects[size_t(index)];
        height += std::max(0.0, contentHeight(*sub.child) - sub.frame.height());
    }
    return height;
}

// Total height of a report as if on one endless column, leaving out reprinted headers. It calls
// `bandHeight`, which calls back for nested reports, and walks all rows, so the result is kept in
// the report; a negative value means not measured yet.
double GeneratorState::contentHeight(CompiledReport& report) {
    if (report.contentHeight >= 0.0) return report.contentHeight;
    double height = 0.0;
    if (report.rowCount > 0) {
        height = bandHeight(report.title) + bandHeight(report.summary);
        const int groups = int(report.groups.size());
        for (int row = 0; row < report.rowCount; ++row) {
            const int level = breakLevel(report, row);
            // Each group that opens is counted with its footer at once, since every opened group
            // is closed exactly once later.
            for (int g = level; g < groups; ++g) {
                height += bandHeight(report.groups[size_t(g)].header);
                height += bandHeight(report.groups[size_t(g)].footer);
            }
            height += bandHeight(report.detail);
        }
    }
    report.contentHeight = height;
    return height;
}

// Height from the header of `group` at `row` to its last footer. The first row is taken as
// breaking at `group`, which leaves out outer headers printed before it, and the walk stops where
// this group or an outer one breaks. One group with an 8 mm header, three 5 mm details and a 6 mm
// footer gives 29 mm.
double GeneratorState::groupHeight(CompiledReport& report, int group, int row) {
    const int groups = int(report.groups.size());
    double height = 0.0;
    for (int r = row; r < report.rowCount; ++r) {
        const int level = r == row ? group : breakLevel(report, r);
        if (r > row && level <= group) break;
        for (int g = level; g < groups; ++g) {
            height += bandHeight(report.groups[size_t(g)].header);
            height += bandHeight(report.groups[size_t(g)].footer);
        }
        height += bandHeight(report.detail);
    }
    return height;
}

// The least a sub-report needs to start well: title, all group headers and one detail.
// `placePieces` uses it to keep the part above a sub-report from standing alone.
double GeneratorState::firstBlockHeight(CompiledReport& report) {
    if (report.rowCount == 0) return 0.0;
    double height = bandHeight(report.title);
    for (const CompiledGroup& g : report.groups) height += bandHeight(g.header);
    return height + bandHeight(report.detail);
}

// Left edge of a column on the page, counting from 0. With a 10 mm margin, 90 mm columns and 10 mm
// spacing, column 1 starts at 110 mm.
double GeneratorState::columnX(int column) const {
    return report_.page.margins.left() +
           column * (setup_->columnWidth + report_.page.columnSpacing);
}

// The single way from a height to a position. It turns the page if the breaker says so and draws
// the reprinted headers, so callers must draw their own objects after it returns, into the page
// that is then current.
Placement GeneratorState::placeBlock(const BlockRequest& request, Frame& frame, int row) {
    // The page header shows the main row the block belongs to.
    const int mainRow = &frame == &mainFrame_ ? row : mainFrame_.row;
    Placement placement = breaker_->place(request);
    if (placement.newPage) {
        if (pageOpen_) closePage();
        openPage(mainRow);
    }
    column_ = placement.column;
    for (const Placement::Reprint& reprint : placement.reprints) {
        auto it = reprints_.find(reprint.group);
        if (it == reprints_.end()) continue;
        const Reprint& r = it->second;
        // A reprinted header uses the current row and sums of the report that owns it, which may
        // be a report around the one now placing the block.
        Frame& owner = *frames_[size_t(r.depth)];
        const double x = columnX(column_) + owner.x;
        renderObjects(*r.band, owner, owner.row, x, setup_->bodyTop + reprint.top, -1e9, 1e9);
    }
    // Updated only after the page turn above, so the footer of a page just closed shows the row of
    // the last block on that page, not of the block that moved on.
    lastMainRow_ = mainRow;
    return placement;
}

// An ordinary function, not a coroutine: a simple band is placed during the call and a finished
// task is returned. `resume` matters only for bands with sub-reports, as nothing else inside a
// band can pause.
GenerationTask GeneratorState::placeBand(const CompiledBand& band, Frame& frame, int row,
                                         BlockRequest request, int resume) {
    // An empty band (the default title, a zero-height footer) takes no room and starts no page.
    if (band.height <= 0.0 && band.objects.empty()) return {};
    if (!band.subReports.empty()) return placePieces(band, frame, row, request, resume);
    request.height = band.height;
    const Placement p = placeBlock(request, frame, row);
    renderObjects(band, frame, row, columnX(p.column) + frame.x, setup_->bodyTop + p.top, -1e9,
                  1e9);
    return {};
}

// For a 40 mm band with a sub-report frame from 10 to 20 mm, the first piece is 10 mm tall, the
// sub-report follows at its real length, and the last piece takes the remaining 20 mm. `request`
// applies to the first piece only.
GenerationTask GeneratorState::placePieces(const CompiledBand& band, Frame& frame, int row,
                                           BlockRequest request, int resume) {
    // A band holding sub-reports prints in pieces: the part above each sub-report, the
    // sub-report's own bands (which may run over several pages), and the part below.
    const int target = resume >= 0 ? resume_[size_t(resume)].piece : -1;
    double pieceStart = 0.0;  // in mm, band-relative top of the next piece
    for (size_t i = 0; i < band.subReports.size(); ++i) {
        const CompiledObject& sub = band.objects[size_t(band.subReports[i])];
        // These pieces are on earlier pages or already in the restored one; only the start of the
        // next piece has to be worked out again.
        if (int(i) < target) {
            pieceStart = std::max(pieceStart, sub.frame.bottom());
            continue;
        }
        if (int(i) != target) {
            const double subTop = std::max(pieceStart, sub.frame.top());
            BlockRequest head;
            head.height = subTop - pieceStart;
            head.breakBefore = i == 0 && request.breakBefore;
            // A height asked for by the caller wins for the first piece; the others ask for
            // themselves plus the first block of the sub-report.
            head.keepHeight = i == 0 && request.keepHeight > 0.0
                                  ? request.keepHeight
                                  : head.height + firstBlockHeight(*sub.child);
            const Placement p = placeBlock(head, frame, row);
            // Objects beside the sub-report print with the piece above it.
            renderObjects(band, frame, row, columnX(p.column) + frame.x,
                          setup_->bodyTop + p.top - pieceStart, i == 0 ? -1e9 : pieceStart,
                          sub.frame.bottom());
        }
        // Must be set before the sub-report runs, because a checkpoint taken inside it copies this
        // frame to know which piece to re-enter.
        frame.piece = int(i);
        co_await runChild(*sub.child, frame.x + sub.frame.left(), sub.frame.width(),
                          int(i) == target ? resume + 1 : -1);
        // A sub-report shorter than its frame still takes the frame's height.
        const double rest = sub.frame.height() - contentHeight(*sub.child);
        // An empty block moves the breaker down. A 10 mm frame around 6 mm of content gets 4 mm
        // more, so the next piece starts where the design has it.
        if (rest > 0.0) placeBlock(BlockRequest{rest, 0.0, false}, frame, row);
        pieceStart = std::max(pieceStart, sub.frame.bottom());
    }
    const Placement p =
        placeBlock(BlockRequest{std::max(0.0, band.height - pieceStart), 0.0, false}, frame, row);
    // Subtracting `pieceStart` turns the top of the piece back into the top of the whole band,
    // which object positions are relative to. The lower limit leaves out objects printed with
    // earlier pieces.
    renderObjects(band, frame, row, columnX(p.column) + frame.x,
                  setup_->bodyTop + p.top - pieceStart, pieceStart, 1e9);
}

// The number is one past the pages already finished, and `closePage` raises that count, so
// numbering also continues correctly after a checkpoint.
void GeneratorState::openPage(int headerRow) {
    current_ = Page();
    current_.number = pagesMade_ + 1;
    current_.size = setup_->pageSize;
    current_.resources = setup_->resources;
    pageOpen_ = true;
    if (main_->pageHeader.visible) {
        renderObjects(main_->pageHeader, mainFrame_, headerRow, report_.page.margins.left(),
                      report_.page.margins.top(), -1e9, 1e9);
    }
}

// Draws the page footer and hands the page to the sink; does nothing when no page is open. The
// footer has to come before the buffers are trimmed, since it adds texts and items too.
void GeneratorState::closePage() {
    if (!pageOpen_) return;
    if (main_->pageFooter.visible) {
        renderObjects(main_->pageFooter, mainFrame_, lastMainRow_, report_.page.margins.left(),
                      setup_->footerTop, -1e9, 1e9);
    }
    current_.texts.squeeze();
    current_.items.shrink_to_fit();
    current_.rows.shrink_to_fit();
    ++pagesMade_;
    pageOpen_ = false;
    sink_(std::exchange(current_, Page()));
}

// Reads a field at the right row. For the report's own source that is the `row` argument and not
// `frame.row`, because a closing band may be drawn for a different row than the current one.
QVariant GeneratorState::value(const CompiledObject& o, Frame& frame, int row) const {
    const DataSource* source = o.source ? o.source : frame.report->source;
    if (row < 0) return QVariant();  // a report without rows
    if (source == frame.report->source) return source->value(row, o.field);
    // Another report's source: that report's current row when it is running.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if ((*it)->report->source == source) return source->value((*it)->row, o.field);
    }
    return source->rowCount() > 0 ? source->value(0, o.field) : QVariant();
}

// Draws the objects whose top lies from `fromTop` up to but not including `toTop`. With the end
// left out, an object exactly on the border between two pieces is drawn once. `x` and `y` are the
// page position of the band's top left corner, even when that part of the band is not drawn.
void GeneratorState::renderObjects(const CompiledBand& band, Frame& frame, int row, double x,
                                   double y, double fromTop, double toTop) {
    for (const CompiledObject& o : band.objects) {
        const double top = o.frame.top();
        if (top < fromTop || top >= toTop) continue;
        renderObject(o, frame, row, x, y);
    }
    noteRow(band, frame, row, x, y, fromTop, toTop);
}

// Records which source row an area of the page shows, for details, group headers and group
// footers. A band printed in pieces gets one area per piece.
void GeneratorState::noteRow(const CompiledBand& band, const Frame& frame, int row, double x,
                             double y, double fromTop, double toTop) {
    const BandKind kind = band.band->kind();
    if (kind != BandKind::Detail && kind != BandKind::GroupHeader && kind != BandKind::GroupFooter)
        return;
    if (row < 0 || row >= frame.report->rowCount) return;
    // The limits are cut to the band, as they may be ±1e9. With `y` at 100, a 40 mm band and a
    // piece starting at 20, the area runs from 120 to 140 mm, or less if the page footer begins
    // earlier.
    const double top = y + std::max(0.0, fromTop);
    const double bottom = std::min(y + std::min(band.height, toTop), setup_->footerTop);
    if (bottom <= top) return;
    // x is where the column or sub-report starts plus frame.x: the band spans the frame's width.
    current_.rows.push_back(
        RowSpot{QRectF(x, top, frame.width, bottom - top), frame.report->source, row});
}

// Turns one object into page items. Texts are appended to one string per page, and `renderText`
// receives the offset where the new text begins.
void GeneratorState::renderObject(const CompiledObject& o, Frame& frame, int row, double x,
                                  double y) {
    // Nothing is drawn over the page footer, even by a band too tall for its page.
    if (y + o.frame.top() > setup_->footerTop + 1e-6 && y < setup_->footerTop) return;
    QString& texts = current_.texts;
    const qsizetype offset = texts.size();
    switch (o.kind) {
        case ObjectKind::Label:
            texts += static_cast<const Label&>(*o.object).caption;
            renderText(o, offset, x, y);
            return;
        case ObjectKind::DataText:
            o.format.append(texts, value(o, frame, row));
            renderText(o, offset, x, y);
            return;
        case ObjectKind::SumCalc:
            o.format.appendNumber(texts, frame.sums[size_t(o.sum)]);
            renderText(o, offset, x, y);
            return;
        case ObjectKind::SystemValue: {
            const auto& system = static_cast<const SystemValue&>(*o.object);
            switch (system.value) {
                case SystemValueKind::PageNumber:
                    if (o.format.isEmpty())
                        texts += QString::number(current_.number);
                    else
                        o.format.appendNumber(texts, current_.number);
                    break;
                case SystemValueKind::PrintDate:
                    texts += o.format.isEmpty()
                                 ? setup_->printTime.date().toString(QStringLiteral("dd/MM/yyyy"))
                                 : o.format.format(setup_->printTime);
                    break;
                case SystemValueKind::PrintTime:
                    texts += o.format.isEmpty()
                                 ? setup_->printTime.time().toString(QStringLiteral("hh:mm:ss"))
                                 : o.format.format(setup_->printTime);
                    break;
                case SystemValueKind::PrintDateTime:
                    texts += o.format.isEmpty()
                                 ? setup_->printTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                 : o.format.format(setup_->printTime);
                    break;
            }
            renderText(o, offset, x, y);
            return;
        }
        case ObjectKind::Line: {
            const auto& line = static_cast<const Line&>(*o.object);
            // Half the thickness in mm, used to move the line inward so that its stroke stays
            // inside the frame: a 1 pt line is about 0.353 mm thick and moves by 0.176 mm. `aux`
            // keeps the weight in points.
            const double half = line.weight * FontMetrics::kMmPerPt / 2.0;
            const QRectF f = o.frame.translated(x, y);
            PageItem item;
            item.kind = ItemKind::Line;
            item.aux = float(line.weight);
            switch (line.position) {
                case LinePosition::Top:
                    item.x = float(f.left()), item.y = float(f.top() + half);
                    item.w = float(f.width());
                    break;
                case LinePosition::Bottom:
                    item.x = float(f.left()), item.y = float(f.bottom() - half);
                    item.w = float(f.width());
                    break;
                case LinePosition::Left:
                    item.x = float(f.left() + half), item.y = float(f.top());
                    item.h = float(f.height());
                    break;
                case LinePosition::Right:
                    item.x = float(f.right() - half), item.y = float(f.top());
                    item.h = float(f.height());
                    break;
            }
            current_.items.push_back(item);
            return;
        }
        case ObjectKind::Shape: {
            const auto& shape = static_cast<const Shape&>(*o.object);
            const QRectF f = o.frame.translated(x, y);
            PageItem item;
            item.kind = ItemKind::Rect;
            item.x = float(f.left());
            item.y = float(f.top());
            item.w = float(f.width());
            item.h = float(f.height());
            item.fill = shape.fill.isValid() ? shape.fill.rgba() : 0u;
            item.aux = shape.border ? float(shape.borderWeight) : 0.0f;
            // With neither a visible fill nor a border there is nothing to paint, so no item is
            // stored.
            if (qAlpha(item.fill) == 0 && item.aux == 0.0f) return;
            current_.items.push_back(item);
            return;
        }
        case ObjectKind::Image: {
            if (o.image < 0) return;
            const QRectF f = o.imageRect.translated(x, y);
            PageItem item;
            item.kind = ItemKind::Image;
            item.x = float(f.left());
            item.y = float(f.top());
            item.w = float(f.width());
            item.h = float(f.height());
            // For images this field carries the index of the picture instead of a text position.
            item.textOffset = quint32(o.image);
            current_.items.push_back(item);
            return;
        }
        case ObjectKind::SubReport:
            return;  // printed by its band, piece by piece
    }
}

// Measures the text that was just appended from `offset` to the end, fits the box to it where the
// object allows, and stores the item. Nothing else may be appended in between, or it would be
// taken as part of this text.
void GeneratorState::renderText(const CompiledObject& o, qsizetype offset, double x, double y) {
    QString& texts = current_.texts;
    // The item stores its length in 16 bits, so longer texts are cut to 65535 units; the rest is
    // removed from the page string below.
    qsizetype length = std::min<qsizetype>(texts.size() - offset, 0xFFFF);
    const auto& textObject = static_cast<const TextObject&>(*o.object);
    QRectF box = o.frame.translated(x, y);
    double width = o.metrics->width(QStringView(texts).mid(offset, length), o.pointSize);
    // `autoSize` fits the box to the text in both directions, while `growWhenCut` only widens it.
    // The aligned edge or the center stays in place: for a box from 10 to 30 mm and 26 mm of text,
    // right alignment gives 4 to 30 and centering gives 7 to 33.
    if (textObject.autoSize || (textObject.growWhenCut && width > box.width() + 1e-6)) {
        switch (textObject.alignment) {
            case Alignment::Left:
                break;
            case Alignment::Right:
                box.setLeft(box.right() - width);
                break;
            case Alignment::Center:
                box.setLeft(box.center().x() - width / 2.0);
                break;
        }
        box.setWidth(width);
    }
    texts.truncate(offset + length);
    if (length == 0) return;
    PageItem item;
    item.kind = ItemKind::Text;
    item.x = float(box.left());
    item.y = float(box.top());
    item.w = float(box.width());
    item.h = float(box.height());
    // `aux` is where the text itself starts, which can lie left of the box when the text is wider:
    // right-aligned text of 26 mm in a fixed box from 10 to 30 mm starts at 4 while `x` stays 10.
    switch (textObject.alignment) {
        case Alignment::Left:
            item.aux = item.x;
            break;
        case Alignment::Right:
            item.aux = float(box.right() - width);
            break;
        case Alignment::Center:
            item.aux = float(box.left() + (box.width() - width) / 2.0);
            break;
    }
    item.textOffset = quint32(offset);
    item.textLength = quint16(length);
    item.font = o.font;
    item.alignment = textObject.alignment;
    // A fixed box cuts off what does not fit, as far as the box reaches.
    if (!textObject.autoSize && width > box.width() + 1e-6) item.flags |= PageItem::kClipped;
    current_.items.push_back(item);
}

}  // namespace desossa::report

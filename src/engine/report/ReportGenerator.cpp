#include "engine/report/ReportGenerator.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/report/CompiledReport.h"
#include "engine/report/FontMetrics.h"
#include "engine/report/GenerationTask.h"
#include "engine/report/PageBreaker.h"

#include <algorithm>
#include <unordered_map>

namespace desossa::report {

// Where one run of a report (the main one or a sub-report) stands.
struct Frame {
    CompiledReport* report = nullptr;
    int row = 0;
    std::vector<double> sums;
    std::vector<int> groupHandles;  // breaker handles of the open groups
    double x = 0.0;                 // in mm from the column's left edge
};

class GeneratorState {
public:
    GeneratorState(Report& report, std::deque<Page>& pages);

    // Generates until at least one more page is made or the report ends. False once finished.
    bool step();
    bool finished() const { return finished_; }

private:
    struct Reprint {
        const CompiledBand* band;
        Frame* frame;
    };

    // Traversal. The tasks stop between rows once the current step has made a page, so that
    // a sub-report of thousands of rows does not have to be laid out in one go.
    GenerationTask run();
    GenerationTask processRow(Frame& frame, int row);
    GenerationTask finishRows(Frame& frame);
    GenerationTask runChild(CompiledReport& child, double x);
    int breakLevel(const CompiledReport& report, int row) const;
    GenerationTask placeHeader(Frame& frame, int group, int row, bool breakBefore);
    GenerationTask placeFooter(Frame& frame, int group, int row);
    bool pageMadeThisStep() const { return pages_.size() > pagesAtStep_; }
    Pause pause() { return Pause{&resumePoint_}; }

    // Heights, for keeping things together.
    double bandHeight(const CompiledBand& band);
    double contentHeight(CompiledReport& report);
    double groupHeight(CompiledReport& report, int group, int row);
    double firstBlockHeight(CompiledReport& report);

    // Placement. A band without sub-reports is placed on the spot (the task returned is done).
    GenerationTask placeBand(const CompiledBand& band, Frame& frame, int row, BlockRequest request);
    GenerationTask placePieces(const CompiledBand& band, Frame& frame, int row,
                               BlockRequest request);
    Placement placeBlock(const BlockRequest& request, Frame& frame, int row);
    void openPage(int headerRow);
    void closePage();

    // Items.
    void renderObjects(const CompiledBand& band, Frame& frame, int row, double x, double y,
                       double fromTop, double toTop);
    void renderText(const CompiledObject& o, qsizetype offset, double x, double y);
    void renderObject(const CompiledObject& o, Frame& frame, int row, double x, double y);
    QVariant value(const CompiledObject& o, Frame& frame, int row) const;
    double columnX(int column) const;

    Report& report_;
    std::deque<Page>& pages_;
    std::shared_ptr<PageResources> resources_;
    std::unique_ptr<CompiledReport> main_;
    Frame mainFrame_;
    std::vector<Frame*> frames_;  // innermost last
    std::unordered_map<int, Reprint> reprints_;
    std::unique_ptr<PageBreaker> breaker_;
    GenerationTask task_;                  // the whole generation
    std::coroutine_handle<> resumePoint_;  // where it paused, innermost
    size_t pagesAtStep_ = 0;
    bool finished_ = false;
    QDateTime printTime_;
    QSizeF pageSize_;
    double bodyTop_ = 0.0;
    double footerTop_ = 0.0;
    double columnWidth_ = 0.0;
    int column_ = 0;
    bool pageOpen_ = false;
    Page current_;
    int lastMainRow_ = 0;
};

GeneratorState::GeneratorState(Report& report, std::deque<Page>& pages)
    : report_(report), pages_(pages), resources_(std::make_shared<PageResources>()) {
    if (report_.beforePrint) report_.beforePrint(report_);
    printTime_ =
        report_.printDateTime.isValid() ? report_.printDateTime : QDateTime::currentDateTime();
    main_ = compileReport(report_, report_.locale, *resources_);
    const PageSetup& setup = report_.page;
    pageSize_ = setup.pageSize();
    columnWidth_ = setup.columnWidth();
    const double headerHeight = main_->pageHeader.visible ? main_->pageHeader.height : 0.0;
    const double footerHeight = main_->pageFooter.visible ? main_->pageFooter.height : 0.0;
    bodyTop_ = setup.margins.top() + headerHeight;
    footerTop_ = pageSize_.height() - setup.margins.bottom() - footerHeight;
    if (footerTop_ - bodyTop_ <= 0.0 || columnWidth_ <= 0.0) {
        throw ModuleError(
            QStringLiteral("As margens e as bandas de cabeçalho e rodapé do relatório "
                           "\"%1\" não deixam espaço na página.")
                .arg(report_.name));
    }
    breaker_ = std::make_unique<PageBreaker>(footerTop_ - bodyTop_, setup.columns);
    mainFrame_.report = main_.get();
    mainFrame_.sums.assign(main_->sums.size(), 0.0);
    mainFrame_.groupHandles.assign(main_->groups.size(), 0);
    frames_.push_back(&mainFrame_);
    task_ = run();
}

bool GeneratorState::step() {
    if (finished_) return false;
    pagesAtStep_ = pages_.size();
    if (resumePoint_)
        std::exchange(resumePoint_, {}).resume();
    else
        task_.start();
    if (!task_.done()) return true;
    task_.rethrowError();
    finished_ = true;
    return false;
}

GenerationTask GeneratorState::run() {
    if (main_->rowCount == 0 && main_->noData.visible && !main_->noData.objects.empty()) {
        // Nothing to print: the page header says what was asked, the band says nothing matched.
        co_await placeBand(main_->noData, mainFrame_, -1, {});
        closePage();
        co_return;
    }
    if (main_->rowCount == 0) {
        // Nothing to print: one blank page.
        Page blank;
        blank.number = 1;
        blank.size = pageSize_;
        blank.resources = resources_;
        pages_.push_back(std::move(blank));
        co_return;
    }
    if (main_->title.visible) co_await placeBand(main_->title, mainFrame_, 0, {});
    for (int row = 0; row < main_->rowCount; ++row) {
        co_await processRow(mainFrame_, row);
        if (pageMadeThisStep()) co_await pause();
    }
    co_await finishRows(mainFrame_);
    if (!pageOpen_ && pages_.empty()) openPage(main_->rowCount - 1);  // nothing showed
    closePage();
}

int GeneratorState::breakLevel(const CompiledReport& report, int row) const {
    const int groups = int(report.groups.size());
    if (row == 0) return 0;
    for (int g = 0; g < groups; ++g) {
        const int field = report.groups[size_t(g)].field;
        if (report.source->value(row - 1, field) != report.source->value(row, field)) return g;
    }
    return groups;
}

GenerationTask GeneratorState::processRow(Frame& frame, int row) {
    CompiledReport& report = *frame.report;
    const int groups = int(report.groups.size());
    const int level = breakLevel(report, row);
    if (row > 0) {
        for (int g = groups - 1; g >= level; --g) co_await placeFooter(frame, g, row - 1);
    }
    for (size_t i = 0; i < report.sums.size(); ++i) {
        if (report.sums[i].resetGroup >= level) frame.sums[i] = 0.0;
    }
    frame.row = row;
    // Groups breaking together make one page break, before the outermost header, so that
    // headers printed at the same row stay together.
    bool newPage = false;
    for (int g = level; g < groups; ++g) newPage |= report.groups[size_t(g)].group->newPage;
    for (int g = level; g < groups; ++g) co_await placeHeader(frame, g, row, newPage && g == level);
    for (size_t i = 0; i < report.sums.size(); ++i) {
        double v = 0.0;
        if (DisplayFormat::toNumber(report.source->value(row, report.sums[i].field), &v))
            frame.sums[i] += v;
    }
    if (report.detail.visible) co_await placeBand(report.detail, frame, row, {});
}

GenerationTask GeneratorState::finishRows(Frame& frame) {
    CompiledReport& report = *frame.report;
    const int last = report.rowCount - 1;
    for (int g = int(report.groups.size()) - 1; g >= 0; --g) co_await placeFooter(frame, g, last);
    if (report.summary.visible) co_await placeBand(report.summary, frame, last, {});
}

GenerationTask GeneratorState::placeHeader(Frame& frame, int group, int row, bool breakBefore) {
    CompiledReport& report = *frame.report;
    const CompiledGroup& g = report.groups[size_t(group)];
    BlockRequest request;
    request.breakBefore = breakBefore;
    if (g.group->keepTogether) {
        request.keepHeight = groupHeight(report, group, row);
    } else if (g.header.subReports.empty()) {
        // A header is not left alone at the bottom of a page.
        double chain = 0.0;
        for (size_t inner = size_t(group); inner < report.groups.size(); ++inner)
            chain += bandHeight(report.groups[inner].header);
        request.keepHeight = chain + bandHeight(report.detail);
    }
    if (g.header.visible) co_await placeBand(g.header, frame, row, request);
    const int handle = breaker_->openGroup(g.header.visible ? g.header.height : 0.0,
                                           g.group->reprintHeader && g.header.visible);
    frame.groupHandles[size_t(group)] = handle;
    reprints_[handle] = {&g.header, &frame};
}

GenerationTask GeneratorState::placeFooter(Frame& frame, int group, int row) {
    CompiledReport& report = *frame.report;
    const CompiledGroup& g = report.groups[size_t(group)];
    if (g.footer.visible) co_await placeBand(g.footer, frame, row, {});
    const int handle = frame.groupHandles[size_t(group)];
    breaker_->closeGroup(handle);
    reprints_.erase(handle);
}

GenerationTask GeneratorState::runChild(CompiledReport& child, double x) {
    if (child.rowCount == 0) co_return;
    Frame frame;
    frame.report = &child;
    frame.sums.assign(child.sums.size(), 0.0);
    frame.groupHandles.assign(child.groups.size(), 0);
    frame.x = x;
    frames_.push_back(&frame);
    if (child.title.visible) co_await placeBand(child.title, frame, 0, {});
    for (int row = 0; row < child.rowCount; ++row) {
        co_await processRow(frame, row);
        if (pageMadeThisStep()) co_await pause();
    }
    co_await finishRows(frame);
    frames_.pop_back();
}

double GeneratorState::bandHeight(const CompiledBand& band) {
    if (!band.visible) return 0.0;
    double height = band.height;
    for (int index : band.subReports) {
        const CompiledObject& sub = band.objects[size_t(index)];
        height += std::max(0.0, contentHeight(*sub.child) - sub.frame.height());
    }
    return height;
}

double GeneratorState::contentHeight(CompiledReport& report) {
    if (report.contentHeight >= 0.0) return report.contentHeight;
    double height = 0.0;
    if (report.rowCount > 0) {
        height = bandHeight(report.title) + bandHeight(report.summary);
        const int groups = int(report.groups.size());
        for (int row = 0; row < report.rowCount; ++row) {
            const int level = breakLevel(report, row);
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

double GeneratorState::firstBlockHeight(CompiledReport& report) {
    if (report.rowCount == 0) return 0.0;
    double height = bandHeight(report.title);
    for (const CompiledGroup& g : report.groups) height += bandHeight(g.header);
    return height + bandHeight(report.detail);
}

double GeneratorState::columnX(int column) const {
    return report_.page.margins.left() + column * (columnWidth_ + report_.page.columnSpacing);
}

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
        const double x = columnX(column_) + r.frame->x;
        renderObjects(*r.band, *r.frame, r.frame->row, x, bodyTop_ + reprint.top, -1e9, 1e9);
    }
    lastMainRow_ = mainRow;
    return placement;
}

GenerationTask GeneratorState::placeBand(const CompiledBand& band, Frame& frame, int row,
                                         BlockRequest request) {
    // An empty band (the default title, a zero-height footer) takes no room and starts no page.
    if (band.height <= 0.0 && band.objects.empty()) return {};
    if (!band.subReports.empty()) return placePieces(band, frame, row, request);
    request.height = band.height;
    const Placement p = placeBlock(request, frame, row);
    renderObjects(band, frame, row, columnX(p.column) + frame.x, bodyTop_ + p.top, -1e9, 1e9);
    return {};
}

GenerationTask GeneratorState::placePieces(const CompiledBand& band, Frame& frame, int row,
                                           BlockRequest request) {
    // A band holding sub-reports prints in pieces: the part above each sub-report, the
    // sub-report's own bands (which may run over several pages), and the part below.
    double pieceStart = 0.0;  // in mm, band-relative top of the next piece
    for (size_t i = 0; i < band.subReports.size(); ++i) {
        const CompiledObject& sub = band.objects[size_t(band.subReports[i])];
        const double subTop = std::max(pieceStart, sub.frame.top());
        BlockRequest head;
        head.height = subTop - pieceStart;
        head.breakBefore = i == 0 && request.breakBefore;
        head.keepHeight = i == 0 && request.keepHeight > 0.0
                              ? request.keepHeight
                              : head.height + firstBlockHeight(*sub.child);
        const Placement p = placeBlock(head, frame, row);
        // Objects beside the sub-report print with the piece above it.
        renderObjects(band, frame, row, columnX(p.column) + frame.x, bodyTop_ + p.top - pieceStart,
                      i == 0 ? -1e9 : pieceStart, sub.frame.bottom());
        co_await runChild(*sub.child, frame.x + sub.frame.left());
        // A sub-report shorter than its frame still takes the frame's height.
        const double rest = sub.frame.height() - contentHeight(*sub.child);
        if (rest > 0.0) placeBlock(BlockRequest{rest, 0.0, false}, frame, row);
        pieceStart = std::max(pieceStart, sub.frame.bottom());
    }
    const Placement p =
        placeBlock(BlockRequest{std::max(0.0, band.height - pieceStart), 0.0, false}, frame, row);
    renderObjects(band, frame, row, columnX(p.column) + frame.x, bodyTop_ + p.top - pieceStart,
                  pieceStart, 1e9);
}

void GeneratorState::openPage(int headerRow) {
    current_ = Page();
    current_.number = int(pages_.size()) + 1;
    current_.size = pageSize_;
    current_.resources = resources_;
    pageOpen_ = true;
    if (main_->pageHeader.visible) {
        renderObjects(main_->pageHeader, mainFrame_, headerRow, report_.page.margins.left(),
                      report_.page.margins.top(), -1e9, 1e9);
    }
}

void GeneratorState::closePage() {
    if (!pageOpen_) return;
    if (main_->pageFooter.visible) {
        renderObjects(main_->pageFooter, mainFrame_, lastMainRow_, report_.page.margins.left(),
                      footerTop_, -1e9, 1e9);
    }
    current_.texts.squeeze();
    current_.items.shrink_to_fit();
    pages_.push_back(std::move(current_));
    current_ = Page();
    pageOpen_ = false;
}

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

void GeneratorState::renderObjects(const CompiledBand& band, Frame& frame, int row, double x,
                                   double y, double fromTop, double toTop) {
    for (const CompiledObject& o : band.objects) {
        const double top = o.frame.top();
        if (top < fromTop || top >= toTop) continue;
        renderObject(o, frame, row, x, y);
    }
}

void GeneratorState::renderObject(const CompiledObject& o, Frame& frame, int row, double x,
                                  double y) {
    // Nothing is drawn over the page footer, even by a band too tall for its page.
    if (y + o.frame.top() > footerTop_ + 1e-6 && y < footerTop_) return;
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
                                 ? printTime_.date().toString(QStringLiteral("dd/MM/yyyy"))
                                 : o.format.format(printTime_);
                    break;
                case SystemValueKind::PrintTime:
                    texts += o.format.isEmpty()
                                 ? printTime_.time().toString(QStringLiteral("hh:mm:ss"))
                                 : o.format.format(printTime_);
                    break;
                case SystemValueKind::PrintDateTime:
                    texts += o.format.isEmpty()
                                 ? printTime_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                 : o.format.format(printTime_);
                    break;
            }
            renderText(o, offset, x, y);
            return;
        }
        case ObjectKind::Line: {
            const auto& line = static_cast<const Line&>(*o.object);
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
            item.textOffset = quint32(o.image);
            current_.items.push_back(item);
            return;
        }
        case ObjectKind::SubReport:
            return;  // printed by its band, piece by piece
    }
}

void GeneratorState::renderText(const CompiledObject& o, qsizetype offset, double x, double y) {
    QString& texts = current_.texts;
    qsizetype length = std::min<qsizetype>(texts.size() - offset, 0xFFFF);
    const auto& textObject = static_cast<const TextObject&>(*o.object);
    QRectF box = o.frame.translated(x, y);
    double width = o.metrics->width(QStringView(texts).mid(offset, length), o.pointSize);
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
    if (!textObject.autoSize && width > box.width() + 1e-6) item.flags |= PageItem::Clipped;
    current_.items.push_back(item);
}

ReportGenerator::ReportGenerator(Report& report)
    : report_(report), state_(std::make_unique<GeneratorState>(report, pages_)) {}

ReportGenerator::~ReportGenerator() = default;

void ReportGenerator::step() {
    if (failure_) throw *failure_;
    try {
        state_->step();
    } catch (const ModuleError& e) {
        // Half a row was placed: this generation cannot go on, a new one can.
        failure_ = e;
        throw;
    } catch (const std::exception& e) {
        failure_ = ModuleError(QString::fromUtf8(e.what()));
        throw;
    }
}

const Page* ReportGenerator::page(int index) {
    if (index < 0) return nullptr;
    while (int(pages_.size()) <= index && !state_->finished()) step();
    return index < int(pages_.size()) ? &pages_[size_t(index)] : nullptr;
}

int ReportGenerator::generateAll() {
    while (!state_->finished()) step();
    return int(pages_.size());
}

bool ReportGenerator::isFinished() const {
    return state_->finished();
}

}  // namespace desossa::report

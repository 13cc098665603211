/*
 * Turns a report definition into a CompiledReport, the flat form that generation reads without
 * further name lookups. Compiler::compile() resolves the source and groups, then sends each band
 * through compileBand(), which fills one CompiledObject per visible object and calls compile()
 * again for sub-reports. Fonts and images from the whole tree go into one shared PageResources and
 * are referred to by index, so a result is only usable with the resources it was compiled with.
 * The result also keeps raw pointers into the definition, which has to outlive it.
 */
#include "engine/report/CompiledReport.h"

#include "engine/core/DataSource.h"
#include "engine/core/ModuleError.h"
#include "engine/report/FontMetrics.h"

#include <algorithm>

namespace desossa::report {
namespace {

class Compiler {
public:
    Compiler(const QLocale& locale, PageResources& resources)
        : locale_(locale), resources_(resources) {}

    // Recursive: a sub-report gets its own source, groups and sums, while fonts and images keep
    // counting on in the shared resources. A missing source or an unknown field throws, and no
    // partial result is returned.
    std::unique_ptr<CompiledReport> compile(const Report& report) {
        auto c = std::make_unique<CompiledReport>();
        c->report = &report;
        c->source = report.dataSource;
        if (!c->source) {
            throw ModuleError(
                QStringLiteral("O relatório \"%1\" não tem fonte de dados.").arg(report.name));
        }
        c->rowCount = c->source->rowCount();
        for (const auto& group : report.groups()) {
            CompiledGroup g;
            g.group = group.get();
            g.field = fieldIndex(*c, group->breakField, report.name);
            c->groups.push_back(std::move(g));
        }
        // Groups first: sums refer to them by index.
        for (size_t i = 0; i < c->groups.size(); ++i) {
            // c->groups has the same order as report.groups(), so i serves for both. The vector
            // must not grow in this loop, since compileBand() writes through references into it.
            const Group& group = *report.groups()[i];
            compileBand(*c, group.header, c->groups[i].header);
            compileBand(*c, group.footer, c->groups[i].footer);
        }
        compileBand(*c, report.pageHeader, c->pageHeader);
        compileBand(*c, report.title, c->title);
        compileBand(*c, report.detail, c->detail);
        compileBand(*c, report.summary, c->summary);
        compileBand(*c, report.pageFooter, c->pageFooter);
        compileBand(*c, report.noData, c->noData);
        return c;
    }

private:
    // Looks in `source` when one is given, otherwise in the report's own source. A negative index
    // means the name is unknown and throws, so callers get only valid indexes.
    int fieldIndex(const CompiledReport& c, const QString& field, const QString& reportName,
                   const DataSource* source = nullptr) {
        const DataSource* from = source ? source : c.source;
        const int index = from->fieldIndex(field);
        if (index < 0) {
            throw ModuleError(
                QStringLiteral("O campo \"%1\" não existe na fonte de dados do relatório \"%2\".")
                    .arg(field, reportName));
        }
        return index;
    }

    // fonts and metrics run in parallel: entry i of both belongs to the same font. Equal fonts
    // share an entry, so fonts A, B, A get the indexes 0, 1, 0.
    quint16 fontIndex(const FontSpec& font) {
        for (size_t i = 0; i < resources_.fonts.size(); ++i) {
            if (resources_.fonts[i] == font) return quint16(i);
        }
        resources_.fonts.push_back(font);
        resources_.metrics.push_back(&FontMetrics::of(font));
        return quint16(resources_.fonts.size() - 1);
    }

    void compileText(CompiledObject& o, const TextObject& text) {
        o.font = fontIndex(text.font);
        o.metrics = resources_.metrics[o.font];
        o.pointSize = text.font.pointSize;
    }

    void compileImage(CompiledObject& o, const Image& image) {
        // Leaves o.image at -1, so there is nothing to draw, and keeps the zero width of a null
        // picture out of the divisions below.
        if (image.picture.isNull() || image.geometry.isEmpty()) return;
        const QRectF frame = image.geometry;
        QImage picture = image.picture;
        QSizeF size;
        if (image.stretch) {
            size = frame.size();
            if (image.keepAspect) {
                // The smaller ratio makes both sides fit: 200 x 100 px in a 50 x 50 mm frame gives
                // min(0.25, 0.5), so 50 x 25 mm.
                const double scale =
                    std::min(frame.width() / picture.width(), frame.height() / picture.height());
                size = QSizeF(picture.width() * scale, picture.height() * scale);
            }
        } else {
            // Its own size: pixels at the image's resolution (96 dpi when it has none).
            const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780.0;
            const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780.0;
            size = QSizeF(picture.width() / dpmX * 1000.0, picture.height() / dpmY * 1000.0);
        }
        QPointF topLeft = frame.topLeft();
        if (image.center) {
            topLeft += QPointF((frame.width() - size.width()) / 2.0,
                               (frame.height() - size.height()) / 2.0);
        }
        QRectF rect(topLeft, size);
        if (!image.stretch && !frame.contains(rect)) {
            // Larger than its frame: only the part inside prints.
            const QRectF visible = rect.intersected(frame);
            const double pxPerMmX = picture.width() / size.width();
            const double pxPerMmY = picture.height() / size.height();
            // Millimetres back to picture pixels. 378 px at 3780 px per metre are 100 mm wide;
            // centred in a 60 mm frame, 20 mm are hidden on the left, so the copy starts at pixel
            // 75 (75.6 cut) and takes 226. The minimum of 1 keeps a very thin strip from becoming
            // an empty copy.
            const QRect source(int((visible.left() - rect.left()) * pxPerMmX),
                               int((visible.top() - rect.top()) * pxPerMmY),
                               std::max(1, int(visible.width() * pxPerMmX)),
                               std::max(1, int(visible.height() * pxPerMmY)));
            picture = picture.copy(source);
            rect = visible;
        }
        o.image = int(resources_.images.size());
        resources_.images.push_back(picture);
        o.imageRect = rect;
    }

    void compileBand(CompiledReport& c, const Band& band, CompiledBand& out) {
        out.band = &band;
        out.visible = band.visible;
        out.height = band.height;
        for (const auto& object : band.objects()) {
            // A hidden object leaves no trace: its field is not checked and it takes no sum slot.
            // A hidden band, by contrast, is still compiled in full.
            if (!object->visible) continue;
            CompiledObject o;
            o.object = object.get();
            o.kind = object->kind();
            o.frame = object->geometry;
            switch (o.kind) {
                case ObjectKind::Label:
                    compileText(o, static_cast<const Label&>(*object));
                    break;
                case ObjectKind::DataText: {
                    const auto& text = static_cast<const DataText&>(*object);
                    compileText(o, text);
                    o.source = text.dataSource;
                    // The index is valid only for the source it was looked up in: text.dataSource,
                    // or the report's when that is null.
                    o.field = fieldIndex(c, text.field, c.report->name, text.dataSource);
                    o.format = DisplayFormat(text.displayFormat, locale_);
                    break;
                }
                case ObjectKind::SumCalc: {
                    const auto& sum = static_cast<const SumCalc&>(*object);
                    compileText(o, sum);
                    SumSlot slot;
                    slot.field = fieldIndex(c, sum.field, c.report->name);
                    if (sum.resetGroup) {
                        for (size_t g = 0; g < c.groups.size(); ++g) {
                            // Groups are matched by address, and the position becomes the reset
                            // index: a total reset by the second group gets 1. Without a reset
                            // group the slot keeps -1.
                            if (c.groups[g].group == sum.resetGroup) slot.resetGroup = int(g);
                        }
                        if (slot.resetGroup < 0) {
                            throw ModuleError(
                                QStringLiteral("O total \"%1\" é zerado por um grupo que não "
                                               "pertence ao relatório \"%2\".")
                                    .arg(sum.name(), c.report->name));
                        }
                    }
                    o.sum = int(c.sums.size());
                    c.sums.push_back(slot);
                    o.format = DisplayFormat(sum.displayFormat, locale_);
                    break;
                }
                case ObjectKind::SystemValue: {
                    const auto& system = static_cast<const SystemValue&>(*object);
                    compileText(o, system);
                    o.format = DisplayFormat(system.displayFormat, locale_);
                    break;
                }
                case ObjectKind::Image:
                    compileImage(o, static_cast<const Image&>(*object));
                    break;
                case ObjectKind::SubReport: {
                    const auto& sub = static_cast<const SubReport&>(*object);
                    // The unique_ptr keeps the child at a fixed address, so o.child stays valid
                    // when the vector grows.
                    c.children.push_back(compile(sub.report()));
                    o.child = c.children.back().get();
                    break;
                }
                case ObjectKind::Line:
                case ObjectKind::Shape:
                    break;
            }
            out.objects.push_back(std::move(o));
        }
        for (size_t i = 0; i < out.objects.size(); ++i) {
            if (out.objects[i].kind == ObjectKind::SubReport) out.subReports.push_back(int(i));
        }
        // Stable, so sub-reports with the same top keep their order in the band.
        std::stable_sort(out.subReports.begin(), out.subReports.end(), [&](int a, int b) {
            return out.objects[size_t(a)].frame.top() < out.objects[size_t(b)].frame.top();
        });
        if (band.dynamic) {
            // A dynamic band is at least as tall as what it holds.
            for (const CompiledObject& o : out.objects) {
                // This can only raise the height: a 10 mm band with a text from 8 to 14 mm becomes
                // 14. Sub-reports are left out because this height excludes their stretch.
                if (o.kind != ObjectKind::SubReport)
                    out.height = std::max(out.height, o.frame.bottom());
            }
        }
    }

    QLocale locale_;
    PageResources& resources_;
};

}  // namespace

std::unique_ptr<CompiledReport> compileReport(const Report& report, const QLocale& locale,
                                              PageResources& resources) {
    return Compiler(locale, resources).compile(report);
}

}  // namespace desossa::report

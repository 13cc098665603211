/*
 * Builds and searches the in-memory definition of a report: bands holding objects, groups with a
 * header and a footer, and the page measures. Bands and the report own their parts through
 * unique_ptr, so references returned by the add methods stay valid while more parts are added.
 * bands() fixes the order of the bands, and findObject() searches in that order before going into
 * sub-reports. Nothing here lays out or prints.
 */
#include "engine/report/ReportDefinition.h"

#include "engine/core/ModuleError.h"

namespace desossa::report {

Band::Band(BandKind kind) : kind_(kind) {}
Band::~Band() = default;
Band::Band(Band&&) noexcept = default;
Band& Band::operator=(Band&&) noexcept = default;

// The reference is taken before the move, which leaves `object` null; the object itself stays at
// its address.
template <class T>
T& Band::add(std::unique_ptr<T> object) {
    T& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

Label& Band::addLabel(const QString& objectName, const QRectF& frame, const QString& caption,
                      const FontSpec& font, Alignment alignment) {
    auto label = std::make_unique<Label>(objectName, frame);
    label->caption = caption;
    label->font = font;
    label->alignment = alignment;
    return add(std::move(label));
}

DataText& Band::addDataText(const QString& objectName, const QRectF& frame, const QString& field,
                            const FontSpec& font, Alignment alignment,
                            const QString& displayFormat) {
    auto text = std::make_unique<DataText>(objectName, frame);
    text->field = field;
    text->font = font;
    text->alignment = alignment;
    text->displayFormat = displayFormat;
    return add(std::move(text));
}

// resetGroup is stored as given and not owned, so the group has to live as long as the sum does.
SumCalc& Band::addSumCalc(const QString& objectName, const QRectF& frame, const QString& field,
                          const Group* resetGroup, const FontSpec& font, Alignment alignment,
                          const QString& displayFormat) {
    auto sum = std::make_unique<SumCalc>(objectName, frame);
    sum->field = field;
    sum->resetGroup = resetGroup;
    sum->font = font;
    sum->alignment = alignment;
    sum->displayFormat = displayFormat;
    return add(std::move(sum));
}

SystemValue& Band::addSystemValue(const QString& objectName, const QRectF& frame,
                                  SystemValueKind value, const FontSpec& font,
                                  Alignment alignment) {
    auto system = std::make_unique<SystemValue>(objectName, frame);
    system->value = value;
    system->font = font;
    system->alignment = alignment;
    return add(std::move(system));
}

Line& Band::addLine(const QString& objectName, const QRectF& frame, LinePosition position) {
    auto line = std::make_unique<Line>(objectName, frame);
    line->position = position;
    return add(std::move(line));
}

Shape& Band::addShape(const QString& objectName, const QRectF& frame, const QColor& fill,
                      bool border) {
    auto shape = std::make_unique<Shape>(objectName, frame);
    shape->fill = fill;
    shape->border = border;
    return add(std::move(shape));
}

Image& Band::addImage(const QString& objectName, const QRectF& frame) {
    return add(std::make_unique<Image>(objectName, frame));
}

SubReport& Band::addSubReport(const QString& objectName, const QRectF& frame) {
    return add(std::make_unique<SubReport>(objectName, frame));
}

// Ignores case, and among objects with equal names returns the one added first; null when none
// matches. The band is const, but the object returned can be changed.
ReportObject* Band::find(QStringView name) const {
    for (const auto& object : objects_) {
        if (object->name().compare(name, Qt::CaseInsensitive) == 0) return object.get();
    }
    return nullptr;
}

Group::Group(const QString& groupName, const QString& field) : name(groupName), breakField(field) {}

// paperSize is given upright: 210 x 297 becomes 297 x 210 in any orientation other than portrait.
QSizeF PageSetup::pageSize() const {
    return orientation == Orientation::Portrait ? paperSize : paperSize.transposed();
}

double PageSetup::printableWidth() const {
    return pageSize().width() - margins.left() - margins.right();
}

// Takes the gaps between columns off first: 190 mm printable, 3 columns and 5 mm spacing give (190
// - 10) / 3 = 60 mm. A count below 1 is treated as one column, which also avoids dividing by zero.
double PageSetup::columnWidth() const {
    const int n = qMax(1, columns);
    return (printableWidth() - columnSpacing * (n - 1)) / n;
}

Report::Report() = default;
Report::~Report() = default;

QLocale Report::defaultLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The order of calls sets the nesting, outermost group first. Names are not checked for
// duplicates; group() finds the earliest.
Group& Report::addGroup(const QString& groupName, const QString& field) {
    groups_.push_back(std::make_unique<Group>(groupName, field));
    return *groups_.back();
}

Group* Report::group(QStringView groupName) const {
    for (const auto& g : groups_) {
        if (g->name.compare(groupName, Qt::CaseInsensitive) == 0) return g.get();
    }
    return nullptr;
}

// Headers run from the outer group to the inner and footers back out: groups A and B give header
// A, header B, detail, footer B, footer A. The pointers lead into this report and must not outlive
// it.
std::vector<Band*> Report::bands() {
    std::vector<Band*> all{&pageHeader, &title};
    for (auto& g : groups_) all.push_back(&g->header);
    all.push_back(&detail);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) all.push_back(&(*it)->footer);
    all.push_back(&summary);
    all.push_back(&pageFooter);
    all.push_back(&noData);
    return all;
}

std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all;
    // The cast lets both overloads share one order; the other overload only takes addresses and
    // changes nothing.
    for (Band* band : const_cast<Report*>(this)->bands()) all.push_back(band);
    return all;
}

// Works in two passes, so an object in the report's own bands wins over one of the same name in a
// sub-report, even if the sub-report sits in an earlier band. Each sub-report is searched to its
// full depth before the next one.
ReportObject* Report::findObject(QStringView objectName) const {
    for (const Band* band : bands()) {
        if (ReportObject* found = band->find(objectName)) return found;
    }
    for (const Band* band : bands()) {
        for (const auto& object : band->objects()) {
            if (object->kind() != ObjectKind::SubReport) continue;
            const auto& sub = static_cast<const SubReport&>(*object);
            if (ReportObject* found = sub.report().findObject(objectName)) return found;
        }
    }
    return nullptr;
}

// Does not return. The message fits both a name that is absent and an object of another kind.
void Report::throwMissing(QStringView name) {
    throw ModuleError(
        QStringLiteral("O relatório não tem o objeto \"%1\" deste tipo.").arg(name.toString()));
}

}  // namespace desossa::report

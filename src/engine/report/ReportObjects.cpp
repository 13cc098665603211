/*
 * Constructors of the report objects: each class passes its own fixed kind up to ReportObject,
 * where kind and name have no setter.
 */
#include "engine/report/ReportObjects.h"

#include "engine/report/ReportDefinition.h"

namespace desossa::report {

ReportObject::ReportObject(ObjectKind kind, const QString& objectName, const QRectF& frame)
    : geometry(frame), kind_(kind), name_(objectName) {}

ReportObject::~ReportObject() = default;

Label::Label(const QString& objectName, const QRectF& frame)
    : TextObject(ObjectKind::Label, objectName, frame) {
    // Replaces TextObject's default of false: a long caption widens the box instead of being cut.
    autoSize = true;
}

DataText::DataText(const QString& objectName, const QRectF& frame)
    : TextObject(ObjectKind::DataText, objectName, frame) {}

SumCalc::SumCalc(const QString& objectName, const QRectF& frame)
    : TextObject(ObjectKind::SumCalc, objectName, frame) {}

SystemValue::SystemValue(const QString& objectName, const QRectF& frame)
    : TextObject(ObjectKind::SystemValue, objectName, frame) {
    autoSize = true;
}

Line::Line(const QString& objectName, const QRectF& frame)
    : ReportObject(ObjectKind::Line, objectName, frame) {}

Shape::Shape(const QString& objectName, const QRectF& frame)
    : ReportObject(ObjectKind::Shape, objectName, frame) {}

Image::Image(const QString& objectName, const QRectF& frame)
    : ReportObject(ObjectKind::Image, objectName, frame) {}

// The child exists from construction on, so report() always has something to refer to.
SubReport::SubReport(const QString& objectName, const QRectF& frame)
    : ReportObject(ObjectKind::SubReport, objectName, frame), child_(std::make_unique<Report>()) {
    child_->name = objectName;
}

// Defined here because deleting child_ needs the complete Report, which the header only declares.
SubReport::~SubReport() = default;

}  // namespace desossa::report

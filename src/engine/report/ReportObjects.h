#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

namespace desossa {
class DataSource;
}

namespace desossa::report {

class Group;
class Report;

enum class Alignment : quint8 { Left, Center, Right };

// A report font; text is always drawn black. "Arial" is drawn with Liberation Sans.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;  // in pt
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class ObjectKind : quint8 {
    Label,
    DataText,
    SumCalc,
    SystemValue,
    Line,
    Shape,
    Image,
    SubReport
};

// Something placed on a band. Geometry is in mm from the band's top left corner.
class ReportObject {
public:
    virtual ~ReportObject();
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    ObjectKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    QRectF geometry;  // in mm: left, top, width, height
    bool visible = true;
    int tag = 0;  // free for print-time code

protected:
    ReportObject(ObjectKind kind, const QString& objectName, const QRectF& frame);

private:
    ObjectKind kind_;
    QString name_;
};

// Common part of everything that prints one line of text.
class TextObject : public ReportObject {
public:
    FontSpec font;
    Alignment alignment = Alignment::Left;
    // Auto-sized text takes the width of its text; the edge named by the alignment stays put.
    // Fixed text is cut off at the box. Labels and system values start auto-sized.
    bool autoSize = false;
    // Fixed text that would be cut off takes the width of its text instead, as auto-sized
    // text does; text that fits keeps the box.
    bool growWhenCut = false;

protected:
    using ReportObject::ReportObject;
};

class Label : public TextObject {
public:
    Label(const QString& objectName, const QRectF& frame);
    QString caption;
};

// The value of a field of the current row.
class DataText : public TextObject {
public:
    DataText(const QString& objectName, const QRectF& frame);
    QString field;
    QString displayFormat;  // empty: the value's natural text
    // Null: the data source of the report that owns the band.
    const DataSource* dataSource = nullptr;
};

// Running sum of a field: over the rows since the reset group last broke, or over the whole
// (sub-)report when resetGroup is null.
class SumCalc : public TextObject {
public:
    SumCalc(const QString& objectName, const QRectF& frame);
    QString field;
    const Group* resetGroup = nullptr;
    QString displayFormat;
};

enum class SystemValueKind : quint8 { PrintDate, PrintTime, PrintDateTime, PageNumber };

class SystemValue : public TextObject {
public:
    SystemValue(const QString& objectName, const QRectF& frame);
    SystemValueKind value = SystemValueKind::PrintDate;
    QString displayFormat;  // empty: dd/mm/yyyy, hh:nn:ss, or the plain number
};

// Which edge of its frame a line is drawn along.
enum class LinePosition : quint8 { Top, Bottom, Left, Right };

class Line : public ReportObject {
public:
    Line(const QString& objectName, const QRectF& frame);
    LinePosition position = LinePosition::Top;
    double weight = 0.75;  // in pt
};

// A rectangle: filled when fill is valid, outlined when border is set.
class Shape : public ReportObject {
public:
    Shape(const QString& objectName, const QRectF& frame);
    QColor fill;
    bool border = true;
    double borderWeight = 0.75;  // in pt
};

class Image : public ReportObject {
public:
    Image(const QString& objectName, const QRectF& frame);
    QImage picture;           // a null image prints nothing
    bool stretch = true;      // scaled to the frame; otherwise its own size (at its DPI)
    bool keepAspect = false;  // with stretch: largest size of the same shape that fits
    bool center = true;       // centred in the frame; otherwise at its top left
};

// A child report on its own data source, traversed whole each time its band prints. Its band
// stretches to hold it and it continues on the next page when it does not fit.
class SubReport : public ReportObject {
public:
    SubReport(const QString& objectName, const QRectF& frame);
    ~SubReport() override;

    Report& report() { return *child_; }
    const Report& report() const { return *child_; }

private:
    std::unique_ptr<Report> child_;
};

}  // namespace desossa::report

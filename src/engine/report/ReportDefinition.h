#pragma once

#include "engine/report/ReportObjects.h"

#include <QDateTime>
#include <QLocale>
#include <QMarginsF>
#include <QSizeF>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

namespace desossa {
class DataSource;
}

namespace desossa::report {

enum class BandKind : quint8 {
    PageHeader,
    Title,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter,
    NoData
};

// A horizontal strip of the report, printed as a whole.
class Band {
public:
    explicit Band(BandKind kind);
    ~Band();
    Band(Band&&) noexcept;
    Band& operator=(Band&&) noexcept;

    BandKind kind() const { return kind_; }

    double height = 0.0;  // in mm
    // A dynamic band grows with its sub-reports; a static one still makes room for them.
    bool dynamic = false;
    bool visible = true;

    // The add functions take geometry in mm relative to the band and return the new object.
    Label& addLabel(const QString& objectName, const QRectF& frame, const QString& caption,
                    const FontSpec& font = {}, Alignment alignment = Alignment::Left);
    DataText& addDataText(const QString& objectName, const QRectF& frame, const QString& field,
                          const FontSpec& font = {}, Alignment alignment = Alignment::Left,
                          const QString& displayFormat = {});
    SumCalc& addSumCalc(const QString& objectName, const QRectF& frame, const QString& field,
                        const Group* resetGroup, const FontSpec& font = {},
                        Alignment alignment = Alignment::Left, const QString& displayFormat = {});
    SystemValue& addSystemValue(const QString& objectName, const QRectF& frame,
                                SystemValueKind value, const FontSpec& font = {},
                                Alignment alignment = Alignment::Left);
    Line& addLine(const QString& objectName, const QRectF& frame,
                  LinePosition position = LinePosition::Top);
    Shape& addShape(const QString& objectName, const QRectF& frame, const QColor& fill,
                    bool border);
    Image& addImage(const QString& objectName, const QRectF& frame);
    SubReport& addSubReport(const QString& objectName, const QRectF& frame);

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return objects_; }
    ReportObject* find(QStringView name) const;

private:
    template <class T>
    T& add(std::unique_ptr<T> object);

    BandKind kind_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

// A data group: a header before the first row of each run of equal break-field values and a
// footer after its last row.
class Group {
public:
    Group(const QString& groupName, const QString& field);

    QString name;
    QString breakField;
    bool newPage = false;        // each break starts a new page
    bool reprintHeader = false;  // the header repeats on pages the group continues on
    bool keepTogether = false;   // moved whole to the next page when it does not fit
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

enum class Orientation : quint8 { Portrait, Landscape };

struct PageSetup {
    QSizeF paperSize{210.0, 297.0};  // in mm, portrait (A4)
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{12.7, 12.7, 12.7, 12.7};  // in mm
    int columns = 1;
    double columnSpacing = 0.0;  // in mm

    QSizeF pageSize() const;  // in mm, oriented
    double printableWidth() const;
    double columnWidth() const;
};

// The whole definition of a report, in mm. Pure data: generation reads it and never changes
// it, except through the before-print hook.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    // What the print system calls a job of this report (and a file printed from it).
    QString documentName;
    PageSetup page;
    const DataSource* dataSource = nullptr;  // not owned
    // Numbers print with this locale's separators.
    QLocale locale = defaultLocale();
    // Null: the clock when generation starts.
    QDateTime printDateTime;
    // Runs once at the start of each generation, before any page is made.
    std::function<void(Report&)> beforePrint;

    Band pageHeader{BandKind::PageHeader};
    Band title{BandKind::Title};
    Band detail{BandKind::Detail};
    Band summary{BandKind::Summary};
    Band pageFooter{BandKind::PageFooter};
    // A report with no rows prints one page: the page header, this band and the page footer
    // when this band has objects, else a blank page (no bands at all).
    Band noData{BandKind::NoData};

    // Groups nest in the order they are added: the first is the outermost.
    Group& addGroup(const QString& groupName, const QString& field);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    Group* group(QStringView groupName) const;

    // Searches every band, and the bands of sub-reports; null when there is no such object.
    ReportObject* findObject(QStringView objectName) const;
    template <class T>
    T* find(QStringView objectName) const {
        return dynamic_cast<T*>(findObject(objectName));
    }
    // As find, but a missing object (or one of another kind) is a ModuleError.
    template <class T>
    T& object(QStringView objectName) const {
        T* found = find<T>(objectName);
        if (!found) throwMissing(objectName);
        return *found;
    }

    // Every band in print order: page header, title, group headers (outer first), detail,
    // group footers (inner first), summary, page footer, then the no-data band.
    std::vector<Band*> bands();
    std::vector<const Band*> bands() const;

    static QLocale defaultLocale();

private:
    [[noreturn]] static void throwMissing(QStringView name);

    std::vector<std::unique_ptr<Group>> groups_;
};

}  // namespace desossa::report

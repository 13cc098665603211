#pragma once

#include "engine/report/ReportObjects.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <array>

namespace desossa::report {

// Widths and heights of one report font face (family + bold + italic) at any size, read once
// from its TrueType file so that generation, the painter and the PDF writer measure alike.
// Needs a QGuiApplication (offscreen is enough).
class FontMetrics {
public:
    // Cached per face; throws ModuleError when no font file can draw the family.
    static const FontMetrics& of(const FontSpec& font);
    // The TrueType file drawing a family: "Arial" and unknown families use Liberation Sans,
    // "Times New Roman" Liberation Serif, "Courier New" Liberation Mono.
    static QString fontFile(const FontSpec& font);

    const QString& file() const { return file_; }
    // A QFont of this face (size not set), for painting.
    QFont font() const;

    // All in mm at `pointSize` pt.
    double width(QStringView text, double pointSize) const;
    double charWidth(char16_t c, double pointSize) const;
    double ascent(double pointSize) const { return ascent_ * pointSize * kMmPerPt; }
    double descent(double pointSize) const { return descent_ * pointSize * kMmPerPt; }

    static constexpr double kMmPerPt = 25.4 / 72.0;

private:
    explicit FontMetrics(const QString& file);
    float advance(char16_t c) const;  // in em

    QString file_;
    QString family_;
    bool bold_ = false;
    bool italic_ = false;
    QRawFont raw_;
    double ascent_ = 0.0;  // in em
    double descent_ = 0.0;
    std::array<float, 0x180> latin_{};  // advances in em of U+0000..U+017F
    mutable QHash<char16_t, float> other_;
};

}  // namespace desossa::report

#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <bitset>

namespace desossa::report {

// One TrueType face as a PDF simple font in WinAnsi encoding: the numbers its font dictionary
// and descriptor need, and the face cut down to the characters a document used, so a PDF of
// any length embeds a few kilobytes per face.
class PdfFontFace {
public:
    // Throws ModuleError when the file cannot be read as a font.
    explicit PdfFontFace(const QString& file);

    QByteArray postScriptName() const { return postScriptName_; }
    // In thousandths of an em, as PDF wants them.
    int width(unsigned char code) const { return widths_[code]; }
    std::array<int, 4> boundingBox() const { return bbox_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const { return capHeight_; }
    double italicAngle() const { return italicAngle_; }
    bool italic() const { return italicAngle_ != 0.0; }
    bool fixedPitch() const { return fixedPitch_; }

    // The face with only the glyphs of the Windows-1252 codes in `used` (and the empty glyph).
    QByteArray subset(const std::bitset<256>& used) const;

private:
    QString file_;
    QByteArray postScriptName_;
    std::array<int, 256> widths_{};
    std::array<int, 4> bbox_{};
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    double italicAngle_ = 0.0;
    bool fixedPitch_ = false;
};

}  // namespace desossa::report

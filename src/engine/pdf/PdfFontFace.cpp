/*
 * Measures a font file for a PDF and cuts it down to the characters used. The constructor scales
 * widths and metrics from the font's own units to thousandths of an em and keeps only plain
 * values, no HarfBuzz object. `subset` therefore opens the file again, which must still be
 * readable then. Both go by Windows-1252 code, so widths and embedded glyphs match the bytes
 * `toCp1252` writes.
 */
#include "engine/pdf/PdfFontFace.h"

#include "engine/core/ModuleError.h"
#include "engine/pdf/Cp1252.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <QFile>
#include <cmath>
#include <memory>

namespace desossa::report {
namespace {

// HarfBuzz objects are reference counted; each deleter gives back the one reference its pointer
// holds.
struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct FontDeleter {
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;
using Font = std::unique_ptr<hb_font_t, FontDeleter>;

Face openFace(const QString& file) {
    Blob blob(hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData()));
    Face face(blob ? hb_face_create(blob.get(), 0) : nullptr);
    // HarfBuzz makes a face even from data that is no font; having no glyphs gives such a file
    // away.
    if (!face || hb_face_get_glyph_count(face.get()) == 0) {
        throw ModuleError(
            QStringLiteral("Não foi possível embutir a fonte \"%1\" no PDF.").arg(file));
    }
    return face;
}

// Font tables are big-endian: bytes FF 38 give 65336 unsigned, and -200 once cast to signed.
int readInt16(const char* p) {
    return int(qint16(quint16((quint8(p[0]) << 8) | quint8(p[1]))));
}

}  // namespace

PdfFontFace::PdfFontFace(const QString& file) : file_(file) {
    const Face face = openFace(file);
    const Font font(hb_font_create(face.get()));
    const double units = hb_face_get_upem(face.get());
    // A new font's scale is its units per em, so values arrive in font units: with 2048 units,
    // 1229 becomes 600.
    const auto thousandths = [units](double v) { return int(std::lround(v * 1000.0 / units)); };

    char name[128] = {};
    unsigned int length = sizeof name;
    hb_ot_name_get_utf8(face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length,
                        name);
    postScriptName_ = QByteArray(name, int(length));
    // A PDF name takes no blanks or delimiters.
    postScriptName_.replace(' ', "");
    if (postScriptName_.isEmpty()) postScriptName_ = "Font";

    for (int code = 0; code < 256; ++code) {
        const char16_t c = cp1252Unicode(static_cast<unsigned char>(code));
        hb_codepoint_t glyph = 0;
        // A code without a character or glyph takes the width of glyph 0, the one drawn for
        // missing characters.
        if (c == 0 || !hb_font_get_nominal_glyph(font.get(), c, &glyph)) glyph = 0;
        widths_[size_t(code)] = thousandths(hb_font_get_glyph_h_advance(font.get(), glyph));
    }

    const Blob head(hb_face_reference_table(face.get(), HB_TAG('h', 'e', 'a', 'd')));
    unsigned int headLength = 0;
    const char* headData = hb_blob_get_data(head.get(), &headLength);
    // The box is four 16-bit values from byte 36 (left, bottom, right, top), hence 44 bytes; a
    // shorter table leaves it at zero.
    if (headLength >= 44) {
        for (int i = 0; i < 4; ++i)
            bbox_[size_t(i)] = thousandths(readInt16(headData + 36 + 2 * i));
    }
    hb_position_t value = 0;
    if (hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
        ascent_ = thousandths(value);
    if (hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
        descent_ = thousandths(value);
    if (hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &value))
        capHeight_ = thousandths(value);
    italicAngle_ = hb_style_get_value(font.get(), HB_STYLE_TAG_SLANT_ANGLE);
    // A narrow and a wide letter of equal width mark a fixed-pitch face.
    fixedPitch_ = widths_[size_t('i')] == widths_[size_t('W')];
}

QByteArray PdfFontFace::subset(const std::bitset<256>& used) const {
    const Face face = openFace(file_);
    const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input) throw ModuleError(QStringLiteral("Erro ao gerar o PDF: memória insuficiente."));
    // The set belongs to `input` and must not be destroyed here.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (int code = 0; code < 256; ++code) {
        const char16_t c = cp1252Unicode(static_cast<unsigned char>(code));
        if (used.test(size_t(code)) && c != 0) hb_set_add(unicodes, c);
    }
    // A PDF reader draws through the character map and the outlines; the layout tables only
    // take room.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                         HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
        hb_set_add(dropped, tag);
    const Face cut(hb_subset_or_fail(face.get(), input.get()));
    if (!cut) {
        throw ModuleError(
            QStringLiteral("Não foi possível embutir a fonte \"%1\" no PDF.").arg(file_));
    }
    const Blob blob(hb_face_reference_blob(cut.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    // Copies the bytes, since `data` points into the blob released on return.
    return QByteArray(data, qsizetype(length));
}

}  // namespace desossa::report

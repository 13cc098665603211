/*
 * Turns report pages into the bytes of a PDF and passes them to a sink in pieces. A page is first
 * drawn as operators into content_, then deflated through deflated_ and appended to out_, which
 * goes to the sink when it has grown large enough. Object numbers can be handed out before their
 * objects are written, so a page can point to the page tree and resources that only finish writes.
 * While pages are drawn, faces_ gathers the character codes each font needs, so fonts have to wait
 * until the last page. finish must therefore come after every addPage, and ends with the table of
 * offsets collected along the way.
 */
#include "engine/pdf/PdfStreamWriter.h"

#include "engine/core/ModuleError.h"
#include "engine/pdf/Cp1252.h"
#include "engine/pdf/PdfFontFace.h"
#include "engine/report/FontMetrics.h"

#include <QImage>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace desossa::report {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
// Size at which buffered bytes go out; finish also uses it to cut its page list and offset table
// into pieces, so neither is held whole as text.
constexpr size_t kFlushAt = 1 << 20;
// zlib's default level: the page contents shrink to a fifth, at a speed the pages keep up with.
constexpr int kLevel = Z_DEFAULT_COMPRESSION;

// A number as PDF content wants it: at most three decimals, no exponent, no trailing zeros.
void appendNumber(std::string& out, double value) {
    // Rounding to whole thousandths comes first, so the rest is integer work: -12.3456 becomes
    // -12346 and prints as -12.346, while -0.0004 becomes 0 and prints as 0 without a sign.
    long long scaled = std::llround(value * 1000.0);
    if (scaled < 0) {
        out.push_back('-');
        scaled = -scaled;
    }
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, scaled / 1000);
    out.append(digits, end);
    int fraction = int(scaled % 1000);
    if (fraction == 0) return;
    out.push_back('.');
    char three[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                     char('0' + fraction % 10)};
    // Stops at a nonzero digit, which must exist because a zero fraction has already returned: 340
    // gives .34 and 5 gives .005.
    int len = 3;
    while (three[len - 1] == '0') --len;
    out.append(three, size_t(len));
}

void appendInt(std::string& out, long long value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// Numbers separated by blanks, then the operator.
template <typename... Numbers>
void op(std::string& out, const char* name, Numbers... numbers) {
    ((appendNumber(out, double(numbers)), out.push_back(' ')), ...);
    out.append(name);
    out.push_back('\n');
}

// Writes a PDF string in parentheses. Parentheses and backslashes are escaped because they delimit
// or escape, and line ends because a reader would take a raw carriage return for a line feed.
// Other bytes go in unchanged, including those above 127.
void appendLiteral(std::string& out, const std::string& bytes) {
    out.push_back('(');
    for (char c : bytes) {
        switch (c) {
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(c);
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\n':
                out.append("\\n");
                break;
            default:
                out.push_back(c);
        }
    }
    out.push_back(')');
}

// Six capitals to stand before the plus sign in a subset font's name. The index is written in base
// 26 from the right over the last four letters: 0 gives DSAAAA, 1 gives DSAAAB, 27 gives DSAABB.
QByteArray subsetTag(size_t index) {
    QByteArray tag("DSAAAA");
    for (int i = 5; i >= 2 && index > 0; --i, index /= 26) tag[i] = char('A' + index % 26);
    return tag;
}

}  // namespace

PdfStreamWriter::PdfStreamWriter(Sink sink) : sink_(std::move(sink)) {
    if (deflateInit(&zlib_, kLevel) != Z_OK)
        throw ModuleError(QStringLiteral("Erro ao gerar o PDF: memória insuficiente."));
    // Entry 0 stands for the object number PDF reserves, so newObject counts from 1 and the four
    // reserved below get 1 to 4. They are written in finish, but pages need the numbers of the
    // page tree and resources before that.
    offsets_.push_back(0);
    catalog_ = newObject();
    pageTree_ = newObject();
    resources_ = newObject();
    info_ = newObject();
    // A binary comment tells transfer programs the file is not text.
    put(std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
}

// Has to be defined where PdfFontFace is complete, since faces_ owns its faces through unique_ptr.
// It does not call finish: bytes still in out_ are dropped if the caller has not done so.
PdfStreamWriter::~PdfStreamWriter() {
    deflateEnd(&zlib_);
}

void PdfStreamWriter::put(const char* data, size_t size) {
    out_.append(data, size);
    // Counts bytes when they are buffered, not when they are sent, so written_ is the file
    // position of the next byte whatever flush has done. The object offsets depend on this, so
    // output must go through here.
    written_ += size;
    if (out_.size() >= kFlushAt) flush();
}

void PdfStreamWriter::flush() {
    if (out_.empty()) return;
    sink_(out_.data(), qint64(out_.size()));
    out_.clear();
}

int PdfStreamWriter::beginObject(int number) {
    if (number == 0) number = newObject();
    // Records where the object starts, which must happen before its head is put. The number may
    // have been reserved long ago, so objects need not appear in the file in number order.
    offsets_[size_t(number)] = written_;
    std::string head;
    appendInt(head, number);
    head.append(" 0 obj\n");
    put(head);
    return number;
}

void PdfStreamWriter::endObject() {
    put(std::string("\nendobj\n"));
}

// Compresses before the object is begun, because /Length stands in front of the data and must hold
// the compressed size. The caller's dictionary entries come without the surrounding brackets, and
// /Filter and /Length are added here.
void PdfStreamWriter::writeStream(int number, const std::string& dictionary, const char* data,
                                  size_t size, bool compress) {
    const char* body = data;
    size_t length = size;
    if (compress) {
        // One zlib state serves all streams; the reset clears the previous stream's data and
        // totals.
        deflateReset(&zlib_);
        // deflateBound gives the worst case size, so a single Z_FINISH call has room to end the
        // stream, and anything but Z_STREAM_END is an error.
        deflated_.resize(deflateBound(&zlib_, uLong(size)));
        zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zlib_.avail_in = uInt(size);
        zlib_.next_out = deflated_.data();
        zlib_.avail_out = uInt(deflated_.size());
        if (deflate(&zlib_, Z_FINISH) != Z_STREAM_END)
            throw ModuleError(QStringLiteral("Erro ao gerar o PDF: a compressão falhou."));
        body = reinterpret_cast<const char*>(deflated_.data());
        length = zlib_.total_out;
    }
    beginObject(number);
    std::string head("<<");
    head.append(dictionary);
    if (compress) head.append("/Filter/FlateDecode");
    head.append("/Length ");
    appendInt(head, qint64(length));
    head.append(">>\nstream\n");
    put(head);
    put(body, length);
    put(std::string("\nendstream"));
    endObject();
}

// Writes the page's content stream, then the page object that refers to it. Sizes go from mm to
// points: a width of 210 mm becomes 595.276.
void PdfStreamWriter::addPage(const Page& page) {
    const double width = page.size.width() * kPtPerMm;
    const double height = page.size.height() * kPtPerMm;
    content_.clear();
    // Drawing goes to content_ rather than straight to the output because imageFor may write whole
    // image objects meanwhile; these land in front of this page's stream instead of inside it.
    drawPage(page, height);
    const int contents = newObject();
    writeStream(contents, std::string(), content_.data(), content_.size(), true);
    std::string dict("<</Type/Page/Parent ");
    appendInt(dict, pageTree_);
    dict.append(" 0 R/MediaBox[0 0 ");
    appendNumber(dict, width);
    dict.push_back(' ');
    appendNumber(dict, height);
    dict.append("]/Resources ");
    appendInt(dict, resources_);
    dict.append(" 0 R/Contents ");
    appendInt(dict, contents);
    dict.append(" 0 R>>");
    // The order of these numbers is the page order in the finished file.
    pageObjects_.push_back(beginObject());
    put(dict);
    endObject();
}

// Translates the items, in order, into operators in content_. Items measure in mm downwards from
// the top, PDF in points upwards from the bottom, so each y is subtracted from the height: on a
// page 297 mm high (841.89 pt), a baseline at 10 mm lies at 813.543. The text, font and fill state
// is tracked to leave out operators that would change nothing.
void PdfStreamWriter::drawPage(const Page& page, double height) {
    std::string& out = content_;
    const PageResources& resources = *page.resources;
    bool inText = false;
    int currentFont = -1;
    double currentSize = -1.0;
    // PDF starts each page with a black fill, so black text on a fresh page needs no colour
    // operator.
    QRgb currentFill = qRgb(0, 0, 0);
    auto setFill = [&](QRgb rgb) {
        if (rgb == currentFill) return;
        currentFill = rgb;
        op(out, "rg", qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0);
    };
    // Runs before any path, image or q operator, as these may not stand between BT and ET.
    // Consecutive unclipped texts stay in one text object.
    auto endText = [&] {
        if (inText) out.append("ET\n");
        inText = false;
    };
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case ItemKind::Text: {
                // The Q that ends the clip also brings back the fill in force at the q, so the
                // tracked colour has to return with it or a later change would be wrongly skipped.
                const QRgb fillBeforeClip = currentFill;
                if (item.clipped()) {
                    // Clipping needs its own graphics state outside the text object.
                    endText();
                    out.append("q\n");
                    // The clip is a column as wide as the item and as high as the page: text is
                    // cut at the sides, not above or below.
                    op(out, "re", item.x * kPtPerMm, 0.0, item.w * kPtPerMm, height);
                    out.append("W n\n");
                }
                if (!inText) {
                    setFill(qRgb(0, 0, 0));
                    out.append("BT\n");
                    inText = true;
                    // Forces a Tf in each new text object, since a Q after clipped text has put
                    // back whatever font was set before it.
                    currentFont = -1;
                }
                const double size = resources.fonts[item.font].pointSize;
                const int face = fontFor(resources, item.font);
                if (face != currentFont || size != currentSize) {
                    currentFont = face;
                    currentSize = size;
                    out.append("/F");
                    appendInt(out, face);
                    out.push_back(' ');
                    op(out, "Tf", size);
                }
                toCp1252(page.text(item), text_);
                // Marks the codes that writeFont will keep in the subset. The reference is taken
                // after fontFor, which may grow faces_ and move its elements.
                std::bitset<256>& used = faces_[size_t(face)].used;
                for (char c : text_) used.set(static_cast<unsigned char>(c));
                // An absolute matrix for each text, so its position does not depend on the one
                // before.
                op(out, "Tm", 1, 0, 0, 1, item.aux * kPtPerMm,
                   height - page.baseline(item) * kPtPerMm);
                appendLiteral(out, text_);
                out.append("Tj\n");
                if (item.clipped()) {
                    endText();
                    out.append("Q\n");
                    currentFill = fillBeforeClip;
                }
                break;
            }
            case ItemKind::Line:
                endText();
                op(out, "w", item.aux);
                op(out, "m", item.x * kPtPerMm, height - item.y * kPtPerMm);
                op(out, "l", (item.x + item.w) * kPtPerMm, height - (item.y + item.h) * kPtPerMm);
                out.append("S\n");
                break;
            case ItemKind::Rect: {
                endText();
                const double x = item.x * kPtPerMm;
                // The lower edge, because a PDF rectangle grows upwards from its corner.
                const double y = height - (item.y + item.h) * kPtPerMm;
                const double w = item.w * kPtPerMm;
                const double h = item.h * kPtPerMm;
                if (qAlpha(item.fill) != 0) {
                    setFill(item.fill & 0xFFFFFFu);
                    op(out, "re", x, y, w, h);
                    out.append("f\n");
                }
                // The border is drawn inside the box. A stroke lies half on each side of its path,
                // so the path is moved in by half the width: a box 100 wide with a border of 2 is
                // stroked at x + 1 with width 98, and its outer edge is again 100.
                if (item.aux > 0.0f) {
                    const double half = item.aux / 2.0;
                    op(out, "w", item.aux);
                    op(out, "re", x + half, y + half, w - item.aux, h - item.aux);
                    out.append("S\n");
                }
                break;
            }
            case ItemKind::Image: {
                endText();
                // For an image item, textOffset holds the index of the image.
                const int image = imageFor(resources, item.textOffset);
                if (image < 0) break;
                out.append("q\n");
                // An image fills the unit square, so this matrix scales it to the item's box and
                // moves it there; q and Q keep the change from later items.
                op(out, "cm", item.w * kPtPerMm, 0, 0, item.h * kPtPerMm, item.x * kPtPerMm,
                   height - (item.y + item.h) * kPtPerMm);
                out.append("/I");
                appendInt(out, image);
                out.append(" Do\nQ\n");
                break;
            }
        }
    }
    endText();
}

// Returns the position in faces_ that gives the font its /F name. fontOf_ remembers it by font
// index for the current resources, while faceByFile_ covers the whole document, so fonts that
// share a file share one embedded face whatever their size.
int PdfStreamWriter::fontFor(const PageResources& resources, int index) {
    if (fontsOf_ != &resources) {
        fontsOf_ = &resources;
        fontOf_.assign(resources.fonts.size(), -1);
    }
    int& known = fontOf_[size_t(index)];
    if (known >= 0) return known;
    const QString file = resources.metrics[size_t(index)]->file();
    auto it = faceByFile_.find(file);
    if (it == faceByFile_.end()) {
        FaceUse use;
        use.face = std::make_unique<PdfFontFace>(file);
        // Only the number is taken now; the font itself is written by writeFont once its
        // characters are known.
        use.object = newObject();
        faces_.push_back(std::move(use));
        it = faceByFile_.emplace(file, faces_.size() - 1).first;
    }
    known = int(it->second);
    return known;
}

// Returns the number in the image's /I name, writing the image when this resources object first
// uses it, or -1 for an index out of range, which makes drawPage skip the item.
int PdfStreamWriter::imageFor(const PageResources& resources, quint32 index) {
    if (index >= resources.images.size()) return -1;
    if (imagesOf_ != &resources) {
        // Image numbers belong to one generation's resources.
        imagesOf_ = &resources;
        imageLocal_.clear();
    }
    auto it = imageLocal_.find(index);
    if (it != imageLocal_.end()) return it->second;
    const QImage& source = resources.images[index];
    // Transparent parts print on white paper.
    QImage rgb(source.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&rgb);
        painter.drawImage(0, 0, source);
    }
    std::string raw;
    raw.resize(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    // QImage pads each line to a multiple of four bytes, while PDF wants the rows packed, so lines
    // are copied singly: at 5 pixels wide, 15 of 16 bytes are taken.
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(raw.data() + size_t(y) * size_t(rgb.width()) * 3, rgb.constScanLine(y),
                    size_t(rgb.width()) * 3);
    }
    std::string dict("/Type/XObject/Subtype/Image/Width ");
    appendInt(dict, rgb.width());
    dict.append("/Height ");
    appendInt(dict, rgb.height());
    dict.append("/ColorSpace/DeviceRGB/BitsPerComponent 8");
    const int object = newObject();
    writeStream(object, dict, raw.data(), raw.size(), true);
    const int name = int(imageObjects_.size());
    imageObjects_.emplace_back(object);
    imageLocal_.emplace(index, name);
    return name;
}

// Writes three objects for a face: the font program, its descriptor and the font dictionary under
// the number reserved in fontFor. The argument must be an element of faces_, as its position there
// makes the subset tag.
void PdfStreamWriter::writeFont(FaceUse& use) {
    const PdfFontFace& face = *use.face;
    const QByteArray name = subsetTag(size_t(&use - faces_.data())) + '+' + face.postScriptName();
    const QByteArray program = face.subset(use.used);
    // The size of the font program before compression; writeStream adds the compressed one as
    // /Length.
    std::string extra("/Length1 ");
    appendInt(extra, program.size());
    const int file = newObject();
    writeStream(file, extra, program.constData(), size_t(program.size()), true);

    // Both ends stay at 32 when no character was used, which still gives a valid range with one
    // width. With only A and Z used the range is 65 to 90, and /Widths lists all 26 codes between
    // them.
    int first = 32;
    int last = 32;
    for (int code = 255; code >= 0; --code) {
        if (use.used.test(size_t(code))) {
            last = code;
            break;
        }
    }
    for (int code = 0; code <= last; ++code) {
        if (use.used.test(size_t(code))) {
            first = code;
            break;
        }
    }
    const int descriptor = beginObject();
    std::string dict("<</Type/FontDescriptor/FontName/");
    dict.append(name.constData(), size_t(name.size()));
    // Nonsymbolic: the codes are WinAnsi; italic and fixed pitch as the face says.
    int flags = 32;
    if (face.italic()) flags |= 64;
    if (face.fixedPitch()) flags |= 1;
    dict.append("/Flags ");
    appendInt(dict, flags);
    dict.append("/FontBBox[");
    for (int i = 0; i < 4; ++i) {
        if (i) dict.push_back(' ');
        appendInt(dict, face.boundingBox()[size_t(i)]);
    }
    dict.append("]/ItalicAngle ");
    appendNumber(dict, face.italicAngle());
    dict.append("/Ascent ");
    appendInt(dict, face.ascent());
    dict.append("/Descent ");
    appendInt(dict, face.descent());
    dict.append("/CapHeight ");
    appendInt(dict, face.capHeight());
    dict.append("/StemV 80/FontFile2 ");
    appendInt(dict, file);
    dict.append(" 0 R>>");
    put(dict);
    endObject();

    beginObject(use.object);
    dict = "<</Type/Font/Subtype/TrueType/BaseFont/";
    dict.append(name.constData(), size_t(name.size()));
    dict.append("/FirstChar ");
    appendInt(dict, first);
    dict.append("/LastChar ");
    appendInt(dict, last);
    dict.append("/Widths[");
    for (int code = first; code <= last; ++code) {
        if (code > first) dict.push_back(' ');
        appendInt(dict, face.width(static_cast<unsigned char>(code)));
    }
    dict.append("]/Encoding/WinAnsiEncoding/FontDescriptor ");
    appendInt(dict, descriptor);
    dict.append(" 0 R>>");
    put(dict);
    endObject();
}

void PdfStreamWriter::finish() {
    if (finished_) return;
    finished_ = true;
    for (FaceUse& use : faces_) writeFont(use);

    // One resources dictionary serves all pages, so the /F and /I numbers used in their contents
    // are valid throughout the document.
    std::string dict("<</ProcSet[/PDF/Text/ImageC]/Font<<");
    for (size_t i = 0; i < faces_.size(); ++i) {
        dict.append("/F");
        appendInt(dict, qint64(i));
        dict.push_back(' ');
        appendInt(dict, faces_[i].object);
        dict.append(" 0 R");
    }
    dict.append(">>/XObject<<");
    for (size_t i = 0; i < imageObjects_.size(); ++i) {
        dict.append("/I");
        appendInt(dict, qint64(i));
        dict.push_back(' ');
        appendInt(dict, imageObjects_[i]);
        dict.append(" 0 R");
    }
    dict.append(">>>>");
    beginObject(resources_);
    put(dict);
    endObject();

    beginObject(pageTree_);
    put(std::string("<</Type/Pages/Kids["));
    std::string kids;
    for (size_t i = 0; i < pageObjects_.size(); ++i) {
        if (i) kids.push_back(i % 16 == 0 ? '\n' : ' ');
        appendInt(kids, pageObjects_[i]);
        kids.append(" 0 R");
        if (kids.size() >= kFlushAt) {
            put(kids);
            kids.clear();
        }
    }
    put(kids);
    std::string count("]/Count ");
    appendInt(count, qint64(pageObjects_.size()));
    count.append(">>");
    put(count);
    endObject();

    beginObject(catalog_);
    std::string catalog("<</Type/Catalog/Pages ");
    appendInt(catalog, pageTree_);
    catalog.append(" 0 R>>");
    put(catalog);
    endObject();
    beginObject(info_);
    put(std::string("<</Producer(desossa)>>"));
    endObject();

    // Taken before the table is put, since startxref must give the position of its first byte and
    // written_ moves on with each piece.
    const quint64 xref = written_;
    std::string table("xref\n0 ");
    appendInt(table, qint64(offsets_.size()));
    table.append("\n0000000000 65535 f \n");
    // An entry is exactly 20 bytes, as readers find them by position, plus the terminator that
    // snprintf adds and append leaves out. The header takes 15 bytes, so the first object written
    // gets 0000000015 00000 n.
    char entry[21];
    for (size_t i = 1; i < offsets_.size(); ++i) {
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offsets_[i]));
        table.append(entry, 20);
        if (table.size() >= kFlushAt) {
            put(table);
            table.clear();
        }
    }
    table.append("trailer\n<</Size ");
    // One more than the highest object number, because entry 0 counts too.
    appendInt(table, qint64(offsets_.size()));
    table.append("/Root ");
    appendInt(table, catalog_);
    table.append(" 0 R/Info ");
    appendInt(table, info_);
    table.append(" 0 R>>\nstartxref\n");
    appendInt(table, qint64(xref));
    table.append("\n%%EOF\n");
    put(table);
    flush();
}

}  // namespace desossa::report

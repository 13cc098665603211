/*
 * Turns the generated pages of a report into a PDF through libharu, either as a file or as bytes.
 * Both entry functions hand the generator's pages one by one to a PdfDocument, which draws the
 * items in page order and keeps loaded fonts and images for the pages that follow. libharu tells
 * failures through a callback that stores the first one, and check() later turns it into a
 * ModuleError. Saving comes after the last page. exportPdf has pages made as it goes, while
 * pdfBytes generates the whole report beforehand.
 */
#include "engine/report/PdfWriter.h"

#include "engine/core/ModuleError.h"
#include "engine/io/OutputFile.h"
#include "engine/report/Cp1252.h"
#include "engine/report/FontMetrics.h"
#include "engine/report/ReportGenerator.h"

#include <hpdf.h>
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace desossa::report {
namespace {

// PDF units are points, 72 to the inch of 25.4 mm: an A4 width of 210 mm becomes about 595.28 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

struct HpdfError {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// Called by libharu from inside its own C functions, so it records and returns instead of
// throwing. Only the first error is kept, since later ones are often just its consequences.
void onHpdfError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
    auto* error = static_cast<HpdfError*>(data);
    if (error->code == HPDF_OK) {
        error->code = code;
        error->detail = detail;
    }
}

// Writes the pages of one generation into one libharu document.
class PdfDocument {
public:
    PdfDocument() : doc_(HPDF_New(onHpdfError, &error_)) {
        if (!doc_) throw ModuleError(QStringLiteral("Não foi possível criar o documento PDF."));
        HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
        HPDF_SetInfoAttr(doc_, HPDF_INFO_PRODUCER, "desossa");
    }
    ~PdfDocument() { HPDF_Free(doc_); }
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Draws one page. PDF measures y upwards from the bottom edge and the items measure it
    // downwards from the top, so each y is subtracted from the page height. Text objects stay open
    // across consecutive text items and must be ended before any path, image or graphics state
    // call.
    void addPage(const Page& page) {
        HPDF_Page pdfPage = HPDF_AddPage(doc_);
        // Checked at once, because the calls below need a valid page handle; their own errors wait
        // for the check() at the end of the page.
        check();
        const double height = page.size.height() * kPtPerMm;
        HPDF_Page_SetWidth(pdfPage, HPDF_REAL(page.size.width() * kPtPerMm));
        HPDF_Page_SetHeight(pdfPage, HPDF_REAL(height));
        const PageResources& resources = *page.resources;
        bool inText = false;
        int currentFont = -1;
        QRgb currentFill = qRgb(0, 0, 0);
        // Writes a colour only when it changes, so currentFill must match the graphics state of
        // the page at all times, also after a restore.
        auto setFill = [&](QRgb rgb) {
            if (rgb == currentFill) return;
            currentFill = rgb;
            HPDF_Page_SetRGBFill(pdfPage, HPDF_REAL(qRed(rgb) / 255.0),
                                 HPDF_REAL(qGreen(rgb) / 255.0), HPDF_REAL(qBlue(rgb) / 255.0));
        };
        auto endText = [&] {
            if (inText) HPDF_Page_EndText(pdfPage);
            inText = false;
        };
        for (const PageItem& item : page.items) {
            switch (item.kind) {
                case ItemKind::Text: {
                    // The restore after a clipped text also brings back the old fill colour. After
                    // a red rectangle, for example, the text sets black, the restore returns to
                    // red, and without resetting currentFill the next text would skip setting
                    // black and print red.
                    const QRgb fillBeforeClip = currentFill;
                    if (item.clipped()) {
                        // Clipping needs its own graphics state outside the text object.
                        endText();
                        HPDF_Page_GSave(pdfPage);
                        // The clip box spans the full page height, so the text is cut at the left
                        // and right only. EndPath then drops the path without painting it.
                        HPDF_Page_Rectangle(pdfPage, HPDF_REAL(item.x * kPtPerMm), 0,
                                            HPDF_REAL(item.w * kPtPerMm), HPDF_REAL(height));
                        HPDF_Page_Clip(pdfPage);
                        HPDF_Page_EndPath(pdfPage);
                    }
                    if (!inText) {
                        setFill(qRgb(0, 0, 0));
                        HPDF_Page_BeginText(pdfPage);
                        inText = true;
                        // Forces the font to be set again: a restore after a clipped text has
                        // undone the font chosen inside it.
                        currentFont = -1;
                    }
                    if (item.font != currentFont) {
                        currentFont = item.font;
                        HPDF_Page_SetFontAndSize(pdfPage, font(resources, item.font),
                                                 HPDF_REAL(resources.fonts[item.font].pointSize));
                    }
                    // The single-byte codes must agree with the WinAnsiEncoding that font() asks
                    // for. The buffer text_ is reused from item to item.
                    toCp1252(page.text(item), text_);
                    HPDF_Page_TextOut(pdfPage, HPDF_REAL(item.aux * kPtPerMm),
                                      HPDF_REAL(height - page.baseline(item) * kPtPerMm),
                                      text_.c_str());
                    if (item.clipped()) {
                        endText();
                        HPDF_Page_GRestore(pdfPage);
                        currentFill = fillBeforeClip;
                    }
                    break;
                }
                case ItemKind::Line:
                    endText();
                    HPDF_Page_SetLineWidth(pdfPage, item.aux);
                    HPDF_Page_MoveTo(pdfPage, HPDF_REAL(item.x * kPtPerMm),
                                     HPDF_REAL(height - item.y * kPtPerMm));
                    HPDF_Page_LineTo(pdfPage, HPDF_REAL((item.x + item.w) * kPtPerMm),
                                     HPDF_REAL(height - (item.y + item.h) * kPtPerMm));
                    HPDF_Page_Stroke(pdfPage);
                    break;
                case ItemKind::Rect: {
                    endText();
                    const double x = item.x * kPtPerMm;
                    // The lower edge, as PDF rectangles start at their bottom left corner: on a
                    // 297 mm page, y 10 and h 20 give 267 mm from the bottom.
                    const double y = height - (item.y + item.h) * kPtPerMm;
                    const double w = item.w * kPtPerMm;
                    const double h = item.h * kPtPerMm;
                    if (qAlpha(item.fill) != 0) {
                        // Drops the alpha, so any fill that is not fully transparent is painted
                        // opaque.
                        setFill(item.fill & 0xFFFFFFu);
                        HPDF_Page_Rectangle(pdfPage, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(w),
                                            HPDF_REAL(h));
                        HPDF_Page_Fill(pdfPage);
                    }
                    if (item.aux > 0.0f) {
                        // A stroke runs centred on its path, so the path is moved in by half the
                        // weight to keep the border within the frame: with 2 pt on a width of 100,
                        // it starts 1 pt in and is 98 wide.
                        const double half = item.aux / 2.0;
                        HPDF_Page_SetLineWidth(pdfPage, item.aux);
                        HPDF_Page_Rectangle(pdfPage, HPDF_REAL(x + half), HPDF_REAL(y + half),
                                            HPDF_REAL(w - item.aux), HPDF_REAL(h - item.aux));
                        HPDF_Page_Stroke(pdfPage);
                    }
                    break;
                }
                case ItemKind::Image: {
                    endText();
                    HPDF_Image image = this->image(resources, item.textOffset);
                    // An index outside the image list leaves the item undrawn and the page goes
                    // on.
                    if (!image) break;
                    HPDF_Page_DrawImage(pdfPage, image, HPDF_REAL(item.x * kPtPerMm),
                                        HPDF_REAL(height - (item.y + item.h) * kPtPerMm),
                                        HPDF_REAL(item.w * kPtPerMm), HPDF_REAL(item.h * kPtPerMm));
                    break;
                }
            }
        }
        endText();
        check();
    }

    // The document is put together in memory, where nothing can fill a disk (libharu would
    // tell a full one as a compression error, or not at all when its last buffer is lost at
    // close); the bytes then go to `file`, whose writes say what went wrong.
    void save(OutputFile& file) {
        const MemoryFile memory;
        HPDF_SaveToFile(doc_, QFile::encodeName(memory.path()).constData());
        // Tested here and not through check(), so that the message names the target file.
        if (error_.code != HPDF_OK) {
            OutputFile::throwWriteError(
                file.path(), error_.code == HPDF_FAILD_TO_ALLOC_MEM
                                 ? QStringLiteral("memória insuficiente.")
                                 : QStringLiteral("o PDF não pôde ser montado (erro 0x%1).")
                                       .arg(QString::number(error_.code, 16)));
        }
        file.write(memory);
    }

    // Saves into libharu's own stream and copies it out. The stream has to be rewound before
    // reading, and `size` goes in as the room available and comes back as the bytes read, to which
    // the array is then cut.
    QByteArray bytes() {
        HPDF_SaveToStream(doc_);
        check();
        QByteArray out;
        out.resize(qsizetype(HPDF_GetStreamSize(doc_)));
        HPDF_UINT32 size = HPDF_UINT32(out.size());
        HPDF_ResetStream(doc_);
        HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
        out.resize(qsizetype(size));
        return out;
    }

private:
    void check() {
        if (error_.code == HPDF_OK) return;
        if (error_.code == HPDF_FAILD_TO_ALLOC_MEM)
            throw ModuleError(QStringLiteral("Erro ao gerar o PDF: memória insuficiente."));
        throw ModuleError(QStringLiteral("Erro ao gerar o PDF (erro 0x%1, detalhe %2).")
                              .arg(QString::number(error_.code, 16))
                              .arg(error_.detail));
    }

    // Looks up by font index first, then by file: entries that differ only in point size share one
    // file, which is thus loaded and embedded once per document.
    HPDF_Font font(const PageResources& resources, int index) {
        if (size_t(index) < fonts_.size() && fonts_[size_t(index)]) return fonts_[size_t(index)];
        if (fonts_.size() <= size_t(index)) fonts_.resize(size_t(index) + 1, nullptr);
        const QString file = resources.metrics[size_t(index)]->file();
        auto it = loaded_.find(file);
        if (it == loaded_.end()) {
            const char* name =
                HPDF_LoadTTFontFromFile(doc_, QFile::encodeName(file).constData(), HPDF_TRUE);
            check();
            if (!name) {
                throw ModuleError(
                    QStringLiteral("Não foi possível embutir a fonte \"%1\" no PDF.").arg(file));
            }
            HPDF_Font font = HPDF_GetFont(doc_, name, "WinAnsiEncoding");
            check();
            it = loaded_.emplace(file, font).first;
        }
        fonts_[size_t(index)] = it->second;
        return it->second;
    }

    // Converts an image on first use and keeps it by index, so a logo repeated on each page is
    // stored once. This relies on all pages added sharing the same resources.
    HPDF_Image image(const PageResources& resources, quint32 index) {
        if (index >= resources.images.size()) return nullptr;
        auto it = images_.find(index);
        if (it != images_.end()) return it->second;
        const QImage& source = resources.images[index];
        // Transparent parts print on white paper.
        QImage rgb(source.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&rgb);
            painter.drawImage(0, 0, source);
        }
        std::vector<HPDF_BYTE> raw(size_t(rgb.width()) * size_t(rgb.height()) * 3);
        // QImage pads its scan lines to 4 bytes while libharu wants them packed: a row 5 pixels
        // wide has 15 bytes of colour in a line of 16, so rows are copied one by one.
        for (int y = 0; y < rgb.height(); ++y) {
            std::memcpy(raw.data() + size_t(y) * size_t(rgb.width()) * 3, rgb.constScanLine(y),
                        size_t(rgb.width()) * 3);
        }
        HPDF_Image image = HPDF_LoadRawImageFromMem(doc_, raw.data(), HPDF_UINT(rgb.width()),
                                                    HPDF_UINT(rgb.height()), HPDF_CS_DEVICE_RGB, 8);
        check();
        images_.emplace(index, image);
        return image;
    }

    // Declared before doc_, whose creation already takes its address. It is not cleared after a
    // failure, so each later check() throws again.
    HpdfError error_;
    HPDF_Doc doc_;
    // Null where a font is not loaded yet; the handles belong to doc_ and are freed with it.
    std::vector<HPDF_Font> fonts_;
    std::map<QString, HPDF_Font> loaded_;
    std::map<quint32, HPDF_Image> images_;
    std::string text_;
};

}  // namespace

QByteArray pdfBytes(ReportGenerator& generator) {
    generator.generateAll();
    PdfDocument document;
    for (const Page& page : generator.pages()) document.addPage(page);
    return document.bytes();
}

void exportPdf(ReportGenerator& generator, const QString& path, Progress* progress) {
    OutputFile file(path);
    PdfDocument document;
    // Pages are written as they are made; the count is known once generation has ended.
    for (int index = 0;; ++index) {
        // `index` equals the number of pages already added; the total is passed as 0 while it is
        // unknown.
        advanceOrStop(progress, index, generator.isFinished() ? generator.generatedPageCount() : 0);
        const Page* page = generator.page(index);
        if (!page) break;
        document.addPage(*page);
    }
    document.save(file);
    // Reached only when every page was drawn and saved; an exception on the way skips it.
    file.commit();
}

}  // namespace desossa::report

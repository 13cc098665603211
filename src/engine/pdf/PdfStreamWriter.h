#pragma once

#include "engine/report/Page.h"

#include <zlib.h>
#include <QString>
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desossa::report {

class PdfFontFace;

// Writes a PDF front to back, one page at a time: each page's content is compressed and handed
// to the sink as soon as the page is added, so what is held while writing is a few numbers per
// page (where its objects start), never the pages. The fonts come last, each cut down to the
// characters the document used; images go out once, when first drawn.
class PdfStreamWriter {
public:
    using Sink = std::function<void(const char* data, qint64 size)>;

    explicit PdfStreamWriter(Sink sink);
    ~PdfStreamWriter();
    PdfStreamWriter(const PdfStreamWriter&) = delete;
    PdfStreamWriter& operator=(const PdfStreamWriter&) = delete;

    void addPage(const Page& page);
    int pageCount() const { return int(pageObjects_.size()); }
    // Fonts, the page tree and the cross-reference table; nothing may be added afterwards.
    void finish();

private:
    struct FaceUse {
        std::unique_ptr<PdfFontFace> face;
        int object = 0;  // the font dictionary
        std::bitset<256> used;
    };

    int newObject() {
        offsets_.push_back(0);
        return int(offsets_.size() - 1);
    }
    // Starts object `number` (a new one when 0) here; returns its number.
    int beginObject(int number = 0);
    void endObject();
    void writeStream(int number, const std::string& dictionary, const char* data, size_t size,
                     bool compress);
    void put(const char* data, size_t size);
    void put(const std::string& text) { put(text.data(), text.size()); }
    void flush();

    void drawPage(const Page& page, double height);
    int fontFor(const PageResources& resources, int index);
    int imageFor(const PageResources& resources, quint32 index);
    void writeFont(FaceUse& use);

    Sink sink_;
    std::string out_;               // bytes not yet handed to the sink
    quint64 written_ = 0;           // bytes handed over, plus out_
    std::vector<quint64> offsets_;  // per object number; [0] unused
    std::vector<int> pageObjects_;
    int catalog_ = 0;
    int pageTree_ = 0;
    int resources_ = 0;
    int info_ = 0;

    std::string content_;  // the page being drawn
    std::string text_;
    std::vector<unsigned char> deflated_;
    z_stream zlib_{};

    std::vector<FaceUse> faces_;  // in order of first use
    std::map<QString, size_t> faceByFile_;
    const PageResources* fontsOf_ = nullptr;  // the resources fontOf_ caches
    std::vector<int> fontOf_;                 // font index → faces_ index, -1 unknown
    std::vector<int> imageObjects_;           // by the name's number (/I0, /I1, ...)
    const PageResources* imagesOf_ = nullptr;
    std::map<quint32, int> imageLocal_;  // image index → name's number
    bool finished_ = false;
};

}  // namespace desossa::report

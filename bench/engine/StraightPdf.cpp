/*
 * Lays out the production report by hand with libharu, as the yardstick for the report engine's
 * time. One pass over the production rows compares each with the row before to find where a
 * process or a date starts, and draws headers, rows and sums at fixed millimetre positions. The
 * Writer holds the document, the current page and the body cursor `y`; drawing a block does not
 * move the cursor by itself, so the code that places it adds the block's height. Text and graphics
 * share the page, and each graphic first closes the open text object.
 */
#include "StraightPdf.h"

#include <hpdf.h>
#include <QDate>
#include <cstdio>
#include <string>

namespace desossa::bench {
namespace {

// Points per millimetre, about 2.835: the layout is kept in millimetres and turned into points
// only in the libharu calls, so a 210 mm page is 595.3 points wide.
constexpr double kPt = 72.0 / 25.4;
// The file name is appended directly, so the closing slash is needed.
const char* kFontDir = "/usr/share/fonts/truetype/liberation2/";

// "#,0" / "#,0.000" with Brazilian separators, by hand.
std::string grouped(double value, int decimals) {
    char buffer[64];
    // The sign is left out here and put back at the end, so that the grouping below counts digits
    // only.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value < 0 ? -value : value);
    std::string digits(buffer);
    const size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string out;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A dot goes in wherever the digits still to come are a multiple of three: 1234567.5 with
        // 3 decimals has seven whole digits, gets dots before the second and the fifth, and ends
        // as "1.234.567,500".
        if (i > 0 && (integer.size() - i) % 3 == 0) out += '.';
        out += integer[i];
    }
    if (point != std::string::npos) out += ',' + digits.substr(point + 1);
    return value < 0 ? '-' + out : out;
}

// Owns the libharu document. Callers give positions in millimetres from the top left corner of the
// page, while PDF counts from the bottom left, so each drawing method turns the vertical position
// round.
struct Writer {
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    // Null until the first newPage, which tells from this that there is no earlier page to close
    // with a footer.
    HPDF_Page page = nullptr;
    HPDF_Font regular, bold, italic, boldItalic;
    double y = 0;  // mm from the page top, body cursor
    int pages = 0;
    const double height = 297.0;

    Writer() {
        HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
        auto load = [&](const char* file) {
            const std::string path = std::string(kFontDir) + file;
            // Embeds the font in the PDF. The encoding takes one byte per character, which is why
            // the literals below write accented letters as escapes such as \xe7 and data goes
            // through latin1().
            return HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE),
                                "WinAnsiEncoding");
        };
        regular = load("LiberationSans-Regular.ttf");
        bold = load("LiberationSans-Bold.ttf");
        italic = load("LiberationSans-Italic.ttf");
        boldItalic = load("LiberationSans-BoldItalic.ttf");
    }
    // Frees the pages and fonts along with the document, so the PDF bytes must be copied out
    // before the Writer goes.
    ~Writer() { HPDF_Free(doc); }

    // Text stays in one text object until a graphic comes; fonts are only set on change.
    bool inText = false;
    HPDF_Font currentFont = nullptr;
    double currentSize = 0;

    // Must run before any path is drawn and before the page is left, as PDF allows neither inside
    // a text object. Calling it with no text open does nothing.
    void endText() {
        if (inText) HPDF_Page_EndText(page);
        inText = false;
    }
    void text(HPDF_Font font, double size, double x, double top, double width, int align,
              const std::string& s) {
        if (!inText) {
            HPDF_Page_BeginText(page);
            inText = true;
            // Forces the font to be set again, since a new page starts without one and the
            // remembered font may belong to the page before.
            currentFont = nullptr;
        }
        // Has to come before the width is measured below: libharu measures with the page's current
        // font and size.
        if (font != currentFont || size != currentSize) {
            HPDF_Page_SetFontAndSize(page, font, HPDF_REAL(size));
            currentFont = font;
            currentSize = size;
        }
        double left = x;
        if (align != 0) {
            const double w = HPDF_Page_TextWidth(page, s.c_str()) / kPt;
            left = align > 0 ? x + width - w : x + (width - w) / 2;
        }
        // TextOut wants the baseline, placed 0.905 of the font size below `top`. At size 9 that is
        // 2.87 mm, so a text with its top at 10 mm has its baseline 284.13 mm above the page's
        // bottom edge, at 805.4 points.
        HPDF_Page_TextOut(page, HPDF_REAL(left * kPt),
                          HPDF_REAL((height - top - 0.905 * size / kPt) * kPt), s.c_str());
    }
    void line(double x, double top, double width) {
        endText();
        HPDF_Page_SetLineWidth(page, 0.75);
        HPDF_Page_MoveTo(page, HPDF_REAL(x * kPt), HPDF_REAL((height - top) * kPt));
        HPDF_Page_LineTo(page, HPDF_REAL((x + width) * kPt), HPDF_REAL((height - top) * kPt));
        HPDF_Page_Stroke(page);
    }
    void grey(double x, double top, double w, double h) {
        endText();
        HPDF_Page_SetRGBFill(page, 0.937f, 0.937f, 0.937f);
        // PDF places a rectangle by its lower left corner, hence the height is subtracted as well.
        HPDF_Page_Rectangle(page, HPDF_REAL(x * kPt), HPDF_REAL((height - top - h) * kPt),
                            HPDF_REAL(w * kPt), HPDF_REAL(h * kPt));
        HPDF_Page_Fill(page);
        // Text is painted with the same fill colour, so without going back to black all later text
        // on the page would be grey.
        HPDF_Page_SetRGBFill(page, 0, 0, 0);
    }

    void newPage(const std::string& title) {
        // The old page gets its footer while `page` still points to it and `pages` is still its
        // number. The text object is then closed on that page too, before a new one is added.
        if (page) footer();
        endText();
        page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, HPDF_REAL(210 * kPt));
        HPDF_Page_SetHeight(page, HPDF_REAL(297 * kPt));
        ++pages;
        const double m = 12.7;
        text(bold, 14, m + 53.446, m + 3.44, 131.2, 0, title);
        text(regular, 9, m + 2.117, m + 19.315, 0, 0, "Linha de Produ\xe7\xe3o: <Todas>");
        text(regular, 9, m + 2.116, m + 23.283, 0, 0,
             "Data Produ\xe7\xe3o: 01/01/2024 A 31/12/2024");
        text(regular, 9, m + 2.116, m + 27.252, 0, 0, "Ordem Produ\xe7\xe3o: <Todas>");
        text(regular, 9, m + 2.381, m + 31.221, 0, 0, "Destino: <Todos>");
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the "a" would be read as part of \xe7. The captions further down are split for the same
        // reason.
        text(regular, 9, m + 2.381, m + 35.19, 0, 0,
             "Tipo Pe\xe7"
             "a:  Traseiro /  Dianteiro");
        grey(m + 174.361, m + 32.808, 10.583, 6.35);
        text(bold, 11, m + 175.684, m + 33.602, 7.112, 1, "R20");
        line(m, m + 39.688, 185.209);
        // The body starts at 52.652 mm, below the rule under the page header.
        y = m + 39.952;
    }
    void footer() {
        // The footer starts at 260.487 mm, the same limit that fits() keeps the body above; change
        // both together.
        const double m = 12.7, top = 297 - m - 23.813;
        line(m, top + 13.229, 56.886);
        text(italic, 8, m + 10.054, top + 13.229, 36.777, 2, "Inspetor da Rastreabilidade");
        line(m + 125.413, top + 13.229, 56.886);
        text(italic, 8, m + 134.144, top + 13.229, 39.158, 2, "Supervisor da Rastreabilidade");
        line(m, top + 19.315, 185.209);
        text(regular, 9, m, top + 19.844, 0, 0, "Zenta - Sistemas Corporativos");
        text(regular, 9, m + 46.831, top + 19.844, 13.494, 1, "Usuario:");
        text(regular, 9, m + 60.854, top + 19.844, 0, 0, "ZENTA_APP");
        text(regular, 9, m + 131.234, top + 19.844, 0, 0, "Emiss\xe3o:");
        text(regular, 9, m + 144.992, top + 19.844, 0, 0, "01/02/2024");
        text(regular, 9, m + 166.392, top + 19.844, 0, 0, "Pag.:");
        text(regular, 9, m + 174.6, top + 19.844, 0, 0, std::to_string(pages));
    }
    // The small tolerance keeps rounding in the summed heights from pushing out a block that ends
    // exactly at the limit. After a date header at the top of a page the cursor is at 70.115 mm,
    // which leaves room for 59 rows of 3.175 mm.
    bool fits(double h) const { return y + h <= 297 - 12.7 - 23.813 + 1e-6; }
};

// Gives the one-byte text that the fonts' encoding expects; characters outside Latin-1 do not
// survive.
std::string latin1(const QVariant& v) {
    return v.toString().toLatin1().toStdString();
}

// Column positions, looked up once by name.
struct MainColumns {
    int processo, sif, dataProducao, codigo, descricao, rastreabilidade, quantidade, volume, peso,
        op, conservacao, destino;
};
struct EntryColumns {
    int tipo, total, peso, dataAbate, op, procedencia, sif;
};

int column(const MemDataSet& set, const char* name) {
    return set.fieldIndex(QString::fromLatin1(name));
}

}  // namespace

QByteArray writeStraightPdf(const BenchData& data, int* pages) {
    Writer w;
    const MemDataSet& producao = data.main;
    // Filled by position, so the order must follow the members of MainColumns; a swap would
    // compile and print the wrong column.
    const MainColumns c{column(producao, "PROCESSO"),
                        column(producao, "SIF"),
                        column(producao, "DATA_PRODUCAO"),
                        column(producao, "CODIGO_PRODUTO"),
                        column(producao, "DESCRICAO_PRODUTO"),
                        column(producao, "CODIGO_RASTREABILIDADE"),
                        column(producao, "QUANTIDADE"),
                        column(producao, "VOLUME"),
                        column(producao, "PESO"),
                        column(producao, "OP"),
                        column(producao, "CONSERVACAO"),
                        column(producao, "DESTINO")};
    const MemDataSet& entries = data.entries;
    const EntryColumns ce{column(entries, "TIPO"), column(entries, "TOTAL"),
                          column(entries, "PESO"), column(entries, "DATA_ABATE"),
                          column(entries, "OP"),   column(entries, "PROCEDENCIA"),
                          column(entries, "SIF")};
    const double m = 12.7;
    auto dateHeader = [&](const QVariant& date) {
        const double top = w.y;
        w.text(w.boldItalic, 8, m + 1.058, top + 4.498, 33.602, 1, "Desossa/Embalagem:");
        w.text(w.boldItalic, 8, m + 36.777, top + 4.498, 0, 0,
               date.toDate().toString("dd/MM/yyyy").toStdString());
        w.grey(m, top + 9.525, 185.209, 7.938);
        const char* captions[] = {"Produto",
                                  "Descri\xe7\xe3o",
                                  "Rastreabilidade",
                                  "Pe\xe7"
                                  "as",
                                  "Volume (cx)",
                                  "Peso",
                                  "O.P.",
                                  "Conserva\xe7\xe3o",
                                  "Destino"};
        // Offsets from the left margin, paired by index with the captions and repeated as literals
        // in the row drawing below; moving a column means changing both.
        const double xs[] = {0, 11.113, 59.002, 86.519, 94.986, 109.802, 125.677, 141.023, 166.423};
        for (int i = 0; i < 9; ++i)
            w.text(w.boldItalic, 7, m + xs[i], top + 12.964, 0, 0, captions[i]);
        w.text(w.boldItalic, 7, m + 59.002, top + 9.79, 26.459, 2,
               "C\xf3"
               "digo de");
        w.y += 17.463;
    };
    // The first three are sums of the current date, cleared by dateFooter; the totals run on to
    // the end of the report.
    double qty = 0, vol = 0, peso = 0, totalQty = 0, totalVol = 0, totalPeso = 0;
    // `row` is the last row of the group being closed, so if the sums need a new page, its title
    // and date header are still those of that group and not of the next.
    auto dateFooter = [&](int row) {
        if (!w.fits(5.821)) {
            w.newPage(latin1(producao.value(row, c.processo)));
            dateHeader(producao.value(row, c.dataProducao));
        }
        w.line(m, w.y, 185.209);
        w.text(w.bold, 6, m + 86.519, w.y + 1.323, 7.144, 1, grouped(qty, 0));
        w.text(w.bold, 6, m + 94.986, w.y + 1.323, 13.758, 1, grouped(vol, 0));
        w.text(w.bold, 6, m + 109.802, w.y + 1.323, 14.552, 1, grouped(peso, 3));
        w.y += 5.821;
        qty = vol = peso = 0;
    };
    for (int r = 0; r < producao.rowCount(); ++r) {
        // The test for row 0 comes first, so that row -1 is never read.
        const bool newProcess =
            r == 0 || producao.value(r, c.processo) != producao.value(r - 1, c.processo);
        // A new process also starts a new date, even when the day is the same: with two dates, the
        // deboning rows and the offal rows both fall on 1 January 2024.
        const bool newDate = newProcess || producao.value(r, c.dataProducao) !=
                                               producao.value(r - 1, c.dataProducao);
        // The previous group is closed first, while its page is current and its sums are not yet
        // mixed with this row.
        if (newDate && r > 0) dateFooter(r - 1);
        // Each process opens on a new page and lists all entry rows again before its first date.
        if (newProcess) {
            w.newPage(latin1(producao.value(r, c.processo)));
            w.text(w.italic, 8, m, w.y + 0.794, 0, 0, latin1(producao.value(r, c.sif)));
            w.y += 5.027;
            w.grey(m, w.y, 184.6, 7.938);
            w.text(w.boldItalic, 8, m + 0.265, w.y + 3.439, 0, 0, "Entradas");
            w.y += 7.938;
            for (int i = 0; i < entries.rowCount(); ++i) {
                if (!w.fits(4.233)) w.newPage(latin1(producao.value(r, c.processo)));
                w.text(w.regular, 8, m, w.y + 0.792, 0, 0, latin1(entries.value(i, ce.tipo)));
                w.text(w.regular, 8, m + 63.5, w.y + 0.792, 17.198, 1,
                       grouped(entries.value(i, ce.total).toDouble(), 0));
                w.text(w.regular, 8, m + 82.286, w.y + 0.792, 17.198, 1,
                       grouped(entries.value(i, ce.peso).toDouble(), 3));
                w.text(
                    w.regular, 8, m + 100.542, w.y + 0.792, 0, 0,
                    entries.value(i, ce.dataAbate).toDate().toString("dd/MM/yyyy").toStdString());
                w.text(w.regular, 8, m + 119.592, w.y + 0.794, 0, 0,
                       latin1(entries.value(i, ce.op)));
                w.text(w.regular, 8, m + 140.229, w.y + 0.794, 0, 0,
                       latin1(entries.value(i, ce.procedencia)));
                w.text(w.regular, 8, m + 175.948, w.y + 0.792, 0, 0,
                       latin1(entries.value(i, ce.sif)));
                w.y += 4.233;
            }
            w.y += 5.027;
        }
        // Each later date of a process starts a page of its own; the first one follows the entries
        // on the page already open.
        if (newDate && !newProcess) w.newPage(latin1(producao.value(r, c.processo)));
        if (newDate) dateHeader(producao.value(r, c.dataProducao));
        // A date that runs over the page goes on under a repeated date header.
        if (!w.fits(3.175)) {
            w.newPage(latin1(producao.value(r, c.processo)));
            dateHeader(producao.value(r, c.dataProducao));
        }
        const double top = w.y;
        w.text(w.regular, 7, m, top, 9.26, 1, latin1(producao.value(r, c.codigo)));
        w.text(w.regular, 7, m + 11.113, top, 0, 0, latin1(producao.value(r, c.descricao)));
        w.text(w.regular, 6, m + 59.002, top, 26.459, 2,
               latin1(producao.value(r, c.rastreabilidade)));
        w.text(w.regular, 7, m + 86.519, top, 7.144, 1,
               grouped(producao.value(r, c.quantidade).toDouble(), 0));
        w.text(w.regular, 7, m + 94.986, top, 13.758, 1,
               grouped(producao.value(r, c.volume).toDouble(), 0));
        w.text(w.regular, 7, m + 109.802, top, 14.552, 1,
               grouped(producao.value(r, c.peso).toDouble(), 3));
        w.text(w.regular, 7, m + 125.677, top + 0.265, 14.023, 1, latin1(producao.value(r, c.op)));
        w.text(w.regular, 7, m + 141.023, top, 0, 0, latin1(producao.value(r, c.conservacao)));
        w.text(w.regular, 7, m + 166.423, top, 0, 0, latin1(producao.value(r, c.destino)));
        qty += producao.value(r, c.quantidade).toDouble();
        vol += producao.value(r, c.volume).toDouble();
        peso += producao.value(r, c.peso).toDouble();
        totalQty += producao.value(r, c.quantidade).toDouble();
        totalVol += producao.value(r, c.volume).toDouble();
        totalPeso += producao.value(r, c.peso).toDouble();
        w.y += 3.175;
    }
    // The loop closes a group only when the next one starts, so the last group is closed here.
    // This needs at least one production row.
    dateFooter(producao.rowCount() - 1);
    if (!w.fits(13.229)) w.newPage(latin1(producao.value(producao.rowCount() - 1, c.processo)));
    w.line(m, w.y + 0.529, 185.209);
    w.text(w.bold, 6, m + 86.563, w.y + 1.588, 7.144, 1, grouped(totalQty, 0));
    w.text(w.bold, 6, m + 95.03, w.y + 1.588, 13.758, 1, grouped(totalVol, 0));
    w.text(w.bold, 6, m + 110.111, w.y + 1.588, 14.552, 1, grouped(totalPeso, 3));
    // newPage draws the footer only of a page it leaves, so the last page gets its footer here,
    // and its text object must be closed before the document is saved.
    w.footer();
    w.endText();
    HPDF_SaveToStream(w.doc);
    QByteArray out;
    out.resize(qsizetype(HPDF_GetStreamSize(w.doc)));
    HPDF_UINT32 size = HPDF_UINT32(out.size());
    // `size` goes in as the room in the buffer and comes back as the bytes read, to which the
    // result is then cut.
    HPDF_ReadFromStream(w.doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
    out.resize(qsizetype(size));
    *pages = w.pages;
    return out;
}

}  // namespace desossa::bench

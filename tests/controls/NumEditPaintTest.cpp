/*
 * Grabs the box as an image and compares it with the expected text drawn separately by QPainter in
 * the same font and colours. Both pictures are cut to the bounding rectangle of their ink, which
 * splits the question in two: equal cut-outs prove the right text, and the gaps between ink and
 * contents rectangle prove the alignment. Without the focus the box paints the formatted value
 * while text() stays ungrouped; with the focus it shows the plain text. The tests therefore set
 * the focus before they render.
 */
#include "NumEditFixture.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace desossa::test {
namespace {

// Pixels that differ from the background count as ink.
bool isInk(QRgb pixel, QRgb background) {
    // Sums the differences of the three channels, so faint smoothing at glyph edges stays
    // background: on white, a pixel of 245, 245, 245 differs by 30 and is ignored, while black
    // differs by 765.
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
               std::abs(qBlue(pixel) - qBlue(background)) >
           60;
}

// Grows the rectangle by one pixel at a time. QRect's bottom and right are inclusive, hence the <=
// in the loops. Without any ink the result is a null rectangle, which callers must rule out before
// cutting with it.
QRect inkBox(const QImage& image, const QRect& area, QRgb background) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y), background)) box |= QRect(x, y, 1, 1);
    return box;
}

// The area inside the box's frame, where the value is drawn.
QRect contentsRect(const TNumEdit& edit) {
    // QLineEdit keeps its own initStyleOption protected, so the fields that the style needs to
    // find the contents are filled in here.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
}

// The expected text drawn alone with the box's font and colours, cut to its ink.
QImage referenceInk(const TNumEdit& edit, const QString& text, const QColor& pen) {
    const QFontMetrics metrics(edit.font());
    // Leaves 10 pixels on either side and 5 above and below, so that glyphs reaching past their
    // advance width are not cut off.
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 10,
                 QImage::Format_ARGB32_Premultiplied);
    const QColor base = edit.palette().color(QPalette::Base);
    image.fill(base);
    {
        // The inner block ends the painter before the image is read and copied.
        QPainter painter(&image);
        painter.setFont(edit.font());
        painter.setPen(pen);
        painter.drawText(10, 5 + metrics.ascent(), text);
    }
    return image.copy(inkBox(image, image.rect(), base.rgb()));
}

struct Rendered {
    QImage image;
    QRect contents;
    QRect ink;
};

Rendered render(TNumEdit& edit) {
    Rendered r;
    // Same format as in referenceInk, because QImage treats images of different formats as
    // unequal.
    r.image = edit.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    r.contents = contentsRect(edit);
    // Stays 2 pixels inside the contents so that remains of the frame are not taken for ink.
    r.ink = inkBox(r.image, r.contents.adjusted(2, 2, -2, -2),
                   edit.palette().color(QPalette::Base).rgb());
    return r;
}

class NumEditPaint : public testing::TestWithParam<LocaleParam> {
protected:
    void SetUp() override {
        w = std::make_unique<NumEditWindow>(GetParam().locale);
        ASSERT_TRUE(w->active);
        // Most tests look at the unfocused painting, so the focus starts in the other edit.
        w->other->setFocus(Qt::TabFocusReason);
    }
    QString inLocale(const char* text) const { return localised(text, GetParam().locale); }

    std::unique_ptr<NumEditWindow> w;
};

// Where the ink sits inside the box, for each alignment.
void expectAligned(const Rendered& r, TNumEdit::TAlignment alignment) {
    // The near side must be within 6 pixels and the far side wider than 40, which also shows that
    // the text is short enough for the alignment to be visible.
    const int gapLeft = r.ink.left() - r.contents.left();
    const int gapRight = r.contents.right() - r.ink.right();
    switch (alignment) {
        case TNumEdit::taLeftJustify:
            EXPECT_LE(gapLeft, 6);
            EXPECT_GT(gapRight, 40);
            break;
        case TNumEdit::taRightJustify:
            EXPECT_LE(gapRight, 6);
            EXPECT_GT(gapLeft, 40);
            break;
        case TNumEdit::taCenter:
            // Centring can leave an odd pixel over, and glyphs have uneven space at their sides.
            EXPECT_LE(std::abs(gapLeft - gapRight), 2);
            break;
    }
}

TEST_P(NumEditPaint, UnfocusedBoxDrawsTheFormattedValueAligned) {
    struct Case {
        const char* name;
        TNumEdit::TAlignment alignment;
        bool showSeparator;
        quint8 decimals;
        long double value;
        const char* shown;
    };
    // The third decimal of 1234567.891 must disappear; it gives ,89 whether rounded or cut, so
    // these rows do not settle which of the two happens.
    const Case cases[] = {
        {"grouped, right", TNumEdit::taRightJustify, true, 2, 1234567.891L, "1.234.567,89"},
        {"grouped, left", TNumEdit::taLeftJustify, true, 2, 1234567.891L, "1.234.567,89"},
        {"grouped, centre", TNumEdit::taCenter, true, 2, 1234567.891L, "1.234.567,89"},
        {"plain, right", TNumEdit::taRightJustify, false, 2, 1234567.891L, "1234567,89"},
        {"negative grouped", TNumEdit::taRightJustify, true, 1, -98765.4L, "-98.765,4"},
        {"no decimals", TNumEdit::taCenter, true, 0, 4321.0L, "4.321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->edit->SetAlignment(c.alignment);
        w->edit->SetShowSeparator(c.showSeparator);
        w->edit->SetDecimals(c.decimals);
        w->edit->SetValue(c.value);
        ASSERT_FALSE(w->edit->hasFocus());

        const Rendered r = render(*w->edit);
        const QColor pen = w->edit->palette().color(QPalette::Text);
        const QImage expected = referenceInk(*w->edit, inLocale(c.shown), pen);
        // Cutting with a null rectangle would copy the whole image, so a box without ink has to
        // stop the test here.
        ASSERT_FALSE(r.ink.isEmpty());
        EXPECT_EQ(r.image.copy(r.ink), expected)
            << "the box shows " << inLocale(c.shown).toStdString();
        expectAligned(r, c.alignment);
        EXPECT_EQ(w->edit->text(), w->edit->fixedText(c.value)) << "only the painting groups";
    }
}

TEST_P(NumEditPaint, GroupedAndPlainTextsLookDifferent) {
    // guards the test above: the two forms must not render alike
    const QColor pen = w->edit->palette().color(QPalette::Text);
    EXPECT_NE(referenceInk(*w->edit, inLocale("1.234.567,89"), pen).size(),
              referenceInk(*w->edit, inLocale("1234567,89"), pen).size());
}

TEST_P(NumEditPaint, EmptyBoxPaintsZeroWithDecimals) {
    w->edit->setText(QString());
    const Rendered r = render(*w->edit);
    const QColor pen = w->edit->palette().color(QPalette::Text);
    EXPECT_EQ(r.image.copy(r.ink), referenceInk(*w->edit, inLocale("0,00"), pen));
    // No alignment was set, so this also pins right as the default.
    expectAligned(r, TNumEdit::taRightJustify);
}

TEST_P(NumEditPaint, TextDoesNotMoveWhenTheFocusComesOrGoes) {
    // Below a thousand and with full decimals, so the formatted and the plain text are both 5,25
    // and their ink can be compared directly.
    w->edit->SetValue(5.25L);
    for (const auto alignment :
         {TNumEdit::taLeftJustify, TNumEdit::taRightJustify, TNumEdit::taCenter}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        w->edit->SetAlignment(alignment);
        w->other->setFocus();
        const Rendered unfocused = render(*w->edit);

        // focused, without selection and caret, the edit draws the same text itself
        w->edit->setFocus();
        // A read-only edit draws no caret, which would otherwise count as ink, and deselect()
        // removes the selection made on entering.
        w->edit->setReadOnly(true);
        w->edit->deselect();
        const Rendered focused = render(*w->edit);
        w->edit->setReadOnly(false);

        // Compares the position and size of the ink, not its pixels.
        EXPECT_EQ(unfocused.ink, focused.ink);
    }
}

TEST_P(NumEditPaint, FocusedBoxShowsThePlainText) {
    // Seven integer digits make the difference visible: a focused box that still painted the
    // grouped form would show two more separators.
    w->edit->SetValue(1234567.891L);
    w->edit->setFocus();
    w->edit->setReadOnly(true);
    w->edit->deselect();
    const Rendered r = render(*w->edit);
    const QColor pen = w->edit->palette().color(QPalette::Text);
    EXPECT_EQ(r.image.copy(r.ink), referenceInk(*w->edit, inLocale("1234567,89"), pen));
}

TEST_P(NumEditPaint, DisabledBoxDrawsInGray) {
    w->edit->SetValue(12.5L);
    w->edit->setEnabled(false);
    const Rendered r = render(*w->edit);
    const QColor gray = w->edit->palette().color(QPalette::Disabled, QPalette::Text);
    // If both colours were equal, the check below could not tell a disabled box from an enabled
    // one.
    ASSERT_NE(gray, w->edit->palette().color(QPalette::Active, QPalette::Text));
    const QColor base = w->edit->palette().color(QPalette::Disabled, QPalette::Base);
    // the disabled base may differ from the enabled one: find the ink against it
    const QRect ink = inkBox(r.image, r.contents.adjusted(2, 2, -2, -2), base.rgb());
    ASSERT_FALSE(ink.isEmpty());
    // The sum for white, the highest possible, so the first ink pixel replaces it unless it is
    // white too.
    int darkest = 255 * 3;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = r.image.pixel(x, y);
            darkest = std::min(darkest, qRed(p) + qGreen(p) + qBlue(p));
        }
    // Allows 30 for rendering differences: with a gray of 120, 120, 120 the sum is 360 and the
    // darkest pixel may go down to 330, while black text would reach 0.
    EXPECT_GE(darkest, gray.red() + gray.green() + gray.blue() - 30) << "no black ink";
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditPaint, testing::ValuesIn(bothLocales()), localeName);

}  // namespace
}  // namespace desossa::test

/*
 * Supplies icons as drawing instructions instead of bitmaps. Each icon wraps an engine that
 * remembers which shape it stands for; requests for a pixmap create a transparent one and go
 * through the same paint routine as direct drawing. That routine maps a 24 × 24 grid onto the
 * target, so the shape coordinates below are grid units, not pixels.
 */
#include "engine/ui/ViewerIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace desossa::ui {

namespace {

const QColor kInk(0, 0, 128);  // navy, as the tool bar's captions

// Draws on a 24 × 24 grid scaled to the rectangle asked for.
class ShapeIconEngine : public QIconEngine {
public:
    explicit ShapeIconEngine(ViewerIcon icon) : icon_(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The grid fills the largest centred square: in a 48 × 32 rectangle the side is 32, the
        // shift is 8 to the right and one unit is 32 / 24 pixels.
        const double side = std::min(rect.width(), rect.height());
        painter->translate(rect.left() + (rect.width() - side) / 2.0,
                           rect.top() + (rect.height() - side) / 2.0);
        painter->scale(side / 24.0, side / 24.0);
        // Only the ink turns grey when disabled; the pale lens and the white pages keep their
        // fill.
        const QColor ink = mode == QIcon::Disabled ? QColor(150, 150, 150) : kInk;
        draw(*painter, ink);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // A 24 × 24 icon at scale 1.5 gets 36 × 36 device pixels. Once the ratio is set the
        // painter works in logical units, so paint receives the unscaled size; scaling it too
        // would enlarge the shape twice.
        QPixmap pixmap(size * scale);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ShapeIconEngine(icon_); }

private:
    // `x` is the left edge whichever way the triangle points. It is 7 units wide and runs from 5
    // to 19, centred on the grid's middle line at 12.
    void triangle(QPainter& p, const QColor& ink, bool left, double x) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 7, 5);
            path.lineTo(x, 12);
            path.lineTo(x + 7, 19);
        } else {
            path.moveTo(x, 5);
            path.lineTo(x + 7, 12);
            path.lineTo(x, 19);
        }
        path.closeSubpath();
        p.fillPath(path, ink);
    }

    void draw(QPainter& p, const QColor& ink) {
        QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (icon_) {
            case ViewerIcon::Find:
                p.setPen(pen);
                p.setBrush(QColor(220, 235, 255));
                p.drawEllipse(QRectF(3, 3, 12, 12));
                // The painter holds its own copy of the pen, so the wider stroke for the handle
                // takes effect only with the second setPen.
                pen.setWidthF(3.5);
                p.setPen(pen);
                p.drawLine(QPointF(14, 14), QPointF(21, 21));
                break;
            case ViewerIcon::Thumbnails:
                p.setPen(QPen(ink, 1.4));
                p.setBrush(Qt::white);
                for (int row = 0; row < 2; ++row) {
                    for (int column = 0; column < 2; ++column)
                        p.drawRect(QRectF(3 + column * 10, 2 + row * 11, 8, 9));
                }
                break;
            case ViewerIcon::Up:
                p.setPen(pen);
                p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(12, 8), QPointF(19, 15)}));
                break;
            case ViewerIcon::Down:
                p.setPen(pen);
                p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(12, 16), QPointF(19, 9)}));
                break;
            case ViewerIcon::Close:
                p.setPen(pen);
                p.drawLine(QPointF(6, 6), QPointF(18, 18));
                p.drawLine(QPointF(18, 6), QPointF(6, 18));
                break;
            case ViewerIcon::First:
                // The bar spans 4 to 6.5 and the triangles 8 to 15 and 14 to 21, overlapping by
                // one unit. Last uses the same figures mirrored about x = 12.
                p.fillRect(QRectF(4, 5, 2.5, 14), ink);
                triangle(p, ink, true, 8);
                triangle(p, ink, true, 14);
                break;
            case ViewerIcon::Previous:
                triangle(p, ink, true, 8);
                break;
            case ViewerIcon::Next:
                triangle(p, ink, false, 9);
                break;
            case ViewerIcon::Last:
                triangle(p, ink, false, 3);
                triangle(p, ink, false, 9);
                p.fillRect(QRectF(17.5, 5, 2.5, 14), ink);
                break;
        }
    }

    ViewerIcon icon_;
};

}  // namespace

QIcon viewerIcon(ViewerIcon icon) {
    // QIcon takes ownership of the engine.
    return QIcon(new ShapeIconEngine(icon));
}

}  // namespace desossa::ui

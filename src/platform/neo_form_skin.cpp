/*
 * Draws the skin's pictures in code and caches them. picture looks each Part up in a static cache
 * and draws it with draw on first use, so later requests reuse that pixmap. draw sends caption
 * pieces to captionStrip, frame pieces to solid, caption buttons to button and the icon to
 * programIcon. The form stretches the top, side and bottom pieces, so these are drawn small.
 */
#include "platform/neo_form_skin.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace platform::skin {

namespace {

const QColor kCaptionTop(0x2c, 0x5a, 0x92);
const QColor kCaptionBottom(0x14, 0x33, 0x5c);
const QColor kFrame(0x1c, 0x41, 0x70);
const QColor kGlyph(0xe8, 0xf2, 0xff);

// The gradient rectangle is 43 high in a 35-high strip, so its bottom corners fall outside and
// only the top ones round. A side meant to stay square is pushed 8 pixels past that edge, beyond
// the 6-pixel radius, clipping its rounding away.
QPixmap captionStrip(int width, bool roundLeft, bool roundRight) {
    QPixmap pm(width, 35);
    // The window is opaque: the rounded corners show the frame colour.
    pm.fill(kFrame);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 35);
    g.setColorAt(0, kCaptionTop);
    g.setColorAt(1, kCaptionBottom);
    QPainterPath path;
    path.addRoundedRect(
        QRectF(roundLeft ? 0 : -8, 0, width + (roundLeft ? 0 : 8) + (roundRight ? 0 : 8), 43), 6,
        6);
    p.fillPath(path, g);
    // A thin light line under the top edge gives the bar some depth.
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(QPointF(roundLeft ? 5 : 0, 1.5), QPointF(width - (roundRight ? 5 : 0), 1.5));
    return pm;
}

QPixmap solid(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(kFrame);
    return pm;
}

// A 16-pixel rounded square, filled differently for close, with the glyph drawn over it; a part
// without a glyph keeps just the square.
QPixmap button(Part part) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(part == Part::Close ? QColor(0xc8, 0x3c, 0x3c) : QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(QPen(kGlyph, 1.6, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    switch (part) {
    case Part::Minimise:
        p.drawLine(QPointF(4.5, 11), QPointF(11.5, 11));
        break;
    case Part::Maximise:
        p.drawRect(QRectF(4, 4, 8, 8));
        break;
    case Part::Restore:
        p.drawRect(QRectF(3.5, 6, 6.5, 6));
        p.drawPolyline(QList<QPointF>{{6, 6}, {6, 3.5}, {12.5, 3.5}, {12.5, 9.5}, {10, 9.5}});
        break;
    case Part::Close:
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        break;
    default:
        break;
    }
    return pm;
}

} // namespace

// Drawn on a 20-unit grid scaled to size, so the picture keeps its proportions at any size; the
// transparent fill leaves only the circle and boat visible.
QImage programIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 20.0, size / 20.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3f, 0xc1, 0xd9));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // A boat's hull and sail.
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{4, 12}, {16, 12}, {13.5, 15.5}, {6.5, 15.5}}));
    p.drawPolygon(QPolygonF({{10, 3.5}, {10, 11}, {15, 11}}));
    p.end();
    return image;
}

namespace {

QPixmap draw(Part part) {
    switch (part) {
    case Part::LeftTop:
        return captionStrip(135, true, false);
    case Part::Top:
        return captionStrip(32, false, false);
    case Part::RightTop:
        return captionStrip(135, false, true);
    case Part::Side:
        return solid(10, 32);
    case Part::Bottom:
        return solid(32, 10);
    case Part::BottomCorner:
        return solid(10, 10);
    case Part::Icon:
        return QPixmap::fromImage(programIcon(20));
    case Part::Minimise:
    case Part::Maximise:
    case Part::Restore:
    case Part::Close:
        return button(part);
    }
    return {};
}

} // namespace

// The cache is keyed by the part's integer value and never cleared; as a function-local static, it
// is shared by every form.
QPixmap picture(Part part) {
    static QHash<int, QPixmap> cache;
    auto it = cache.find(int(part));
    if (it == cache.end())
        it = cache.insert(int(part), draw(part));
    return *it;
}

} // namespace platform::skin

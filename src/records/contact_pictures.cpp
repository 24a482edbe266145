/*
 * Paints a man's or a woman's placeholder head on a 96-pixel square with QPainter and encodes it
 * as JPEG at quality 90. The two differ only in colours, the woman's long hair behind the head,
 * and where the fringe ends.
 */
#include "records/contact_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace records {

namespace {

// This is the width and height in pixels, and every shape coordinate below assumes it.
constexpr int kSide = 96;

struct Palette {
    QColor background;
    QColor clothes;
    QColor hair;
};

QImage drawPortrait(Portrait which) {
    const bool woman = which == Portrait::Woman;
    const Palette colours = woman ? Palette{{250, 228, 236}, {196, 78, 120}, {70, 45, 35}}
                                  : Palette{{221, 233, 246}, {52, 92, 150}, {40, 40, 45}};
    const QColor skin(244, 208, 176);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(colours.background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Long hair falls behind the head to the shoulders.
    if (woman) {
        p.setBrush(colours.hair);
        p.drawRoundedRect(QRectF(24, 18, 48, 58), 22, 22);
    }
    p.setBrush(colours.clothes);
    // Shapes are painted back to front. The shoulder ellipse spans y 70 to 130, past the 96-pixel
    // edge, so only its top shows, and the face ellipse (y 20 to 64) covers the neck's top at y
    // 56.
    p.drawEllipse(QRectF(10, 70, 76, 60));
    p.setBrush(skin);
    p.drawRect(QRectF(41, 56, 14, 16));
    p.drawEllipse(QRectF(29, 20, 38, 44));

    // Hair over the forehead: a short cut, or a parting.
    p.setBrush(colours.hair);
    QPainterPath fringe;
    fringe.moveTo(28, 40);
    fringe.cubicTo(26, 12, 70, 12, 68, 40);
    fringe.cubicTo(60, 28, 40, 30, woman ? 30 : 28, 40);
    p.drawPath(fringe);

    p.setBrush(QColor(60, 45, 40));
    p.drawEllipse(QRectF(38, 42, 4, 4));
    p.drawEllipse(QRectF(54, 42, 4, 4));
    p.setPen(QPen(QColor(170, 90, 80), 1.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 200° and sweeps 140°
    // counter-clockwise through the bottom, which gives a smile.
    p.drawArc(QRectF(42, 48, 12, 7), 200 * 16, 140 * 16);
    return image;
}

} // namespace

QByteArray builtInPortrait(Portrait which) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    drawPortrait(which).save(&buffer, "JPEG", 90);
    return data;
}

} // namespace records

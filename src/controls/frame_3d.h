#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace controls {

// A frame of `width` pixels inside `rect`: one colour along the top and
// left edges, the other along the bottom and right.
void frame3D(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight,
             int width);

} // namespace controls

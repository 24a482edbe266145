/*
 * Draws a raised or sunken border as nested one-pixel rings, each a pixel inside the last,
 * stopping once the rectangle turns invalid.
 */
#include "controls/frame_3d.h"

#include <QPainter>

namespace controls {

void frame3D(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight,
             int width) {
    for (int i = 0; i < width && rect.isValid(); ++i) {
        painter.setPen(topLeft);
        // The left and top edges stop a pixel short, so the bottom and right colour owns the
        // bottom-left and top-right corners. For example, a 10x10 rect with width 2 gives rings at
        // 0..9 and 1..8.
        painter.drawLine(rect.left(), rect.bottom() - 1, rect.left(), rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
        painter.setPen(bottomRight);
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace controls

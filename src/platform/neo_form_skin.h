#pragma once

#include <QImage>
#include <QPixmap>

namespace platform::skin {

// The pictures of the window skin, drawn once in code.
enum class Part {
    LeftTop,
    Top,
    RightTop,
    Side,
    Bottom,
    BottomCorner,
    Icon,
    Minimise,
    Maximise,
    Restore,
    Close
};

QPixmap picture(Part part);

// The program's icon, the caption icon drawn at size × size pixels.
QImage programIcon(int size);

} // namespace platform::skin

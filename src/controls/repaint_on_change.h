#pragma once

#include <QWidget>

namespace controls {

// Stores a changed value of a property that shows, and repaints the widget.
template <class T> void setAndRepaint(QWidget& widget, T& member, const T& value) {
    if (member != value) {
        member = value;
        widget.update();
    }
}

} // namespace controls

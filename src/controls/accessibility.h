#pragma once

#include <QAccessible>

class QWidget;

namespace controls {

// Teaches the accessibility bus the controls that draw their own faces (the
// section bar's tabs, the sound buttons, the month grids' cells), so that a
// screen reader finds them by name. Runs once however often it is called;
// those controls' constructors call it.
void installAccessibility();

// Tells the bus that part `child` of `widget` (-1: the widget itself) changed.
void notifyAccessible(QWidget* widget, int child, QAccessible::Event type);
void notifyAccessibleState(QWidget* widget, int child, const QAccessible::State& changed);

} // namespace controls

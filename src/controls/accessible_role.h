#pragma once

#include <QAccessible>

struct QMetaObject;

namespace controls {

// Screen readers learn what a control that paints itself is (a button, a
// chart) from its role; plain widgets would otherwise report a bare client
// area. Registering a class once is enough for all its instances.
void registerAccessibleRole(const QMetaObject& widgetClass, QAccessible::Role role);

} // namespace controls

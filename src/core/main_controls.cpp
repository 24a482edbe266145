/*
 * Brings a panel to the front only when its parent is a stack.
 */
#include "core/main_controls.h"

#include <QStackedWidget>

namespace core {

void BringToFront(QWidget* panel) {
    if (auto* stack = qobject_cast<QStackedWidget*>(panel->parentWidget()))
        stack->setCurrentWidget(panel);
}

} // namespace core

#pragma once

#include <QPoint>

class QAbstractScrollArea;
class QAction;
class QMenu;

// Right-clicks `view` at `pos` of its viewport, which opens `menu` there,
// then clicks `item` in it. Fails the test when the menu does not open or
// does not offer the item enabled.
void chooseFromContextMenu(QAbstractScrollArea* view, const QPoint& pos, QMenu* menu,
                           QAction* item);

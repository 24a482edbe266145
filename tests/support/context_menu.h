#pragma once

class QAbstractScrollArea;
class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

// A right click at `pos` of `widget` with the context-menu request the
// windowing system sends after the press (test input reaches the widget
// directly and so brings none).
void rightClick(QWidget* widget, const QPoint& pos);
// Right-clicks `node` of `tree`, as a user opens the context menu there.
void rightClickNode(platform::widgets::DCTree* tree, platform::widgets::TreeNode* node);
// The context-menu request of the keyboard's menu key, at `pos` of `widget`.
void menuKey(QWidget* widget, const QPoint& pos);
// Clicks `item` of the open `menu`; false when the menu does not show the
// item. An item with a submenu opens it: its items are clicked in turn.
bool clickMenuItem(QMenu* menu, QAction* item);
// Right-clicks `view` at `pos` of its viewport, which opens `menu` there,
// then clicks `item` in it. Fails the test when the menu does not open or
// does not offer the item enabled.
void chooseFromContextMenu(QAbstractScrollArea* view, const QPoint& pos, QMenu* menu,
                           QAction* item);

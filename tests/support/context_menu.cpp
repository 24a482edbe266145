/*
 * Stands in for the windowing system around context menus: a right click here sends the press, the
 * context-menu request and the release itself, since test input reaches the widget directly and
 * brings no request. The request goes to the viewport of a tree or scroll area, the widget that
 * draws the items. Menu items are clicked at the centre of their geometry, and a submenu is waited
 * for before its own items can be clicked.
 */
#include "support/context_menu.h"

#include "platform/widgets/dc_tree.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

void rightClick(QWidget* widget, const QPoint& pos) {
    QTest::mousePress(widget, Qt::RightButton, {}, pos);
    // The press comes first, so the widget can select the item under the pointer before its menu
    // is requested.
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
    QTest::mouseRelease(widget, Qt::RightButton, {}, pos);
}

void menuKey(QWidget* widget, const QPoint& pos) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
}

void rightClickNode(platform::widgets::DCTree* tree, platform::widgets::TreeNode* node) {
    // The node's rectangle is only meaningful once the node is expanded into view; its centre is
    // in viewport coordinates.
    tree->makeVisible(node);
    rightClick(tree->viewport(), tree->visualItemRect(node).center());
}

bool clickMenuItem(QMenu* menu, QAction* item) {
    if (!menu->isVisible() || !menu->actions().contains(item) || !item->isVisible())
        return false;
    // A clicked submenu item is waited on for up to 2000 ms; false if the submenu has not shown by
    // then.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // A submenu opens a moment after its item is clicked.
    if (QMenu* submenu = item->menu())
        return QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 2000);
    return true;
}

void chooseFromContextMenu(QAbstractScrollArea* view, const QPoint& pos, QMenu* menu,
                           QAction* item) {
    ASSERT_TRUE(view->isVisible());
    rightClick(view->viewport(), pos);
    ASSERT_TRUE(menu->isVisible()) << "no context menu";
    if (!item->isVisible() || !item->isEnabled()) {
        // The menu is closed before failing, so no open popup is left for the next test.
        menu->close();
        FAIL() << "the menu does not offer " << item->text().toStdString();
    }
    ASSERT_TRUE(clickMenuItem(menu, item));
}

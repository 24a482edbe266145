#include "support/context_menu.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

void chooseFromContextMenu(QAbstractScrollArea* view, const QPoint& pos, QMenu* menu,
                           QAction* item) {
    ASSERT_TRUE(view->isVisible());
    QWidget* area = view->viewport();
    QTest::mouseClick(area, Qt::RightButton, {}, pos);
    // What the window system sends after a right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, area->mapToGlobal(pos));
    QApplication::sendEvent(area, &event);
    ASSERT_TRUE(menu->isVisible()) << "no context menu";
    const bool offered = item->isVisible() && item->isEnabled();
    if (!offered) {
        menu->close();
        FAIL() << "the menu does not offer " << item->text().toStdString();
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

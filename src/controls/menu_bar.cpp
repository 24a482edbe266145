#include "controls/menu_bar.h"

#include <QMenu>
#include <QPainter>

namespace controls {

TMenuBar::TMenuBar(QWidget* parent) : QMenuBar(parent) {
    // The bar belongs to the window it is placed in, never to a desktop-wide
    // menu strip.
    setNativeMenuBar(false);
}

void TMenuBar::removeItems() {
    const QList<QAction*> items = actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        removeAction(*it);
}

void TMenuBar::SetMenu(QMenu* menu) {
    if (menu == m_menu)
        return;
    removeItems();
    disconnect(m_menuGone);
    m_menu = menu;
    if (!menu)
        return;
    m_menuGone = connect(menu, &QObject::destroyed, this, [this] { removeItems(); });
    addActions(menu->actions());
}

// A flat bar without edge borders: some styles rule a line under the items.
void TMenuBar::paintEvent(QPaintEvent* event) {
    QMenuBar::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(0, height() - 1, width(), 1, palette().window());
}

} // namespace controls

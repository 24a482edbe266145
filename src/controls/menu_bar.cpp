#include "controls/menu_bar.h"

#include <QMenu>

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

} // namespace controls

#pragma once

#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

class QMenu;

namespace controls {

// Shows a main menu inside a frameless window: one caption per top-level item
// of the bound menu, each dropping that item's submenu, with the mouse free
// to slide from one open submenu to the next. The bound menu's shortcuts work
// anywhere in the bar's window, before the window's own keys.
class TMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit TMenuBar(QWidget* parent = nullptr);

    // The main menu: its top-level actions, usually each with a submenu.
    QMenu* Menu() const { return m_menu; }
    void SetMenu(QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void removeItems();

    QPointer<QMenu> m_menu;
    QMetaObject::Connection m_menuGone;
};

} // namespace controls

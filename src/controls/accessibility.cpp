/*
 * Hooks the section bar, sound button and month grid controls into Qt accessibility. One factory,
 * installed once, maps a class name to that control's own accessible interface. Two helpers post a
 * change or state event for a part or for the whole widget, and both return at once when no
 * assistive client is listening.
 */
#include "controls/accessibility.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/kvx_dyna_buton_accessible.h"
#include "controls/month_grid.h"
#include "controls/month_grid_accessible.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_bar_accessible.h"

#include <QWidget>

namespace controls {

namespace {

// Asked once per class of the object's ancestry, most derived first.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // Names are matched exactly, so a subclass such as TCnCalendar gets MonthGridAccessible from
    // this factory when its MonthGrid ancestor is asked.
    if (className == QLatin1String(TQelTabBar::staticMetaObject.className()))
        return new QelTabBarAccessible(static_cast<TQelTabBar*>(object));
    if (className == QLatin1String(TKvxDynaButon::staticMetaObject.className()))
        return new KvxDynaButonAccessible(static_cast<TKvxDynaButon*>(object));
    if (className == QLatin1String(MonthGrid::staticMetaObject.className()))
        return new MonthGridAccessible(static_cast<MonthGrid*>(object));
    return nullptr;
}

} // namespace

void installAccessibility() {
    // A function-local static is initialised once, so repeated calls from control constructors
    // install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyAccessible(QWidget* widget, int child, QAccessible::Event type) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleState(QWidget* widget, int child, const QAccessible::State& changed) {
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(widget, changed);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace controls

/*
 * Presents the section bar to assistive technology as a page-tab list. Its children are first one
 * tab per section, in the bar's tab order, then the widget's own accessible children, so page
 * indices are shifted by the tab count in both directions. Each tab interface holds its section
 * through a QPointer, so it turns invalid once the section is destroyed or no longer sits in a
 * TQelTabBar. Every state, rect and action is read from the bar at the moment it is asked for.
 */
#include "controls/qel_tab_bar_accessible.h"

#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"

namespace controls {

QelTabBarAccessible::QelTabBarAccessible(TQelTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {
}

TQelTabBar* QelTabBarAccessible::bar() const {
    return static_cast<TQelTabBar*>(widget());
}

int QelTabBarAccessible::tabCount() const {
    return int(bar()->sections().size());
}

int QelTabBarAccessible::childCount() const {
    return tabCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* QelTabBarAccessible::child(int index) const {
    if (index < 0)
        return nullptr;
    // Indices below the tab count are tabs; with 3 tabs, index 4 becomes
    // QAccessibleWidget::child(1).
    if (index < tabCount()) {
        TQelTabSection* section = bar()->sections().at(index);
        // Tab interfaces are kept in m_tabs by section, and the lambda builds the interface for a
        // section.
        return m_tabs.get(section, [section] { return new QelTabAccessible(section); });
    }
    return QAccessibleWidget::child(index - tabCount());
}

int QelTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // A tab whose section has gone answers -1 rather than a stale position.
    if (const auto* tab = dynamic_cast<const QelTabAccessible*>(child))
        return tab->isValid() ? int(bar()->sections().indexOf(tab->section())) : -1;
    const int page = QAccessibleWidget::indexOfChild(child);
    // With 3 tabs, page 0 answers 3; an unknown child stays -1.
    return page < 0 ? -1 : tabCount() + page;
}

// A tab, else the active section: the other sections lie hidden behind it.
QAccessibleInterface* QelTabBarAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates; SectionAt and the section's geometry use bar
    // coordinates.
    const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
    if (TQelTabSection* section = bar()->SectionAt(local))
        return child(int(bar()->sections().indexOf(section)));
    TQelTabSection* active = bar()->ActiveSection();
    if (active && active->geometry().contains(local))
        return QAccessible::queryAccessibleInterface(active);
    return nullptr;
}

QelTabAccessible::QelTabAccessible(TQelTabSection* section) : m_section(section) {
}

bool QelTabAccessible::isValid() const {
    // Null once the section is deleted, or once its parent is no longer a TQelTabBar.
    return m_section && m_section->bar();
}

QAccessibleInterface* QelTabAccessible::parent() const {
    return isValid() ? QAccessible::queryAccessibleInterface(m_section->bar()) : nullptr;
}

QString QelTabAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && isValid())
        return m_section->Caption();
    return {};
}

QRect QelTabAccessible::rect() const {
    if (!isValid())
        return {};
    const TQelTabBar* bar = m_section->bar();
    const QRect tab = bar->TabRect(m_section->TabIndex());
    // TabRect is in bar coordinates, so only its top-left is mapped to the screen and its size is
    // kept.
    return QRect(bar->mapToGlobal(tab.topLeft()), tab.size());
}

QAccessible::State QelTabAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const TQelTabBar* bar = m_section->bar();
    const bool active = m_section == bar->ActiveSection();
    state.selectable = true;
    state.selected = active;
    // Focus belongs to the bar itself, so only the active tab reports focused, and only while the
    // bar has focus.
    state.focusable = bar->focusPolicy() != Qt::NoFocus;
    state.focused = active && bar->hasFocus();
    state.disabled = !bar->isEnabled();
    // A tab with an empty rect counts as invisible even on a visible bar.
    state.invisible = !bar->isVisible() || bar->TabRect(m_section->TabIndex()).isEmpty();
    state.hotTracked = m_section == bar->hotSection();
    return state;
}

void* QelTabAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList QelTabAccessible::actionNames() const {
    // A disabled bar offers no action, which also makes doAction do nothing.
    if (!isValid() || !m_section->bar()->isEnabled())
        return {};
    return {pressAction()};
}

// As a click on the tab: the active section's own tab changes nothing.
void QelTabAccessible::doAction(const QString& actionName) {
    if (!actionNames().contains(actionName))
        return;
    TQelTabBar* bar = m_section->bar();
    // Goes through SelectSection, so an OnChanging handler can still refuse the change.
    if (m_section != bar->ActiveSection())
        bar->SelectSection(m_section);
}

} // namespace controls

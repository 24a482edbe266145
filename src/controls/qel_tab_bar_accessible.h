#pragma once

#include "controls/accessible_parts.h"
#include "controls/qel_tab_section.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace controls {

class TQelTabBar;

// The section bar as a list of page tabs: one child per tab, in tab order,
// then the sections' pages.
class QelTabBarAccessible : public QAccessibleWidget {
public:
    explicit QelTabBarAccessible(TQelTabBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    TQelTabBar* bar() const;
    int tabCount() const;

    mutable AccessibleParts<const TQelTabSection*> m_tabs;
};

// One tab of the bar, named by its section's caption.
class QelTabAccessible : public AccessiblePart {
public:
    explicit QelTabAccessible(TQelTabSection* section);

    TQelTabSection* section() const { return m_section; }

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QPointer<TQelTabSection> m_section;
};

} // namespace controls

#pragma once

#include "controls/accessible_parts.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace records {

class PlanGanttChart;

// Teaches the accessibility bus the plan chart; runs once however often it
// is called.
void installGanttAccessibility();

// The plan chart as a chart whose children are its bars, in row order.
class PlanGanttAccessible : public QAccessibleWidget {
public:
    explicit PlanGanttAccessible(PlanGanttChart* chart);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    PlanGanttChart* chart() const;

    mutable controls::AccessibleParts<int> m_bars;
};

// One bar: named by its plan's project, described by its dates; its action
// does what pressing the bar does.
class GanttBarAccessible : public controls::AccessiblePart {
public:
    GanttBarAccessible(PlanGanttChart* chart, int index);

    int index() const { return m_index; }

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QPointer<PlanGanttChart> m_chart;
    int m_index;
};

} // namespace records

/*
 * Exposes the Gantt chart to Qt accessibility. A factory maps each PlanGanttChart to a chart
 * interface whose children are its bars, one per entry of bars(). Each bar interface gives its
 * label as the name, its dates as the description, its screen rectangle and its state, plus a
 * press action that calls pressBar. A bar interface holds only the chart and an index, so it
 * reports itself invalid once the chart has fewer bars.
 */
#include "records/plan_gantt_accessible.h"

#include "platform/locale.h"
#include "records/plan_gantt_chart.h"

namespace records {

namespace {

// Only the exact class name matches. Any other object gets nullptr from this factory.
QAccessibleInterface* ganttFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PlanGanttChart::staticMetaObject.className()))
        return new PlanGanttAccessible(static_cast<PlanGanttChart*>(object));
    return nullptr;
}

} // namespace

void installGanttAccessibility() {
    // The static initialiser runs once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(ganttFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PlanGanttAccessible::PlanGanttAccessible(PlanGanttChart* chart)
    : QAccessibleWidget(chart, QAccessible::Chart) {
}

PlanGanttChart* PlanGanttAccessible::chart() const {
    return static_cast<PlanGanttChart*>(widget());
}

int PlanGanttAccessible::childCount() const {
    return int(chart()->bars().size());
}

QAccessibleInterface* PlanGanttAccessible::child(int index) const {
    // Indexes out of range, including -1 from barAt in childAt, give nullptr.
    if (index < 0 || index >= childCount())
        return nullptr;
    PlanGanttChart* owner = chart();
    // The creator copies the chart pointer and the index by value, so the bar interface does not
    // refer back to this one.
    return m_bars.get(index, [=] { return new GanttBarAccessible(owner, index); });
}

int PlanGanttAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* bar = dynamic_cast<const GanttBarAccessible*>(child);
    // A bar of another chart, or one left beyond the current bars, gives -1.
    return bar && bar->isValid() && bar->parent() == this ? bar->index() : -1;
}

QAccessibleInterface* PlanGanttAccessible::childAt(int x, int y) const {
    // x and y are screen coordinates, so they are mapped into the chart before the hit test.
    return child(chart()->barAt(chart()->mapFromGlobal(QPoint(x, y))));
}

GanttBarAccessible::GanttBarAccessible(PlanGanttChart* chart, int index)
    : m_chart(chart), m_index(index) {
}

bool GanttBarAccessible::isValid() const {
    // A null chart, or an index past the current bar count, marks the interface invalid.
    return m_chart && m_index < m_chart->bars().size();
}

QAccessibleInterface* GanttBarAccessible::parent() const {
    return m_chart ? QAccessible::queryAccessibleInterface(m_chart) : nullptr;
}

QString GanttBarAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    const GanttBar& bar = m_chart->bars().at(m_index);
    if (t == QAccessible::Name)
        return bar.label;
    if (t == QAccessible::Description)
        return QStringLiteral("开始日期 %1，结束日期 %2")
            .arg(platform::shortDate(bar.begin), platform::shortDate(bar.end));
    return {};
}

QRect GanttBarAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect bar = m_chart->barRect(m_index);
    // The bar rectangle is chart-local. Only its corner is mapped to screen coordinates; its size
    // is kept.
    return QRect(m_chart->mapToGlobal(bar.topLeft()), bar.size());
}

QAccessible::State GanttBarAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_chart->isVisible();
    state.disabled = !m_chart->isEnabled();
    state.selectable = true;
    return state;
}

// The action interface is the only extra interface offered.
void* GanttBarAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList GanttBarAccessible::actionNames() const {
    // A disabled chart offers no action, so doAction below does nothing at that time.
    if (!isValid() || !m_chart->isEnabled())
        return {};
    return {pressAction()};
}

void GanttBarAccessible::doAction(const QString& actionName) {
    if (actionNames().contains(actionName))
        m_chart->pressBar(m_index);
}

} // namespace records

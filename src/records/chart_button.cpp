/*
 * Wires the filter bar's chart button to a handler that turns chart mode on and opens the chart
 * that matches the current node's kind, which is read from the node's image index.
 */
#include "records/chart_button.h"

#include "controls/kvx_dyna_buton.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "records/pie_statistics.h"
#include "records/plan_gantt.h"

namespace records {

using namespace core;

ChartButton::ChartButton(Workspace& workspace, QWidget& window, const FilterBarControls& bar,
                         PlanGantt& gantt, PieStatistics& pies)
    : m_workspace(workspace), m_gantt(gantt), m_pies(pies) {
    // Failures inside the handler are reported over the window instead of leaving the slot.
    QObject::connect(bar.BtnGanttPie, &controls::TKvxDynaButon::clicked, &window,
                     [this, &window] { reportErrors(&window, [this] { BtnGanttPieClick(); }); });
}

void ChartButton::BtnGanttPieClick() {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (!node)
        return;
    // Chart mode is set for any current node, even one whose kind opens no chart.
    m_workspace.ChartMode = true;
    const int kind = node->imageIndex();
    if (isKindOf(kind, {nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
                        nkProjectRoot, nkPlan}))
        m_gantt.ShowPlanGantt();
    else if (kind == nkDepartment)
        m_pies.ShowPersonPie();
}

} // namespace records

#pragma once

class QWidget;

namespace core {
class Workspace;
struct FilterBarControls;
} // namespace core

namespace records {

class PieStatistics;
class PlanGantt;

// The filter bar's chart button: chart mode on, then the plans' Gantt chart
// on the plan lists and plan nodes, the person pie on a department.
class ChartButton {
public:
    ChartButton(core::Workspace& workspace, QWidget& window, const core::FilterBarControls& bar,
                PlanGantt& gantt, PieStatistics& pies);

    void BtnGanttPieClick();

private:
    core::Workspace& m_workspace;
    PlanGantt& m_gantt;
    PieStatistics& m_pies;
};

} // namespace records

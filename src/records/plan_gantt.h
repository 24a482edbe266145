#pragma once

#include <QMetaObject>

class QWidget;

namespace core {
class Workspace;
struct RecordGridControls;
} // namespace core

namespace records {

class PlanEditor;
class PlanGanttChart;

// The plans of the current view as a Gantt chart: loaded from the record
// query when the chart button is pressed, followed by the chart while chart
// mode lasts (a stored plan shows its new bar, bar i stays row i + 1), let
// go at the next view change. A pressed bar makes its plan the current row;
// Shift over the chart copies the current plan's bar into the plan editor.
class PlanGantt {
public:
    PlanGantt(core::Workspace& workspace, QWidget& window, const core::RecordGridControls& grids,
              PlanGanttChart& chart, PlanEditor& editor);
    ~PlanGantt();

    void ShowPlanGantt();
    void Series1Click(int valueIndex);
    void DBChartMouseMove();

private:
    void loadBars();
    void loadBar(int row);
    void follow();
    void letGo();

    core::Workspace& m_workspace;
    const core::RecordGridControls& m_grids;
    PlanGanttChart& m_chart;
    PlanEditor& m_editor;
    QMetaObject::Connection m_rowsReset;
    QMetaObject::Connection m_rowChanged;
};

} // namespace records

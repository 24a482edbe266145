/*
 * Shows the record query's plans as bars in the Gantt chart and keeps the chart in step with the
 * query while chart mode lasts. ShowPlanGantt drops any earlier link, may reload the query with a
 * manager's whole subtree, builds every bar with loadBars and links to the query with follow.
 * After that, a reset of the rows reloads all bars, and a change to a single row reloads one bar.
 * letGo cuts the links, both on the first change outside chart mode and in the destructor. Bar i
 * is row i of the query, counted from 0.
 */
#include "records/plan_gantt.h"

#include "controls/combo_calendar.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/db/field_format.h"
#include "records/plan_editor.h"
#include "records/plan_gantt_chart.h"
#include "records/plan_subtree.h"

namespace records {

using core::isKindOf;

namespace {

// The %1 slot takes the whole Where condition from CollectSubPlanIds. Ordering by project sets the
// order of rows and therefore of bars.
const QString kSelectPlanTree = QStringLiteral("Select * From qs_plan Where %1 Order By project");

struct BarColumns {
    int label;
    int begin;
    int end;
};

// Both dates are parsed from the raw column values through parseStoredDate.
GanttBar barOfRow(const platform::db::Query& rows, int row, const BarColumns& c) {
    return {rows.value(row, c.label).toString(),
            platform::db::parseStoredDate(rows.value(row, c.begin)),
            platform::db::parseStoredDate(rows.value(row, c.end))};
}

std::optional<BarColumns> barColumns(const platform::db::Query& rows) {
    // A closed query or any missing column yields no columns, and loadBars then gives the chart an
    // empty list.
    if (!rows.isActive())
        return std::nullopt;
    const BarColumns c{rows.fieldIndex(u"Project"), rows.fieldIndex(u"DateBegin"),
                       rows.fieldIndex(u"DateEnd")};
    if (c.label < 0 || c.begin < 0 || c.end < 0)
        return std::nullopt;
    return c;
}

} // namespace

PlanGantt::PlanGantt(core::Workspace& workspace, QWidget& window,
                     const core::RecordGridControls& grids, PlanGanttChart& chart,
                     PlanEditor& editor)
    : m_workspace(workspace), m_grids(grids), m_chart(chart), m_editor(editor) {
    // Errors from a pressed bar are reported against the window instead of leaving the signal
    // handler.
    QObject::connect(&chart, &PlanGanttChart::barPressed, &window, [this, &window](int index) {
        core::reportErrors(&window, [&] { Series1Click(index); });
    });
    QObject::connect(&chart, &PlanGanttChart::shiftMoved, &window, [this] { DBChartMouseMove(); });
}

PlanGantt::~PlanGantt() {
    // The connections capture this, so they are cut before the object is destroyed.
    letGo();
}

void PlanGantt::ShowPlanGantt() {
    // Cutting the old links first keeps a second press from connecting the handlers twice.
    letGo();
    platform::db::Query& rows = m_workspace.rsCorvel;
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    // A manager sees the whole subtree, not only the direct sub-plans the view lists.
    if (node && m_workspace.LoginState.CurrentRole == QLatin1String("A") &&
        isKindOf(node->imageIndex(), {core::nkProjectRoot, core::nkPlan})) {
        rows.close();
        rows.setSql(kSelectPlanTree.arg(CollectSubPlanIds(node->dataText())));
        rows.setDateParameter({});
        rows.open();
    }
    // No plans, no chart: the panel in front stays there, and nothing is said.
    if (rows.isEmpty())
        return;
    loadBars();
    follow();
    core::BringToFront(m_grids.PanelGantt);
}

void PlanGantt::loadBars() {
    const platform::db::Query& rows = m_workspace.rsCorvel;
    QVector<GanttBar> bars;
    if (const std::optional<BarColumns> columns = barColumns(rows)) {
        bars.reserve(rows.recordCount());
        for (int row = 0; row < rows.recordCount(); ++row)
            bars.append(barOfRow(rows, row, *columns));
    }
    m_chart.setBars(std::move(bars));
}

void PlanGantt::loadBar(int row) {
    const platform::db::Query& rows = m_workspace.rsCorvel;
    const std::optional<BarColumns> columns = barColumns(rows);
    // A row the chart does not have yet, e.g. row 5 when it shows 5 bars, rebuilds the whole list
    // instead.
    if (columns && row >= 0 && row < m_chart.bars().size() && row < rows.recordCount())
        m_chart.setBar(row, barOfRow(rows, row, *columns));
    else
        loadBars();
}

// Chart mode ends with the next view change, which runs before that view's
// rows arrive: from then on the chart keeps what it shows.
void PlanGantt::follow() {
    platform::db::Query* rows = &m_workspace.rsCorvel;
    // Each handler checks ChartMode when the signal arrives. The first signal after chart mode
    // ends disconnects both handlers.
    m_rowsReset = QObject::connect(rows, &platform::db::Query::rowsReset, [this] {
        if (m_workspace.ChartMode)
            loadBars();
        else
            letGo();
    });
    m_rowChanged = QObject::connect(rows, &platform::db::Query::rowChanged, [this](int row) {
        if (m_workspace.ChartMode)
            loadBar(row);
        else
            letGo();
    });
}

void PlanGantt::letGo() {
    QObject::disconnect(m_rowsReset);
    QObject::disconnect(m_rowChanged);
}

void PlanGantt::Series1Click(int valueIndex) {
    platform::db::Query& rows = m_workspace.rsCorvel;
    // valueIndex counts from 0, and an index outside the rows is ignored.
    if (valueIndex >= 0 && valueIndex < rows.recordCount())
        rows.moveTo(valueIndex);
}

void PlanGantt::DBChartMouseMove() {
    const platform::db::Query& rows = m_workspace.rsCorvel;
    // barOf counts rows from 1, so the current recNo is passed. An inactive query passes 0, which
    // comes before the first row.
    const std::optional<PlanBars::Dates> bar = m_chart.barOf(rows.isActive() ? rows.recNo() : 0);
    if (!bar)
        return;
    m_editor.ComboCalendarBegin->setCalendarDate(bar->begin);
    m_editor.ComboCalendarEnd->setCalendarDate(bar->end);
}

} // namespace records

/*
 * Builds the record subsystem of one main window and forwards each of the window's hook calls to
 * the part that handles it. The constructor wires the parts in the order their arguments need: the
 * Gantt chart is placed in its panel first, the plan editor takes the chart, PlanGantt takes both,
 * and ChartButton takes PlanGantt and the pie statistics. The editing panel gets the eight editors
 * before the filter bar gets the editing panel. Each hook method is a one-line forward.
 */
#include "records/record_behaviours.h"

#include "core/main_controls.h"
#include "records/bank_editor.h"
#include "records/chart_button.h"
#include "records/editing_panel.h"
#include "records/file_review_editor.h"
#include "records/filter_bar.h"
#include "records/friend_editor.h"
#include "records/material_editor.h"
#include "records/material_requests.h"
#include "records/money_editor.h"
#include "records/pie_statistics.h"
#include "records/plan_assignment.h"
#include "records/plan_completion.h"
#include "records/plan_editor.h"
#include "records/plan_gantt.h"
#include "records/plan_gantt_chart.h"
#include "records/row_clipboard.h"
#include "records/row_deletion.h"
#include "records/support_editor.h"
#include "records/work_editor.h"

namespace records {

// Members are built in declaration order, not list order. The two sheet members, declared last,
// are still built before the body runs, while every unique_ptr is still null, so they receive only
// window parts. m_ganttChart holds nothing until the body sets it.
RecordBehaviours::RecordBehaviours(const core::MainWindowParts& parts)
    : m_summaries(parts.workspace, parts.viewDispatch, parts.controls, parts.controls),
      m_gridDrawing(parts.workspace, parts.window, parts.controls),
      m_supportTotals(parts.workspace),
      m_sheetExport(parts.window, parts.workspace, parts.controls, parts.controls, parts.controls,
                    parts.commandStates),
      m_sheetImport(parts.window, parts.workspace, parts.controls, parts.controls, parts.controls,
                    parts.commandStates, parts.treeLoading, parts.viewDispatch) {
    core::MainControls& c = parts.controls;
    // The chart must exist before the plan editor and PlanGantt, which are both given it. The
    // chart's panel owns it, so a raw pointer is kept.
    m_ganttChart = PlanGanttChart::placeIn(c.PanelGantt);
    m_planEditor =
        std::make_unique<PlanEditor>(parts.workspace, parts.window, c.panel(core::EditPanel::Plan),
                                     parts.statusLine, m_ganttChart);
    m_planGantt =
        std::make_unique<PlanGantt>(parts.workspace, parts.window, c, *m_ganttChart, *m_planEditor);
    m_pieStatistics = std::make_unique<PieStatistics>(parts.workspace, parts.window, c, c, c, c);
    m_chartButton = std::make_unique<ChartButton>(parts.workspace, parts.window, c, *m_planGantt,
                                                  *m_pieStatistics);
    m_planCompletion =
        std::make_unique<PlanCompletion>(parts.workspace, parts.window, c, parts.commandStates);
    using core::EditPanel;
    m_workEditor =
        std::make_unique<WorkEditor>(parts.workspace, parts.window, c.panel(EditPanel::Work));
    m_friendEditor =
        std::make_unique<FriendEditor>(parts.workspace, parts.window, c.panel(EditPanel::Friend));
    m_moneyEditor =
        std::make_unique<MoneyEditor>(parts.workspace, parts.window, c.panel(EditPanel::Money));
    m_bankEditor =
        std::make_unique<BankEditor>(parts.workspace, parts.window, c.panel(EditPanel::Bank));
    m_materialEditor =
        std::make_unique<MaterialEditor>(parts.workspace, parts.window, c.panel(EditPanel::Book));
    m_fileReviewEditor = std::make_unique<FileReviewEditor>(
        parts.workspace, parts.window, c.panel(EditPanel::File), parts.statusLine);
    m_supportEditor =
        std::make_unique<SupportEditor>(parts.workspace, parts.window, c.panel(EditPanel::Support));
    m_planAssignment = std::make_unique<PlanAssignment>(parts.workspace, parts.window, c, c,
                                                        parts.commandStates, parts.statusLine);
    m_materialRequests = std::make_unique<MaterialRequests>(parts.workspace, parts.window, c, c,
                                                            parts.commandStates, m_summaries);
    // The array is indexed by EditPanel value. The {} starts every slot as null, so a panel that
    // gets no editor here stays null.
    EditingPanel::Editors editors{};
    editors[size_t(EditPanel::Plan)] = m_planEditor.get();
    editors[size_t(EditPanel::Work)] = m_workEditor.get();
    editors[size_t(EditPanel::Friend)] = m_friendEditor.get();
    editors[size_t(EditPanel::Money)] = m_moneyEditor.get();
    editors[size_t(EditPanel::Bank)] = m_bankEditor.get();
    editors[size_t(EditPanel::Book)] = m_materialEditor.get();
    editors[size_t(EditPanel::File)] = m_fileReviewEditor.get();
    editors[size_t(EditPanel::Support)] = m_supportEditor.get();
    // Built after every editor, because it receives their pointers.
    m_editingPanel =
        std::make_unique<EditingPanel>(parts.workspace, parts.window, c, parts.statusLine, editors);
    // Needs the editing panel, so it comes after it.
    m_filterBar =
        std::make_unique<FilterBar>(parts.workspace, parts.window, c, c, c, c, c, *m_editingPanel);
    // m_supportTotals was already built in the initializer list, so the reference passed here is
    // to a live object.
    m_rowClipboard = std::make_unique<RowClipboard>(
        parts.workspace, parts.window, c, c, c, parts.commandStates, parts.treeLoading,
        parts.viewDispatch, parts.documentStore, m_supportTotals);
    m_rowDeletion = std::make_unique<RowDeletion>(parts.workspace, parts.window, c, c,
                                                  parts.commandStates, parts.statusLine);
}

// Defined here, where every part's full type is included, because destroying a unique_ptr needs
// the complete type.
RecordBehaviours::~RecordBehaviours() = default;

void RecordBehaviours::rsCorvelAfterScroll() {
    m_editingPanel->rsCorvelAfterScroll();
}

void RecordBehaviours::ComboBoxFieldNameChange(QObject* sender) {
    m_filterBar->ComboBoxFieldNameChange(sender);
}

void RecordBehaviours::LoadMoneyPickLists(TreeNode* node) {
    m_moneyEditor->LoadMoneyPickLists(node);
}

void RecordBehaviours::ShowMoneyPie() {
    m_pieStatistics->ShowMoneyPie();
}

void RecordBehaviours::ShowPersonPie() {
    m_pieStatistics->ShowPersonPie();
}

void RecordBehaviours::FillPieCategories() {
    m_pieStatistics->FillPieCategories();
}

void RecordBehaviours::ShowFinanceSummary() {
    m_summaries.ShowFinanceSummary();
}

void RecordBehaviours::ShowMaterialSummary(TreeNode* node) {
    m_summaries.ShowMaterialSummary(node);
}

void RecordBehaviours::SumSupportTree(const QString& key) {
    m_supportTotals.SumSupportTree(key);
}

void RecordBehaviours::RollUpSupportTotals(TreeNode* node) {
    m_supportTotals.RollUpSupportTotals(node);
}

void RecordBehaviours::PopupMenuPasteRowClick() {
    // The hook carries no sender, so null is passed on.
    m_rowClipboard->PopupMenuPasteRowClick(nullptr);
}

// The caller sees only the core::RecordHooks interface.
std::unique_ptr<core::RecordHooks> CreateRecordHooks(const core::MainWindowParts& parts) {
    return std::make_unique<RecordBehaviours>(parts);
}

} // namespace records

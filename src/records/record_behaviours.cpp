#include "records/record_behaviours.h"

#include "core/main_controls.h"
#include "records/editing_panel.h"
#include "records/material_requests.h"
#include "records/plan_assignment.h"
#include "records/plan_completion.h"
#include "records/plan_editor.h"

namespace records {

RecordBehaviours::RecordBehaviours(const core::MainWindowParts& parts)
    : m_summaries(parts.workspace, parts.viewDispatch, parts.controls, parts.controls),
      m_gridDrawing(parts.workspace, parts.window, parts.controls) {
    core::MainControls& c = parts.controls;
    // No Gantt chart yet: the plan editor saves no dragged bars.
    m_planEditor = std::make_unique<PlanEditor>(
        parts.workspace, parts.window, c.panel(core::EditPanel::Plan), parts.statusLine, nullptr);
    m_planCompletion =
        std::make_unique<PlanCompletion>(parts.workspace, parts.window, c, parts.commandStates);
    m_planAssignment = std::make_unique<PlanAssignment>(parts.workspace, parts.window, c, c,
                                                        parts.commandStates, parts.statusLine);
    m_materialRequests = std::make_unique<MaterialRequests>(parts.workspace, parts.window, c, c,
                                                            parts.commandStates, m_summaries);
    EditingPanel::Editors editors{};
    editors[size_t(core::EditPanel::Plan)] = m_planEditor.get();
    m_editingPanel =
        std::make_unique<EditingPanel>(parts.workspace, parts.window, c, parts.statusLine, editors);
}

RecordBehaviours::~RecordBehaviours() = default;

void RecordBehaviours::rsCorvelAfterScroll() {
    m_editingPanel->rsCorvelAfterScroll();
}

void RecordBehaviours::ComboBoxFieldNameChange(QObject*) {
}

void RecordBehaviours::LoadMoneyPickLists(TreeNode*) {
}

void RecordBehaviours::ShowMoneyPie() {
}

void RecordBehaviours::ShowPersonPie() {
}

void RecordBehaviours::FillPieCategories() {
}

void RecordBehaviours::ShowFinanceSummary() {
    m_summaries.ShowFinanceSummary();
}

void RecordBehaviours::ShowMaterialSummary(TreeNode* node) {
    m_summaries.ShowMaterialSummary(node);
}

void RecordBehaviours::SumSupportTree(const QString&) {
}

void RecordBehaviours::RollUpSupportTotals(TreeNode*) {
}

void RecordBehaviours::PopupMenuPasteRowClick() {
}

std::unique_ptr<core::RecordHooks> CreateRecordHooks(const core::MainWindowParts& parts) {
    return std::make_unique<RecordBehaviours>(parts);
}

} // namespace records

#include "records/record_behaviours.h"

#include "core/main_controls.h"

namespace records {

RecordBehaviours::RecordBehaviours(const core::MainWindowParts& parts)
    : m_summaries(parts.workspace, parts.viewDispatch, parts.controls, parts.controls),
      m_gridDrawing(parts.workspace, parts.window, parts.controls) {
}

void RecordBehaviours::rsCorvelAfterScroll() {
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

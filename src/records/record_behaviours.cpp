#include "records/record_behaviours.h"

#include "core/main_controls.h"

namespace records {

RecordBehaviours::RecordBehaviours(const core::MainWindowParts& parts)
    : m_sheetExport(parts.window, parts.workspace, parts.controls, parts.controls, parts.controls,
                    parts.commandStates),
      m_sheetImport(parts.window, parts.workspace, parts.controls, parts.controls, parts.controls,
                    parts.commandStates, parts.treeLoading, parts.viewDispatch) {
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
}

void RecordBehaviours::ShowMaterialSummary(TreeNode*) {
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

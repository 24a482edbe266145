#include "records/record_behaviours.h"

namespace records {

RecordBehaviours::RecordBehaviours(const core::MainWindowParts&) {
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

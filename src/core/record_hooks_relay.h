#pragma once

#include "core/record_hooks.h"

namespace core {

// Stands for the record subsystem while the window's own behaviours are
// built, since the records are built after them and call them back; passes
// every call on once the records are bound.
class RecordHooksRelay final : public RecordHooks {
public:
    void bind(RecordHooks& target) { m_target = &target; }

    void rsCorvelAfterScroll() override { m_target->rsCorvelAfterScroll(); }
    void ComboBoxFieldNameChange(QObject* sender) override {
        m_target->ComboBoxFieldNameChange(sender);
    }
    void LoadMoneyPickLists(TreeNode* node) override { m_target->LoadMoneyPickLists(node); }
    void ShowMoneyPie() override { m_target->ShowMoneyPie(); }
    void ShowPersonPie() override { m_target->ShowPersonPie(); }
    void FillPieCategories() override { m_target->FillPieCategories(); }
    void ShowFinanceSummary() override { m_target->ShowFinanceSummary(); }
    void ShowMaterialSummary(TreeNode* node) override { m_target->ShowMaterialSummary(node); }
    void SumSupportTree(const QString& key) override { m_target->SumSupportTree(key); }
    void RollUpSupportTotals(TreeNode* node) override { m_target->RollUpSupportTotals(node); }
    void PopupMenuPasteRowClick() override { m_target->PopupMenuPasteRowClick(); }

private:
    RecordHooks* m_target = nullptr;
};

} // namespace core

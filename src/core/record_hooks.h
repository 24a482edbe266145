#pragma once

#include <QString>

class QObject;

namespace platform::widgets {
class TreeNode;
}

namespace core {

// What the record subsystem does for the main window when a view opens, the
// record cursor moves or the status line is written. The window calls these;
// the record subsystem implements them.
class RecordHooks {
public:
    using TreeNode = platform::widgets::TreeNode;

    virtual ~RecordHooks() = default;

    // The editing panel follows the current row of rsCorvel.
    virtual void rsCorvelAfterScroll() = 0;
    // The filter bar's value edit follows the chosen field.
    virtual void ComboBoxFieldNameChange(QObject* sender) = 0;
    // The money editor's subject, category and account choices for a view.
    virtual void LoadMoneyPickLists(TreeNode* node) = 0;
    // The money pie of the finance root, and the person pie of a department.
    virtual void ShowMoneyPie() = 0;
    virtual void ShowPersonPie() = 0;
    // The subject choice of the money pie, filled at the window's first show.
    virtual void FillPieCategories() = 0;
    // The finance and material summaries, written into the status line.
    virtual void ShowFinanceSummary() = 0;
    virtual void ShowMaterialSummary(TreeNode* node) = 0;
    // The totals of a support item's subtree.
    virtual void SumSupportTree(const QString& key) = 0;
    virtual void RollUpSupportTotals(TreeNode* node) = 0;
    // Pastes the remembered grid rows under the selected node.
    virtual void PopupMenuPasteRowClick() = 0;
};

} // namespace core

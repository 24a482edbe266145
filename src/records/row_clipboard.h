#pragma once

#include "core/department_members.h"

#include <QString>

class QObject;
class QWidget;

namespace core {
class CommandStates;
class DocumentStore;
class TreeLoading;
class ViewDispatch;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;
struct RecordGridControls;
} // namespace core

namespace platform::widgets {
class TreeNode;
}

namespace records {

class SupportTotals;

// The grid rows' clipboard: copy or cut remembers the ids of the chosen
// rows with the node whose view they came from; paste moves those records
// under the node whose view is shown (a copied department member joins it
// instead). A paste is written whole in one transaction, and the rows'
// nodes move once it is committed.
class RowClipboard {
public:
    using TreeNode = platform::widgets::TreeNode;

    RowClipboard(core::Workspace& workspace, QWidget& window,
                 const core::NavigatorControls& navigator, const core::RecordGridControls& grids,
                 const core::ContextMenuControls& popup, core::CommandStates& commandStates,
                 core::TreeLoading& treeLoading, core::ViewDispatch& viewDispatch,
                 core::DocumentStore& documentStore, SupportTotals& supportTotals);

    // `sender` tells the copy item from the cut item.
    void PopupMenuCopyCutRowClick(QObject* sender);
    void PopupMenuPasteRowClick(QObject* sender);

private:
    // What becomes of each pasted row.
    enum class RowMove { Plan, Work, Member, MemberCopy, Subject, Account, Category, File, Support };
    static const RowMove* RowMoveOf(int targetKind, int sourceKind, bool copied);

    // Writes what pasting the row `id` changes; true when its node is to
    // move under the target.
    bool PasteRow(RowMove move, const QString& id, TreeNode* source, TreeNode* target);
    bool PasteWorkRow(const QString& id, TreeNode* source, TreeNode* target);
    void ShowPasted(RowMove move, TreeNode* source, TreeNode* target);
    // True, after telling the user, when the target or a node above it is
    // the row `id`'s.
    bool IsInsideMovedRow(const QString& id);

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::NavigatorControls& m_navigator;
    const core::RecordGridControls& m_grids;
    const core::ContextMenuControls& m_popup;
    core::CommandStates& m_commandStates;
    core::TreeLoading& m_treeLoading;
    core::ViewDispatch& m_viewDispatch;
    core::DocumentStore& m_documentStore;
    SupportTotals& m_supportTotals;
    core::DepartmentMembers m_members;
};

} // namespace records

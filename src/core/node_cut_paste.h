#pragma once

#include "core/department_members.h"
#include "core/node_kind.h"

#include <vector>

class QObject;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class CommandStates;
class DocumentStore;
class RecordHooks;
class TreeLoading;
class ViewDispatch;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;

// The cut and paste of tree nodes. A cut remembers the nodes selected in the
// active section's tree; a paste onto the node whose view is shown either
// re-parents the records the cut nodes stand for (plans, stored files,
// folders, support items, diary notes, documents), which then move under
// it, or gives the rows of a cut name that many rows share (a department,
// subject, account or material category) the target's name. A paste is
// written whole in one transaction, and the tree changes once it is
// committed.
class NodeCutPaste {
public:
    using DCTree = platform::widgets::DCTree;
    using TreeNode = platform::widgets::TreeNode;

    NodeCutPaste(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                 const ContextMenuControls& popup, CommandStates& commandStates,
                 TreeLoading& treeLoading, ViewDispatch& viewDispatch,
                 DocumentStore& documentStore, RecordHooks& records);

    void PopupMenuCutNodeClick(QObject* sender);
    // Pastes the grid rows instead while the row clipboard holds any.
    void PopupMenuPasteNodeClick(QObject* sender);

private:
    enum class AfterPaste { Nothing, ShowView, ReloadChildren, RollUpSupport };
    // What a target kind takes and what follows the paste there.
    struct PasteTarget {
        std::vector<TNodeKind> targets;
        std::vector<TNodeKind> accepted;
        AfterPaste after;
    };
    static const PasteTarget* PasteTargetOf(int kind);

    DCTree* ActiveTree() const;
    void Paste(const PasteTarget& rule, TreeNode* cut, TreeNode* target);
    // Writes what pasting `node` onto `target` changes; true when the node
    // is to move under the target.
    bool PasteNode(TreeNode* node, TreeNode* target);
    // True, after telling the user, when the target is `node` or lies below it.
    bool IsInsideMovedNode(const TreeNode* node);

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    CommandStates& m_commandStates;
    TreeLoading& m_treeLoading;
    ViewDispatch& m_viewDispatch;
    DocumentStore& m_documentStore;
    RecordHooks& m_records;
    DepartmentMembers m_members;
};

} // namespace core

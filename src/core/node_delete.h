#pragma once

#include "core/cascades.h"

class QObject;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class CommandStates;
class RecordHooks;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;

// The delete command of the three trees, reached from the context menu and
// the Delete key: after one question, the nodes selected in the active
// section's tree go, the last selected first, each with its records and
// what hangs on them. One node's records go in one transaction, and its
// node leaves the tree only once that is committed.
class NodeDelete {
public:
    using DCTree = platform::widgets::DCTree;
    using TreeNode = platform::widgets::TreeNode;

    NodeDelete(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
               const ContextMenuControls& popup, CommandStates& commandStates,
               RecordHooks& records);

    void PopupMenuDeleteNodeClick(QObject* sender);
    // Removes a day, month or year node of the diary tree together with the
    // month and year nodes that it leaves empty.
    void DeleteDiaryNode(TreeNode* node);

private:
    // Deletes the records of one node of a tree, in the caller's
    // transaction; false when the user may not delete them.
    using RecordsDelete = bool (NodeDelete::*)(TreeNode*);

    // Works through the nodes selected when the command started, from the
    // last selected back; a node refused ends the command and it stays.
    void DeleteSelected(DCTree& tree, RecordsDelete deleteRecords);
    bool DeleteCorvelRecords(TreeNode* node);
    bool DeleteArticleRecords(TreeNode* node);
    bool DeleteDiaryNoteRecords(TreeNode* node);
    // A day, month or year with every day and note in it.
    void DeleteDiaryDate(TreeNode* node);

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    CommandStates& m_commandStates;
    RecordHooks& m_records;
    Cascades m_cascades;
};

} // namespace core

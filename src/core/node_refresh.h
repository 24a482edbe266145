#pragma once

class QObject;
class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class CommandStates;
class RecordHooks;
class TreeLoading;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;

// The refresh command: the selected node's children are removed and loaded
// again from the data file. On the project root it is also how a plan
// manager switches between the plan view and the work-record view.
class NodeRefresh {
public:
    using TreeNode = platform::widgets::TreeNode;

    NodeRefresh(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                const ContextMenuControls& popup, TreeLoading& treeLoading,
                CommandStates& commandStates, RecordHooks& records);

    void PopupMenuRefreshNodeClick(QObject* sender);

private:
    void RefreshCorvelNode(TreeNode* node);
    // Replaces the children of `node`: `load` appends the new ones.
    template <class Load> void ReplaceChildren(TreeNode* node, Load&& load);

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    TreeLoading& m_treeLoading;
    CommandStates& m_commandStates;
    RecordHooks& m_records;
};

} // namespace core

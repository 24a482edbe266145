#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class CommandStates;
class RecordHooks;
class StatusLine;
class TreeLoading;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;

// The add command of the information-management tree: the record that
// belongs under the current node's kind, with fixed defaults, and where the
// record is a node of the tree the node as well, appended only once its row
// is written. One new id serves every row and node one command makes.
class NodeAdd {
public:
    using TreeNode = platform::widgets::TreeNode;

    NodeAdd(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
            const ContextMenuControls& popup, TreeLoading& treeLoading,
            CommandStates& commandStates, StatusLine& statusLine, RecordHooks& records);

    void PopupMenuAddNodeClick(QObject* sender);

private:
    void AddPlan(TreeNode* current, const QString& id);
    void AddWork(TreeNode* current, const QString& id);
    void AddDepartment(TreeNode* current, const QString& id);
    void AddContact(TreeNode* current, const QString& id);
    void AddMoney(TreeNode* current, const QString& id);
    void AddAccountMoney(TreeNode* current, const QString& id);
    void AddBankAccount(TreeNode* current, const QString& id);
    void AddMaterial(TreeNode* current, const QString& id);
    void AddFolder(TreeNode* current, const QString& id);
    void AddReview();
    void AddSupportItem(TreeNode* current, const QString& id);
    // Selects the child of `parent` captioned `text`, else adds one of `kind`
    // under the key of a node no row backs yet, and selects it.
    void SelectOrAddNew(TreeNode* parent, const QString& text, int kind);
    // The child of `parent` captioned `text` (a new node not yet renamed),
    // or null; the children are loaded first, as before any add.
    TreeNode* pendingChild(TreeNode* parent, const QString& text);
    TreeNode* appendNode(TreeNode* parent, const QString& text, int kind, const QString& key);
    void select(TreeNode* node);

    Workspace& m_workspace;
    const NavigatorControls& m_navigator;
    TreeLoading& m_treeLoading;
    CommandStates& m_commandStates;
    StatusLine& m_statusLine;
    RecordHooks& m_records;
};

} // namespace core

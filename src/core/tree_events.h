#pragma once

#include <Qt>

class QObject;
class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class CommandStates;
class DocumentStore;
class NodeDelete;
class StatusLine;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;
struct StatusControls;

// The small handlers of the three trees: their keys, the right click that
// selects a node in the diary and document trees, the double click that
// opens a stored file, and the folder properties command.
class TreeEvents {
public:
    using TreeNode = platform::widgets::TreeNode;

    TreeEvents(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
               const ContextMenuControls& popup, const StatusControls& status,
               CommandStates& commandStates, StatusLine& statusLine, NodeDelete& nodeDelete,
               DocumentStore& documentStore);

    // Delete deletes, F9 tells the current node's key and puts it on the
    // clipboard, F8 rewrites the folder paths of the stored files.
    void TreeKeyUp(QObject* sender, int key, Qt::KeyboardModifiers shift);
    // The context menu then works on the clicked node.
    void TreeDiaryRightClickNode(TreeNode* node);
    void TreeArticleRightClickNode(TreeNode* node);
    void TreeDoubleClick();
    void PopupMenuFolderPropertiseClick(QObject* sender);

private:
    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const StatusControls& m_status;
    CommandStates& m_commandStates;
    StatusLine& m_statusLine;
    NodeDelete& m_nodeDelete;
    DocumentStore& m_documentStore;
};

} // namespace core

#pragma once

#include <Qt>

class QObject;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class DocumentStore;
class NodeDelete;
class Workspace;
struct NavigatorControls;
struct StatusControls;

// The small handlers of the three trees: their keys, the right click that
// selects the node under the pointer, the double click that opens a stored
// file.
class TreeEvents {
public:
    using TreeNode = platform::widgets::TreeNode;

    TreeEvents(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
               const StatusControls& status, NodeDelete& nodeDelete, DocumentStore& documentStore);

    // Delete deletes, F9 tells the current node's key and puts it on the
    // clipboard, F8 rewrites the folder paths of the stored files.
    void TreeKeyUp(QObject* sender, int key, Qt::KeyboardModifiers shift);
    // The context menu then works on the clicked node, or on the selected
    // nodes when it is one of them.
    void TreeRightClickNode(platform::widgets::DCTree& tree, TreeNode* node);
    void TreeDoubleClick();

private:
    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const StatusControls& m_status;
    NodeDelete& m_nodeDelete;
    DocumentStore& m_documentStore;
};

} // namespace core

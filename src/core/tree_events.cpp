/*
 * Wires the key, right-click and double-click signals of the navigation trees to handlers acting
 * on the workspace's current node. Key-up and double-click run through reportErrors with the main
 * window; Delete goes to NodeDelete, and opening files or rewriting paths to DocumentStore.
 */
#include "core/tree_events.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/document_store.h"
#include "core/main_controls.h"
#include "core/node_delete.h"
#include "core/node_kind.h"
#include "core/status_line.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace core {

using platform::widgets::DCTree;

namespace {

const QString kFolderPathsUpdated = QStringLiteral(" 文件路径更新完毕！");

// The F9 message: the node's key set between the sentence's quotes.
QString createdByText(const QString& key) {
    return QStringLiteral("当前节点由\"") + key + QStringLiteral("\"创建。");
}

} // namespace

TreeEvents::TreeEvents(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                       const StatusControls& status, NodeDelete& nodeDelete,
                       DocumentStore& documentStore)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_status(status),
      m_nodeDelete(nodeDelete), m_documentStore(documentStore) {
    for (DCTree* tree : {navigator.TreeCorvel, navigator.TreeDiary, navigator.TreeArticle})
        QObject::connect(tree, &DCTree::treeKeyUp, &window,
                         [this, tree](int key, Qt::KeyboardModifiers shift) {
                             reportErrors(&m_window, [&] { TreeKeyUp(tree, key, shift); });
                         });
    for (DCTree* tree : {navigator.TreeCorvel, navigator.TreeDiary, navigator.TreeArticle})
        QObject::connect(tree, &DCTree::nodeRightClicked, &window,
                         [this, tree](TreeNode* node) { TreeRightClickNode(*tree, node); });
    // Only the plan and article trees open files on double click; the diary tree's loading adds no
    // file nodes.
    for (DCTree* tree : {navigator.TreeCorvel, navigator.TreeArticle})
        QObject::connect(tree, &DCTree::treeDoubleClicked, &window,
                         [this] { reportErrors(&m_window, [this] { TreeDoubleClick(); }); });
}

void TreeEvents::TreeKeyUp(QObject* sender, int key, Qt::KeyboardModifiers) {
    // Delete does not end the handler: the current node is read afterwards, whatever the deletion
    // left, and each F key is checked on its own.
    if (key == Qt::Key_Delete)
        m_nodeDelete.PopupMenuDeleteNodeClick(sender);
    TreeNode* current = m_workspace.FCurrentNode;
    if (!current)
        return;
    if (key == Qt::Key_F9) {
        // The key stays on the clipboard and the same key appears in the message.
        QGuiApplication::clipboard()->setText(current->dataText());
        platform::ui::Dialogs::message(&m_window, createdByText(current->dataText()),
                                       platform::ui::Icon::Warning);
    }
    if (key == Qt::Key_F8) {
        // The key is handed to DocumentStore, and the status bar is then set unconditionally.
        m_documentStore.UpdateFolderPaths(current->dataText());
        m_status.StatusBar->setText(kFolderPathsUpdated);
    }
}

void TreeEvents::TreeRightClickNode(DCTree& tree, TreeNode* node) {
    // Selecting the pointed node before the menu opens is what makes the menu's commands act on
    // it.
    tree.selectPointedNode(node);
}

void TreeEvents::TreeDoubleClick() {
    TreeNode* current = m_workspace.FCurrentNode;
    // Only file nodes open; their key is the my_docx id that addStoredFiles gave them.
    if (current && current->imageIndex() == nkFile)
        m_documentStore.OpenStoredFile(current->dataText());
}

} // namespace core

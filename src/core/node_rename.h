#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class DocumentStore;
class Workspace;
struct NavigatorControls;

// Renaming a node as an in-place edit of its tree ends (the title command
// of the editor runs it too): the new name is cleaned, refused where a
// sibling already has it for the kinds whose names must differ, and written
// into the record the node stands for; subjects and categories, whose name
// is their identity, rename every row that carries the old name.
class NodeRename {
public:
    using TreeNode = platform::widgets::TreeNode;

    NodeRename(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
               DocumentStore& documentStore);

    // Leaves in `text` what the node shows afterwards: the stored name, or
    // the old text when the name was empty, refused or could not be stored.
    void TreeEdited(QObject* sender, TreeNode* node, QString& text);

private:
    // The refusal for a name the node may not take, or empty.
    QString Duplicate(const TreeNode* node, const QString& name);
    void Store(const TreeNode* node, const QString& name);

    Workspace& m_workspace;
    QWidget& m_window;
    DocumentStore& m_documentStore;
};

} // namespace core

#pragma once

#include "platform/widgets/image_list.h"
#include "platform/widgets/tree_node.h"

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <functional>

class QTimer;

namespace platform::widgets {

// The navigation tree: one column of nodes with pictures from a shared
// image list, an overlay picture per node, in-place editing of the text,
// a selection that a handler may refuse to move, and removal notices so
// holders of nodes can let go of them.
class DCTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DCTree(QWidget* parent = nullptr);
    ~DCTree() override;

    void setImages(SharedImageList images);
    const SharedImageList& images() const { return m_images; }

    // Appends as the last child of parent, or as the last root when parent is null.
    TreeNode* addChild(TreeNode* parent, const QString& text, const QString& dataText = {});
    // Inserts as the child (or root) at `index`, the later ones moving down.
    TreeNode* insertChild(TreeNode* parent, int index, const QString& text,
                          const QString& dataText = {});

    // The tree does not repaint between the outermost begin and its end,
    // nor measure its column or scroll to the selected node: both happen
    // once, at the end.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    TreeNode* firstRoot() const { return rootAt(0); }
    TreeNode* rootAt(int index) const { return static_cast<TreeNode*>(topLevelItem(index)); }
    TreeNode* nodeAt(const QPoint& viewportPos) const;
    TreeNode* nodeFromIndex(const QModelIndex& index) const;

    TreeNode* selectedNode() const { return static_cast<TreeNode*>(currentItem()); }
    // Fires the changing event (which may refuse) and then the change event;
    // false when refused.
    bool setSelectedNode(TreeNode* node);

    // What a right click on node selects before its context menu opens: node
    // alone, unless it is one of several selected nodes, which all stay for
    // the commands that take them all. False when the move was refused.
    bool selectPointedNode(TreeNode* node);

    void setMultiSelect(bool on);
    bool multiSelect() const { return selectionMode() == ExtendedSelection; }
    int selectionCount() const { return int(selectedItems().size()); }
    TreeNode* selection(int index) const;

    // Makes node, with its subtree, the last child of newParent; refused
    // (false) when newParent is the node itself or lies inside its subtree.
    bool moveNode(TreeNode* node, TreeNode* newParent);
    // Removing the selected node, or an ancestor of it, selects a neighbour
    // (next sibling, else previous sibling, else parent) and fires the change
    // event for it; with no node left to select, for no node.
    void removeNode(TreeNode* node);
    void removeChildren(TreeNode* node);
    void removeAll();

    void expandNode(TreeNode* node, bool withDescendants = false);
    // When on, a node expands as it becomes the selected one.
    void setAutoExpand(bool on) { m_autoExpand = on; }
    bool autoExpand() const { return m_autoExpand; }
    // Expands the node's ancestors and scrolls it into view.
    void makeVisible(TreeNode* node);
    // Opens the in-place editor unless the node is read-only.
    void editNodeText(TreeNode* node);

    // Called by the in-place editor when the user ends editing.
    void finishEdit(TreeNode* node, QString& text);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // Before the selection moves to node; clear *allowChange to keep it where it is.
    void nodeChanging(platform::widgets::TreeNode* node, bool* allowChange);
    void nodeChanged(platform::widgets::TreeNode* node);
    void nodeExpanded(platform::widgets::TreeNode* node);
    void nodeRightClicked(platform::widgets::TreeNode* node, const QPoint& globalPos);
    // The handler may replace *text, the text the node then takes.
    void nodeEdited(platform::widgets::TreeNode* node, QString* text);
    // For the node and each node of its subtree, just before it is destroyed.
    void nodeRemoved(platform::widgets::TreeNode* node);
    void treeDoubleClicked();
    void treeKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void treeEntered();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void fitColumnAfterChanges();
    bool allowChange(TreeNode* node);
    void undoRefusedMove(const std::function<void()>& input);
    void setCurrentQuietly(TreeNode* node);
    void destroyNode(TreeNode* node);
    void announceRemoval(TreeNode* node);
    TreeNode* neighbourOf(TreeNode* node) const;
    // After removing what held the selection, select the replacement (none
    // when the tree is empty) and tell.
    void reselect(TreeNode* replacement);
    // Tells that node is now the selected one.
    void selected(TreeNode* node);

    SharedImageList m_images;
    QTimer* m_fitColumn = nullptr;
    QPersistentModelIndex m_scrollTarget;
    ScrollHint m_scrollHint = EnsureVisible;
    int m_updateDepth = 0;
    bool m_quiet = false;
    bool m_vetoed = false;
    bool m_autoExpand = false;
};

// The tree in a batch update for as long as the scope lasts, however it ends.
class BatchUpdate {
public:
    explicit BatchUpdate(DCTree& tree) : m_tree(tree) { m_tree.beginUpdate(); }
    ~BatchUpdate() { m_tree.endUpdate(); }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    DCTree& m_tree;
};

} // namespace platform::widgets

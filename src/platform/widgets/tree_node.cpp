/*
 * Extends QTreeWidgetItem with three picture indexes (normal, selected and overlay) held in fields
 * instead of the item's role data, a key text held beside the shown text, and walks over siblings,
 * the subtree and ancestors. data and setData route the three picture roles to those fields
 * through picture(), and a changed picture repaints only outside the owning tree's batch update.
 * m_alive holds a pointer to the node that the destructor clears, so holders of a copy can tell
 * that the node is gone.
 */
#include "platform/widgets/tree_node.h"

#include "platform/widgets/dc_tree.h"

namespace platform::widgets {

TreeNode::TreeNode(const QString& text, const QString& dataText)
    : m_dataText(dataText), m_alive(std::make_shared<TreeNode*>(this)) {
    setText(text);
    // Nodes start editable; setReadOnly clears the flag.
    setFlags(flags() | Qt::ItemIsEditable);
}

TreeNode::~TreeNode() {
    *m_alive = nullptr;
}

DCTree* TreeNode::tree() const {
    return static_cast<DCTree*>(treeWidget());
}

int* TreeNode::picture(int column, int role) {
    // Only column 0 has pictures; picture roles of other columns go to the base item's data.
    if (column != 0)
        return nullptr;
    switch (role) {
    case ImageRole:
        return &m_image;
    case SelectedImageRole:
        return &m_selected;
    case OverlayRole:
        return &m_overlay;
    default:
        return nullptr;
    }
}

QVariant TreeNode::data(int column, int role) const {
    // picture() hands out writable slots and data is const, so the const_cast is needed; here the
    // slot is only read.
    if (const int* slot = const_cast<TreeNode*>(this)->picture(column, role))
        return *slot;
    const QVariant own = QTreeWidgetItem::data(column, role);
    // Without a tip of its own a node shows its whole text on hover.
    if (role == Qt::ToolTipRole && !own.isValid())
        return QTreeWidgetItem::data(column, Qt::DisplayRole);
    return own;
}

void TreeNode::setData(int column, int role, const QVariant& value) {
    if (int* slot = picture(column, role))
        setPicture(*slot, value.toInt());
    else
        QTreeWidgetItem::setData(column, role, value);
}

void TreeNode::setPicture(int& slot, int index) {
    // An unchanged index asks for no repaint.
    if (slot == index)
        return;
    slot = index;
    // A tree in a batch update repaints whole at its end.
    const DCTree* owner = tree();
    if (owner && !owner->isUpdating())
        emitDataChanged();
}

void TreeNode::setReadOnly(bool readOnly) {
    setFlags(readOnly ? flags() & ~Qt::ItemIsEditable : flags() | Qt::ItemIsEditable);
}

TreeNode* TreeNode::nextSibling() const {
    if (QTreeWidgetItem* owner = parent())
        return static_cast<TreeNode*>(
            owner->child(owner->indexOfChild(const_cast<TreeNode*>(this)) + 1));
    QTreeWidget* widget = treeWidget();
    if (!widget)
        return nullptr;
    return static_cast<TreeNode*>(
        widget->topLevelItem(widget->indexOfTopLevelItem(const_cast<TreeNode*>(this)) + 1));
}

TreeNode* TreeNode::prevSibling() const {
    if (QTreeWidgetItem* owner = parent())
        return static_cast<TreeNode*>(
            owner->child(owner->indexOfChild(const_cast<TreeNode*>(this)) - 1));
    QTreeWidget* widget = treeWidget();
    if (!widget)
        return nullptr;
    return static_cast<TreeNode*>(
        widget->topLevelItem(widget->indexOfTopLevelItem(const_cast<TreeNode*>(this)) - 1));
}

TreeNode* TreeNode::nextInTree() const {
    if (hasChildren())
        return firstChild();
    // Climbs until an ancestor has a next sibling, giving a depth-first order: after the last leaf
    // under A comes A's next sibling B.
    for (const TreeNode* node = this; node; node = node->parentNode()) {
        if (TreeNode* sibling = node->nextSibling())
            return sibling;
    }
    return nullptr;
}

TreeNode* TreeNode::childWithKey(const QString& key) const {
    // Among children with the same key, the first one wins.
    for (int i = 0; i < childCount(); ++i)
        if (childNode(i)->dataText() == key)
            return childNode(i);
    return nullptr;
}

int TreeNode::level() const {
    int level = 0;
    for (QTreeWidgetItem* owner = parent(); owner; owner = owner->parent())
        ++level;
    return level;
}

bool TreeNode::isAncestorOf(const TreeNode* node) const {
    // Starts from node's parent, so a node is not its own ancestor, and a null node gives false.
    for (const TreeNode* owner = node ? node->parentNode() : nullptr; owner;
         owner = owner->parentNode()) {
        if (owner == this)
            return true;
    }
    return false;
}

} // namespace platform::widgets

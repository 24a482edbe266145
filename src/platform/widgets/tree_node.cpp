#include "platform/widgets/tree_node.h"

#include "platform/widgets/dc_tree.h"

namespace platform::widgets {

TreeNode::TreeNode(const QString& text, const QString& dataText)
    : m_dataText(dataText), m_alive(std::make_shared<TreeNode*>(this)) {
    setText(text);
    setImageIndex(-1);
    setSelectedIndex(-1);
    setOverlayIndex(-1);
    setFlags(flags() | Qt::ItemIsEditable);
}

TreeNode::~TreeNode() {
    *m_alive = nullptr;
}

DCTree* TreeNode::tree() const {
    return static_cast<DCTree*>(treeWidget());
}

QVariant TreeNode::data(int column, int role) const {
    const QVariant own = QTreeWidgetItem::data(column, role);
    if (role == Qt::ToolTipRole && !own.isValid())
        return QTreeWidgetItem::data(column, Qt::DisplayRole);
    return own;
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
    for (const TreeNode* node = this; node; node = node->parentNode()) {
        if (TreeNode* sibling = node->nextSibling())
            return sibling;
    }
    return nullptr;
}

int TreeNode::level() const {
    int level = 0;
    for (QTreeWidgetItem* owner = parent(); owner; owner = owner->parent())
        ++level;
    return level;
}

bool TreeNode::isAncestorOf(const TreeNode* node) const {
    for (const TreeNode* owner = node ? node->parentNode() : nullptr; owner;
         owner = owner->parentNode()) {
        if (owner == this)
            return true;
    }
    return false;
}

} // namespace platform::widgets

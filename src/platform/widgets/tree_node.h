#pragma once

#include <QString>
#include <QTreeWidgetItem>

#include <memory>

namespace platform::widgets {

class DCTree;

// A node of a DCTree: a caption, the picture indexes into the tree's image
// list, and a data text the program keys its records by.
class TreeNode : public QTreeWidgetItem {
public:
    enum Role { ImageRole = Qt::UserRole + 1, SelectedImageRole, OverlayRole };

    TreeNode(const QString& text, const QString& dataText);
    ~TreeNode() override;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    DCTree* tree() const;

    using QTreeWidgetItem::setText;
    using QTreeWidgetItem::text;
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    QString dataText() const { return m_dataText; }
    void setDataText(const QString& dataText) { m_dataText = dataText; }

    int imageIndex() const { return m_image; }
    void setImageIndex(int index) { setPicture(m_image, index); }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index) { setPicture(m_selected, index); }
    // -1 when no picture is drawn over the node's own.
    int overlayIndex() const { return m_overlay; }
    void setOverlayIndex(int index) { setPicture(m_overlay, index); }

    // The picture roles read and write the indexes above. Without a tool tip
    // of its own, the node shows its whole text on hover.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    // A read-only node's text cannot be edited in place.
    bool isReadOnly() const { return !(flags() & Qt::ItemIsEditable); }
    void setReadOnly(bool readOnly);

    TreeNode* parentNode() const { return static_cast<TreeNode*>(parent()); }
    TreeNode* childNode(int index) const { return static_cast<TreeNode*>(child(index)); }
    TreeNode* firstChild() const { return childNode(0); }
    TreeNode* lastChild() const { return childNode(childCount() - 1); }
    TreeNode* nextSibling() const;
    TreeNode* prevSibling() const;
    // The next node in tree order: first child, else next sibling, else the
    // next sibling of the nearest ancestor that has one.
    TreeNode* nextInTree() const;
    bool hasChildren() const { return childCount() > 0; }
    // The first child whose data text is `key`; null when none.
    TreeNode* childWithKey(const QString& key) const;
    // 0 for a root.
    int level() const;
    bool isAncestorOf(const TreeNode* node) const;

private:
    friend class NodeRef;
    int* picture(int column, int role);
    void setPicture(int& slot, int index);

    QString m_dataText;
    // Kept here, not as item data: every node of a loading tree gets its
    // pictures, and item data would tell the view of each one.
    int m_image = -1;
    int m_selected = -1;
    int m_overlay = -1;
    // Cleared when the node dies, so handles to it turn null.
    std::shared_ptr<TreeNode*> m_alive;
};

// A handle to a node that others keep without owning it: null once the node
// has been removed from its tree (or the tree is gone).
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(TreeNode* node) : m_alive(node ? node->m_alive : nullptr) {}

    TreeNode* get() const { return m_alive ? *m_alive : nullptr; }
    operator TreeNode*() const { return get(); }
    TreeNode* operator->() const { return get(); }
    bool isNull() const { return get() == nullptr; }

private:
    std::shared_ptr<TreeNode*> m_alive;
};

} // namespace platform::widgets

/*
 * Paints each tree node with a picture taken by index from the owning DCTree's image list, draws
 * the overlay picture on the same spot, and sends in-place edits through the tree's finishEdit so
 * that handlers of the edited event can change the text before it is stored.
 */
#include "platform/widgets/node_delegate.h"

#include "platform/widgets/dc_tree.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace platform::widgets {

NodeDelegate::NodeDelegate(DCTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {
}

void NodeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const SharedImageList& images = m_tree->images();
    if (!images)
        return;
    // The selected state picks SelectedImageRole, so a node can show another picture while it is
    // selected.
    const bool selected = option->state & QStyle::State_Selected;
    const int image =
        index.data(selected ? TreeNode::SelectedImageRole : TreeNode::ImageRole).toInt();
    const QIcon icon = images->icon(image);
    // An index outside the list leaves the decoration as the base class set it.
    if (icon.isNull())
        return;
    option->icon = icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
}

void NodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const SharedImageList& images = m_tree->images();
    const int overlay = index.data(TreeNode::OverlayRole).toInt();
    // A negative overlay index means the node has no overlay.
    if (!images || overlay < 0)
        return;
    const QPixmap mark = images->pixmap(overlay);
    if (mark.isNull())
        return;
    QStyleOptionViewItem item = option;
    // The option is rebuilt so that the decoration rectangle is the one the base paint used for
    // the node's picture, and the overlay lands exactly on it.
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
    painter->drawPixmap(box, mark);
}

void NodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    TreeNode* node = m_tree->nodeFromIndex(index);
    if (!line || !node) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    QString text = line->text();
    // finishEdit may rewrite text, and the model then stores the rewritten value.
    m_tree->finishEdit(node, text);
    model->setData(index, text, Qt::EditRole);
}

} // namespace platform::widgets

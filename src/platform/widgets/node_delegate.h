#pragma once

#include <QStyledItemDelegate>

namespace platform::widgets {

class DCTree;

// Draws a node's picture (its selected picture while selected) from the
// tree's image list with the overlay picture over it, and hands the text of
// an in-place edit to the tree's edited event before the node takes it.
class NodeDelegate : public QStyledItemDelegate {
public:
    explicit NodeDelegate(DCTree* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DCTree* m_tree;
};

} // namespace platform::widgets

#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace controls {

class DBGridTen;

// Paints the data cells of a DBGridTen: the grid and its drawing handlers
// choose colours and text, then the cell is filled and its text drawn on
// one line with 5-pixel side insets, or its JPEG picture drawn into it.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(DBGridTen* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Decoded once per cell; forgotten whenever the rows change.
    QPixmap picture(const QModelIndex& index) const;
    void forgetPictures() { m_pictures.clear(); }

private:
    void drawPicture(QPainter* painter, const QRect& cell, const QPixmap& picture) const;

    DBGridTen* m_grid;
    mutable QHash<QPair<int, int>, QPixmap> m_pictures;
};

} // namespace controls

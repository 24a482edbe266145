/*
 * Paints each grid data cell by filling a CellDrawing from the model index and handing it to the
 * grid's prepareCell. prepareCell can set drawn to take over the cell, or change its brush, font
 * colour, text and alignment. A cell not yet drawn is filled, and then shows a picture when
 * BytesRole holds data, or otherwise its text. Decoded pictures are kept by row and column.
 */
#include "controls/grid_cell_delegate.h"

#include "controls/db_grid_ten.h"
#include "platform/widgets/query_table_model.h"

#include <QImage>
#include <QPainter>

namespace controls {

using platform::widgets::QueryTableModel;

GridCellDelegate::GridCellDelegate(DBGridTen* grid) : QStyledItemDelegate(grid), m_grid(grid) {
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    CellDrawing cell;
    cell.painter = painter;
    cell.rect = option.rect;
    cell.dataCol = index.column();
    cell.row = index.row();
    cell.text = index.data(Qt::DisplayRole).toString();
    cell.alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The painter state is saved here and restored after the cell, so whatever the grid's handlers
    // set on the painter does not reach the next cell.
    painter->save();
    m_grid->prepareCell(cell);
    if (!cell.drawn) {
        painter->fillRect(cell.rect, cell.brush);
        const QByteArray bytes = index.data(QueryTableModel::BytesRole).toByteArray();
        const QString raw = index.data(Qt::EditRole).toString();
        // A line break in the edit value marks memo text. Unless drawMemo is gedmYes, such a cell
        // shows only its fill.
        const bool memo = raw.contains(QLatin1Char('\n')) || raw.contains(QLatin1Char('\r'));
        if (!bytes.isEmpty()) {
            drawPicture(painter, cell.rect, picture(index));
        } else if (!memo || m_grid->drawMemo() == GedmMemo::gedmYes) {
            // The text drawn is cell.text as the handlers left it, while the memo test above uses
            // the model's raw edit value.
            painter->setPen(cell.fontColor);
            painter->drawText(cell.rect.adjusted(5, 0, -5, 0),
                              int((cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) |
                                  Qt::TextSingleLine | Qt::TextExpandTabs,
                              cell.text);
        }
    }
    painter->restore();
}

QPixmap GridCellDelegate::picture(const QModelIndex& index) const {
    const QPair<int, int> key(index.row(), index.column());
    const auto found = m_pictures.constFind(key);
    if (found != m_pictures.constEnd())
        return *found;
    QImage image;
    image.loadFromData(index.data(QueryTableModel::BytesRole).toByteArray(), "JPEG");
    const QPixmap pixmap = QPixmap::fromImage(image);
    // A failed decode is cached too, as a null pixmap that drawPicture then skips, so the bytes
    // are not decoded again on each paint.
    m_pictures.insert(key, pixmap);
    return pixmap;
}

void GridCellDelegate::drawPicture(QPainter* painter, const QRect& cell,
                                   const QPixmap& picture) const {
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    // gedgAdjust fits the picture through the grid's adjustedPictureBox. Any other setting
    // stretches it to the whole cell.
    const QRect box = m_grid->drawGraphic() == GedmGraphic::gedgAdjust
                          ? DBGridTen::adjustedPictureBox(cell, picture.size())
                          : cell;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(box, picture);
}

} // namespace controls

/*
 * Serves as the insert-table grid. Mouse moves turn the pointer position into a column and row
 * count, which lights the top-left block and grows the grid to one past the hovered cell. The grid
 * starts at 4 × 4 and grows to at most 12, and the widget is resized to match. Releasing the
 * button emits picked(rows, columns). Leaving the widget clears the highlight but keeps the grid's
 * size, and reset() restores both.
 */
#include "platform/richtext/table_size_picker.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::richtext {

TableSizePicker::TableSizePicker(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    reset();
}

void TableSizePicker::reset() {
    m_gridRows = m_gridColumns = kDesigned;
    m_rows = m_columns = 0;
    setFixedSize(sizeHint());
    update();
}

QSize TableSizePicker::sizeHint() const {
    return {m_gridColumns * kCell + 9, m_gridRows * kCell + kCaption + 6};
}

// The grid has a 4-pixel margin and 18-pixel cells, and the result is 1-based. For example, x = 40
// gives (36 / 18) + 1 = 3 columns. The value is capped at 12.
QPoint TableSizePicker::cellAt(const QPoint& pos) const {
    const int c = qBound(0, (pos.x() - 4) / kCell + 1, kLargest);
    const int r = qBound(0, (pos.y() - 4) / kCell + 1, kLargest);
    return {c, r};
}

void TableSizePicker::mouseMoveEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    m_columns = cell.x();
    m_rows = cell.y();
    // The grid grows one past the hovered cell, up to the largest size.
    const int rows = qBound(kDesigned, m_rows + 1, kLargest);
    const int cols = qBound(kDesigned, m_columns + 1, kLargest);
    if (rows != m_gridRows || cols != m_gridColumns) {
        m_gridRows = rows;
        m_gridColumns = cols;
        // The widget is resized only when the grid's size changes.
        setFixedSize(sizeHint());
    }
    update();
}

void TableSizePicker::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    // The signal takes rows from y and columns from x.
    if (cell.x() > 0 && cell.y() > 0)
        emit picked(cell.y(), cell.x());
}

void TableSizePicker::leaveEvent(QEvent*) {
    m_rows = m_columns = 0;
    update();
}

void TableSizePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int r = 0; r < m_gridRows; ++r)
        for (int c = 0; c < m_gridColumns; ++c) {
            // Each cell is 16 pixels square on an 18-pixel pitch, which leaves a 2-pixel gap
            // between cells.
            const QRect cell(4 + c * kCell, 4 + r * kCell, kCell - 2, kCell - 2);
            const bool lit = r < m_rows && c < m_columns;
            p.fillRect(cell, lit ? QColor(120, 170, 230) : Qt::white);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(cell);
        }
    // While the pointer hovers, the caption shows the highlighted rows × columns.
    const QString caption = m_rows > 0 ? QStringLiteral("%1 × %2 表格").arg(m_rows).arg(m_columns)
                                       : QStringLiteral("插入表格");
    p.setPen(palette().windowText().color());
    // The caption band sits directly below the last grid row.
    p.drawText(QRect(0, 4 + m_gridRows * kCell, width(), kCaption), Qt::AlignCenter, caption);
}

} // namespace platform::richtext

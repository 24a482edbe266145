#include "platform/richtext/table_editing.h"

#include <QTextCursor>
#include <QTextTable>

namespace platform::richtext {

namespace {

struct Span {
    int firstRow = 0, rows = 1, firstColumn = 0, columns = 1;
};

// The selected cell block, or the cursor's cell.
Span selectedSpan(const QTextCursor& cursor, QTextTable* table) {
    Span s;
    cursor.selectedTableCells(&s.firstRow, &s.rows, &s.firstColumn, &s.columns);
    if (s.firstRow >= 0)
        return s;
    const QTextTableCell cell = table->cellAt(cursor);
    return {cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
}

// Where a cursor is in its table, kept as numbers: a cell handle would
// follow the cell when rows or columns go in before it.
struct Place {
    int row, column, offset;
};

Place placeOf(const QTextCursor& cursor, QTextTable* t) {
    const QTextTableCell cell = t->cellAt(cursor);
    return {cell.row(), cell.column(), cursor.position() - cell.firstPosition()};
}

// Inserting cells right behind an empty cell pushes a cursor into the new
// cell; put it back where it was, `rows` and `columns` further on.
void restore(QTextCursor& cursor, QTextTable* t, Place was, int rows, int columns) {
    const QTextTableCell now = t->cellAt(was.row + rows, was.column + columns);
    cursor.setPosition(qMin(now.firstPosition() + was.offset, now.lastPosition()));
}

} // namespace

QTextTable* TableEditing::tableAt(const QTextCursor& cursor) {
    return cursor.currentTable();
}

QTextTable* TableEditing::insert(QTextCursor& cursor, int rows, int columns) {
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderBrush(Qt::black);
    f.setBorderCollapse(true);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / columns));
    f.setColumnWidthConstraints(widths);
    return cursor.insertTable(rows, columns, f);
}

bool TableEditing::insertRowAbove(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Place was = placeOf(cursor, t);
    t->insertRows(was.row, 1);
    restore(cursor, t, was, 1, 0);
    return true;
}

bool TableEditing::insertRowBelow(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Place was = placeOf(cursor, t);
    t->insertRows(was.row + t->cellAt(cursor).rowSpan(), 1);
    restore(cursor, t, was, 0, 0);
    return true;
}

bool TableEditing::insertColumnLeft(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Place was = placeOf(cursor, t);
    t->insertColumns(was.column, 1);
    restore(cursor, t, was, 0, 1);
    return true;
}

bool TableEditing::insertColumnRight(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Place was = placeOf(cursor, t);
    t->insertColumns(was.column + t->cellAt(cursor).columnSpan(), 1);
    restore(cursor, t, was, 0, 0);
    return true;
}

bool TableEditing::deleteRows(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Span s = selectedSpan(cursor, t);
    t->removeRows(s.firstRow, s.rows);
    return true;
}

bool TableEditing::deleteColumns(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Span s = selectedSpan(cursor, t);
    t->removeColumns(s.firstColumn, s.columns);
    return true;
}

bool TableEditing::canMerge(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t || !cursor.hasComplexSelection())
        return false;
    const Span s = selectedSpan(cursor, t);
    return s.rows * s.columns > 1;
}

bool TableEditing::mergeCells(QTextCursor& cursor) {
    if (!canMerge(cursor))
        return false;
    tableAt(cursor)->mergeCells(cursor);
    return true;
}

bool TableEditing::canSplit(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(cursor);
    return cell.rowSpan() > 1 || cell.columnSpan() > 1;
}

bool TableEditing::splitCell(QTextCursor& cursor) {
    if (!canSplit(cursor))
        return false;
    QTextTable* t = tableAt(cursor);
    const QTextTableCell cell = t->cellAt(cursor);
    t->splitCell(cell.row(), cell.column(), 1, 1);
    return true;
}

} // namespace platform::richtext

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

bool TableEditing::insertRowAbove(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    t->insertRows(t->cellAt(cursor).row(), 1);
    return true;
}

bool TableEditing::insertRowBelow(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(cursor);
    t->insertRows(cell.row() + cell.rowSpan(), 1);
    return true;
}

bool TableEditing::insertColumnLeft(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    t->insertColumns(t->cellAt(cursor).column(), 1);
    return true;
}

bool TableEditing::insertColumnRight(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(cursor);
    t->insertColumns(cell.column() + cell.columnSpan(), 1);
    return true;
}

bool TableEditing::deleteRows(const QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const Span s = selectedSpan(cursor, t);
    t->removeRows(s.firstRow, s.rows);
    return true;
}

bool TableEditing::deleteColumns(const QTextCursor& cursor) {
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

bool TableEditing::mergeCells(const QTextCursor& cursor) {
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

bool TableEditing::splitCell(const QTextCursor& cursor) {
    if (!canSplit(cursor))
        return false;
    QTextTable* t = tableAt(cursor);
    const QTextTableCell cell = t->cellAt(cursor);
    t->splitCell(cell.row(), cell.column(), 1, 1);
    return true;
}

} // namespace platform::richtext

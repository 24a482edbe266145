#include "platform/richtext/table_editing.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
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

// The font part of a character format: what typing in a new cell should
// continue, without links, pictures or the marks of the cell it came from.
QTextCharFormat fontOf(const QTextCharFormat& format) {
    QTextCharFormat font;
    const QMap<int, QVariant> props = format.properties();
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        const int key = it.key();
        if ((key >= QTextFormat::FirstFontProperty && key <= QTextFormat::LastFontProperty) ||
            key == QTextFormat::TextUnderlineStyle || key == QTextFormat::ForegroundBrush)
            font.setProperty(key, it.value());
    }
    return font;
}

// The font that text typed at the start of `cell` takes.
QTextCharFormat fontIn(const QTextTableCell& cell) {
    return fontOf(cell.firstCursorPosition().charFormat());
}

// Qt makes new cells in the document's default font; an empty cell types in
// its own format, so that is where the font goes.
void giveFont(QTextTableCell cell, const QTextCharFormat& font) {
    QTextCharFormat f = cell.format();
    f.merge(font);
    cell.setFormat(f);
}

// Each cell of the new row takes the font of the cell beside it in `from`.
void giveRowFonts(QTextTable* t, int row, int from) {
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (cell.row() == row && cell.column() == c)
            giveFont(cell, fontIn(t->cellAt(from, c)));
    }
}

void giveColumnFonts(QTextTable* t, int column, int from) {
    for (int r = 0; r < t->rows(); ++r) {
        const QTextTableCell cell = t->cellAt(r, column);
        if (cell.row() == r && cell.column() == column)
            giveFont(cell, fontIn(t->cellAt(r, from)));
    }
}

qreal total(const QList<QTextLength>& widths, QTextLength::Type type) {
    qreal sum = 0;
    for (const QTextLength& l : widths)
        sum += l.type() == type ? l.rawValue() : 0;
    return sum;
}

// Narrows the columns of one kind of width alike until together they take
// at most `most`.
void shrinkTo(QTextTable* t, QTextLength::Type type, qreal most) {
    QTextTableFormat f = t->format();
    QList<QTextLength> widths = f.columnWidthConstraints();
    const qreal now = total(widths, type);
    if (most <= 0 || now <= most)
        return;
    for (QTextLength& l : widths)
        if (l.type() == type)
            l = QTextLength(type, l.rawValue() * most / now);
    f.setColumnWidthConstraints(widths);
    t->setFormat(f);
}

// How far a table reaches past the right edge of the page it is laid out
// on; 0 for a document that is not laid out to a width.
qreal overflow(QTextTable* t) {
    QTextDocument* doc = t->document();
    if (doc->textWidth() <= 0 || t->parentFrame() != doc->rootFrame())
        return 0;
    const QRectF r = doc->documentLayout()->frameBoundingRect(t);
    return r.right() - (doc->textWidth() - doc->documentMargin());
}

// Qt gives a new column its neighbour's width on top of the others, which
// pushes the table past the page. The new column takes its share from the
// others instead, so the table keeps its width, and a table that was already
// too wide for the page (as word processors write them) is fitted to it.
void keepWidth(QTextTable* t, const QList<QTextLength>& before) {
    shrinkTo(t, QTextLength::PercentageLength,
             qMin(total(before, QTextLength::PercentageLength), 100.0));
    shrinkTo(t, QTextLength::FixedLength, total(before, QTextLength::FixedLength));
    const qreal excess = overflow(t);
    if (excess > 0)
        shrinkTo(t, QTextLength::FixedLength,
                 total(t->format().columnWidthConstraints(), QTextLength::FixedLength) - excess);
}

void insertColumn(QTextCursor& cursor, QTextTable* t, int at, int shift) {
    const Place was = placeOf(cursor, t);
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    cursor.beginEditBlock();
    t->insertColumns(at, 1);
    keepWidth(t, widths);
    giveColumnFonts(t, at, was.column + shift);
    cursor.endEditBlock();
    restore(cursor, t, was, 0, shift);
}

void insertRow(QTextCursor& cursor, QTextTable* t, int at, int shift) {
    const Place was = placeOf(cursor, t);
    cursor.beginEditBlock();
    t->insertRows(at, 1);
    giveRowFonts(t, at, was.row + shift);
    cursor.endEditBlock();
    restore(cursor, t, was, shift, 0);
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
    const QTextCharFormat font = fontOf(cursor.charFormat());
    cursor.beginEditBlock();
    QTextTable* table = cursor.insertTable(rows, columns, f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            giveFont(table->cellAt(r, c), font);
    cursor.endEditBlock();
    return table;
}

bool TableEditing::insertRowAbove(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    insertRow(cursor, t, t->cellAt(cursor).row(), 1);
    return true;
}

bool TableEditing::insertRowBelow(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(cursor);
    insertRow(cursor, t, cell.row() + cell.rowSpan(), 0);
    return true;
}

bool TableEditing::insertColumnLeft(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    insertColumn(cursor, t, t->cellAt(cursor).column(), 1);
    return true;
}

bool TableEditing::insertColumnRight(QTextCursor& cursor) {
    QTextTable* t = tableAt(cursor);
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(cursor);
    insertColumn(cursor, t, cell.column() + cell.columnSpan(), 0);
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

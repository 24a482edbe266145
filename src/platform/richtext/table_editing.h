#pragma once

class QTextCursor;
class QTextTable;

namespace platform::richtext {

// The table commands of the format bar, on the table under the cursor.
// Each does nothing (and answers false) when the cursor is in no table; the
// cursor stays in its cell where the cell remains. New cells type in the font
// of the text beside them, and a new column takes its width from the others
// so the table keeps its width.
class TableEditing {
public:
    static QTextTable* tableAt(const QTextCursor& cursor);
    // A new table with equal columns across the page, in the cursor's font,
    // its first cell under the cursor.
    static QTextTable* insert(QTextCursor& cursor, int rows, int columns);
    static bool insertRowAbove(QTextCursor& cursor);
    static bool insertRowBelow(QTextCursor& cursor);
    static bool insertColumnLeft(QTextCursor& cursor);
    static bool insertColumnRight(QTextCursor& cursor);
    // The selected rows or columns, or the cursor's own.
    static bool deleteRows(QTextCursor& cursor);
    static bool deleteColumns(QTextCursor& cursor);
    // Merges the selected cells; false when fewer than two are selected.
    static bool mergeCells(QTextCursor& cursor);
    // Splits the cursor's merged cell back into single cells.
    static bool splitCell(QTextCursor& cursor);
    static bool canMerge(const QTextCursor& cursor);
    static bool canSplit(const QTextCursor& cursor);
};

} // namespace platform::richtext

/*
 * Tests table editing through the editor's action set, the way a user would use it. The fixture
 * shows a RichViewEdit, wires a RichEditActions to it and fires actions by id. Helpers put the
 * caret in a cell, type into it, pick a size in the insert-table drop-down and measure column
 * edges on screen. The tests check the font new cells inherit and the width constraints after
 * columns are added to percent tables, fixed tables and a wide table from a Word file.
 */
#include "richtext_golden.h"

#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/table_editing.h"
#include "platform/richtext/table_size_picker.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextTable>

using namespace platform::richtext;
using Id = RichEditActions::Id;

namespace {

// The table holding `text`.
QTextTable* tableWith(const QTextDocument& doc, const QString& text) {
    // Only the first match of `text` is used; the result is nullptr when that match is not inside
    // a table.
    return doc.find(text).currentTable();
}

// Sums only constraints of the given type and skips the rest; three fixed columns of 100 give 300.
qreal total(const QTextTable* t, QTextLength::Type type) {
    qreal sum = 0;
    for (const QTextLength& l : t->format().columnWidthConstraints())
        sum += l.type() == type ? l.rawValue() : 0;
    return sum;
}

class RichTextTableEditing : public ::testing::Test {
protected:
    void SetUp() override {
        editor.resize(500, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
    }
    // Each trigger is a separate edit, so three triggers add three columns and each undo takes
    // back one.
    void trigger(Id id, int times = 1) {
        for (int i = 0; i < times; ++i)
            actions.action(id)->trigger();
    }
    void caretIn(QTextTable* t, int row, int column) {
        editor.setTextCursor(t->cellAt(row, column).firstCursorPosition());
    }
    // The format of what is typed into a cell.
    QTextCharFormat typedIn(QTextTable* t, int row, int column) {
        caretIn(t, row, column);
        QTest::keyClicks(&editor, QStringLiteral("x"));
        QTextCursor c = t->cellAt(row, column).firstCursorPosition();
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat();
    }
    // Picks rows × columns in the insert-table drop-down.
    QTextTable* pickTable(int rows, int columns) {
        actions.tableSizeMenu()->popup(editor.mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(actions.tableSizeMenu()));
        // The picker grid starts 4 pixels in with 18 pixels per cell, and 5 more lands inside a
        // cell; 2 by 3 gives the point (45, 27).
        const QPoint cell(4 + (columns - 1) * 18 + 5, 4 + (rows - 1) * 18 + 5);
        QTest::mouseMove(actions.tableSizePicker(), cell);
        QTest::mouseClick(actions.tableSizePicker(), Qt::LeftButton, {}, cell);
        // The picker leaves the caret in the new table, so nullptr here means no table was made.
        return editor.textCursor().currentTable();
    }
    // Left edges of the first row's cells on the screen.
    QList<int> columnEdges(QTextTable* t) {
        QList<int> edges;
        for (int c = 0; c < t->columns(); ++c)
            edges << editor.cursorRect(t->cellAt(0, c).firstCursorPosition()).x();
        return edges;
    }

    RichViewEdit editor;
    RichEditActions actions{&editor};
};

} // namespace

TEST_F(RichTextTableEditing, NewCellsTypeInTheFontAroundThem) {
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Noto Sans CJK SC")});
    big.setFontPointSize(16);
    big.setForeground(QColor(0, 0, 200));
    editor.textCursor().insertText(QStringLiteral("表格之前"), big);
    // A new paragraph keeps the big format, so the table is inserted where that format is current.
    editor.textCursor().insertBlock();
    QTextTable* t = pickTable(2, 3);
    ASSERT_NE(t, nullptr);
    const auto expectBig = [&](const QTextCharFormat& f, const char* where) {
        EXPECT_EQ(f.fontPointSize(), 16) << where;
        EXPECT_EQ(f.fontFamilies().toStringList(), big.fontFamilies().toStringList()) << where;
        EXPECT_EQ(f.foreground().color(), QColor(0, 0, 200)) << where;
    };
    expectBig(typedIn(t, 1, 2), "new table");

    // Rows and columns take the font of the cells they are made beside.
    QTextCharFormat small = big;
    small.setFontPointSize(11);
    QTextCursor second = t->cellAt(1, 0).firstCursorPosition();
    second.insertText(QStringLiteral("小字"), small);
    caretIn(t, 1, 0);
    trigger(Id::InsertRowBelow);
    // The new row copies each cell's font from the cell above: small under the small text in
    // column 0 and big in column 1.
    EXPECT_EQ(typedIn(t, 2, 0).fontPointSize(), 11);
    expectBig(typedIn(t, 2, 1), "new row");
    caretIn(t, 0, 2);
    trigger(Id::InsertColumnLeft);
    trigger(Id::InsertColumnRight);
    expectBig(typedIn(t, 0, 2), "new column left");
    expectBig(typedIn(t, 0, 4), "new column right");
    // The new column's cell in row 1 sits beside a big cell, so it is big even though that row
    // also holds small text.
    EXPECT_EQ(typedIn(t, 1, 4).fontPointSize(), 16);
    // The row with small text gets a small new cell.
    caretIn(t, 1, 0);
    trigger(Id::InsertColumnRight);
    // Inserted right of the small cell in row 1, the new cell takes the small size.
    EXPECT_EQ(typedIn(t, 1, 1).fontPointSize(), 11);
}

// Four new columns in the editor's own table: every column stays usable and
// the table on the page, with no sideways scrolling.
TEST_F(RichTextTableEditing, NewColumnsShareTheTablesWidth) {
    QTextTable* t = pickTable(2, 3);
    ASSERT_NE(t, nullptr);
    const QList<int> before = columnEdges(t);
    trigger(Id::InsertColumnRight, 4);
    ASSERT_EQ(t->columns(), 7);
    EXPECT_NEAR(total(t, QTextLength::PercentageLength), 100, 0.01);
    const QList<int> edges = columnEdges(t);
    // The span of the first two of three equal columns is two thirds of the table, so each of
    // seven equal columns should be 3/14 of that span.
    const int width = before[2] - before[0];
    for (int c = 1; c < edges.size(); ++c)
        EXPECT_NEAR(edges[c] - edges[c - 1], width * 3 / 14, 3) << c;
    // A maximum of 0 means the table still fits the viewport.
    EXPECT_EQ(editor.horizontalScrollBar()->maximum(), 0);
    editor.undo();
    // One undo removes only the last added column, and the percentages are shared out again to sum
    // to 100.
    EXPECT_EQ(t->columns(), 6);
    EXPECT_NEAR(total(t, QTextLength::PercentageLength), 100, 0.01);
}

TEST_F(RichTextTableEditing, NewColumnKeepsATableOfFixedWidths) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    // Empties the editor so the only table is the golden one.
    editor.document()->setHtml({});
    editor.textCursor().insertFragment(QTextDocumentFragment(&golden));
    QTextTable* t = tableWith(*editor.document(), QStringLiteral("C1"));
    ASSERT_NE(t, nullptr);
    // The golden table's fixed widths must add up to 300 to begin with.
    ASSERT_EQ(total(t, QTextLength::FixedLength), 300);
    caretIn(t, 0, 2);
    trigger(Id::InsertColumnRight, 3);
    EXPECT_EQ(t->columns(), 6);
    // Adding three columns shares the same 300 among six instead of growing the table.
    EXPECT_NEAR(total(t, QTextLength::FixedLength), 300, 0.01);
}

// Word writes tables as wide as its page, wider than the editor: a new
// column fits the table to the editor.
TEST_F(RichTextTableEditing, NewColumnFitsAWideTableFromWord) {
    ASSERT_TRUE(editor.loadBody(richtext_test::fixture(QStringLiteral("word_表格.rtf"))).ok());
    QTextTable* t = tableWith(*editor.document(), QStringLiteral("A2"));
    ASSERT_NE(t, nullptr);
    caretIn(t, 1, 0);
    trigger(Id::InsertColumnRight, 3);
    EXPECT_EQ(t->columns(), 6);
    // Waits briefly so layout and the scroll bar range update before they are checked.
    QTest::qWait(20);
    EXPECT_EQ(editor.horizontalScrollBar()->maximum(), 0);
    const QList<int> edges = columnEdges(t);
    // The last column must start at least 20 pixels inside the viewport, so it still has room to
    // show.
    EXPECT_LT(edges.last(), editor.viewport()->width() - 20);
}

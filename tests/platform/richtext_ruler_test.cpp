/*
 * Drives the editor's ruler with simulated mouse input and checks what it does to the paragraph
 * and table formats. The fixture puts an RVRuler over a RichViewEdit in a window with no spacing
 * and waits until the window is shown. It then loads two plain paragraphs and puts the caret in
 * the first. Positions are given in text coordinates and moved into ruler coordinates through the
 * ruler's originX, so they do not depend on margins or scrolling.
 */
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rv_ruler.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QVBoxLayout>

using namespace platform::richtext;

namespace {

class RichTextRuler : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        editor = new RichViewEdit(&window);
        ruler = new RVRuler(editor, &window);
        layout->addWidget(ruler);
        layout->addWidget(editor);
        window.resize(600, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        editor->setPlainText(QStringLiteral("第一段\n第二段"));
        editor->moveCursor(QTextCursor::Start);
    }
    // Ruler pixel for a text x position: originX is where text x 0 falls on the ruler.
    int at(qreal textX) const { return ruler->originX() + qRound(textX); }
    // Format of the first paragraph, where the caret sits after SetUp.
    QTextBlockFormat first() const { return editor->document()->begin().blockFormat(); }

    QWidget window;
    RichViewEdit* editor = nullptr;
    RVRuler* ruler = nullptr;
};

} // namespace

TEST_F(RichTextRuler, DefaultTabIsHalfAnInch) {
    EXPECT_NEAR(editor->document()->defaultTextOption().tabStopDistance(),
                RVRuler::kDefaultTabCm * ruler->pixelsPerCm(), 0.01);
    // The ruler's zero must be the viewport's left edge in window coordinates plus the editor's
    // document margin.
    EXPECT_EQ(ruler->originX(),
              editor->viewport()->mapTo(&window, QPoint(0, 0)).x() + RichViewEdit::kMargin);
    // Loading an RTF body must not replace the tab distance or the document margin with the file's
    // own or Qt's defaults.
    editor->loadBody("{\\rtf1 \\'c8\\'d5}");
    EXPECT_NEAR(editor->document()->defaultTextOption().tabStopDistance(),
                RVRuler::kDefaultTabCm * ruler->pixelsPerCm(), 0.01);
    EXPECT_EQ(editor->document()->documentMargin(), RichViewEdit::kMargin);
}

TEST_F(RichTextRuler, DraggingIndentMarkersChangesTheParagraph) {
    // The bottom strip of the ruler holds the left-indent and tab markers.
    const int bottom = ruler->height() - 4;
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(at(0), bottom));
    QTest::mouseMove(ruler, QPoint(at(60), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(at(60), bottom));
    // Dragging the left marker from 0 to 60 moves the whole paragraph; textIndent goes to -60 so
    // the first line still starts at 0.
    EXPECT_EQ(first().leftMargin(), 60);
    EXPECT_EQ(first().leftMargin() + first().textIndent(), 0); // first line kept its place

    // At y 3 the top marker is hit, which is the first line's own indent.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(at(0), 3));
    QTest::mouseMove(ruler, QPoint(at(90), 3));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(at(90), 3));
    // The first line now starts at 90, which is 30 past the left margin of 60.
    EXPECT_EQ(first().textIndent(), 30);
    // Only the paragraph with the caret changes.
    EXPECT_EQ(editor->document()->begin().next().blockFormat().leftMargin(), 0);
}

TEST_F(RichTextRuler, ClickSetsATabAndDraggingItOffRemovesIt) {
    const int bottom = ruler->height() - 4;
    // No marker sits at 150, so a click there adds a tab instead of starting a drag.
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(at(150), bottom));
    ASSERT_EQ(first().tabPositions().size(), 1);
    EXPECT_EQ(first().tabPositions()[0].position, 150);
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(at(150), bottom));
    QTest::mouseMove(ruler, QPoint(at(200), bottom));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(at(200), bottom));
    EXPECT_EQ(first().tabPositions()[0].position, 200);
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(at(200), bottom));
    // Dropping the tab 40 pixels below the ruler removes it, not just moves it.
    QTest::mouseMove(ruler, QPoint(at(200), bottom + 40));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(at(200), bottom + 40));
    EXPECT_TRUE(first().tabPositions().isEmpty());
}

TEST_F(RichTextRuler, TableColumnsFollowTheCaretAndDrag) {
    QTextCursor c = editor->textCursor();
    c.movePosition(QTextCursor::End);
    QTextTableFormat f;
    f.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                 QTextLength(QTextLength::FixedLength, 100),
                                 QTextLength(QTextLength::FixedLength, 100)});
    QTextTable* table = c.insertTable(2, 3, f);
    // The ruler shows column edges only while the caret is in a table, and processEvents lets it
    // catch up with the caret move.
    editor->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    QApplication::processEvents();
    // One edge per column; edges[0] is where the first column starts and edges[1] where the second
    // begins.
    const QList<int> edges = ruler->columnEdges();
    ASSERT_EQ(edges.size(), 3);
    EXPECT_LT(edges[0], edges[1]);
    const int middle = ruler->height() / 2;
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(at(edges[1]), middle));
    QTest::mouseMove(ruler, QPoint(at(edges[1] + 40), middle));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(at(edges[1] + 40), middle));
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // Moving the second edge 40 pixels right widens the first column: its new width is edges[1] +
    // 40 - edges[0].
    EXPECT_EQ(widths[0].rawValue(), edges[1] + 40 - edges[0]);
}

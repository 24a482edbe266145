/*
 * Drives RichEditActions, the editing actions of a RichViewEdit, through a shown editor and checks
 * what each action does to the document. Tests trigger actions by Id, place the caret with
 * caretAt, and read back block and character formats, list and table state, and which actions are
 * checked or enabled. Dialogs go through the Dialogs responder, which each test sets to a
 * ScriptedResponder; it returns queued answers and records every question in asked. The
 * table-properties dialog is instead answered from a timer, and the find bar is driven directly.
 */
#include "richtext_golden.h"

#include "platform/richtext/find_replace_bar.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rv_style.h"
#include "platform/richtext/table_properties_dialog.h"
#include "platform/richtext/table_size_picker.h"
#include "platform/ui/dialogs.h"
#include "support/list_dialog.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

using namespace platform::richtext;
using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;
using Id = RichEditActions::Id;

namespace {

// Members are built in declaration order, so the responder exists before the editor, and the
// actions are made on the finished editor. SetUp installs the responder before any action can ask,
// and TearDown removes it before the members are destroyed.
class RichTextActions : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::setResponder(&responder);
        editor.resize(500, 400);
        // The editor is shown and waited on until exposed, since later tests pop up a menu and
        // send mouse events at positions relative to it.
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    void TearDown() override { Dialogs::setResponder(nullptr); }

    void trigger(Id id, int times = 1) {
        for (int i = 0; i < times; ++i)
            actions.action(id)->trigger();
    }
    // find returns a cursor that selects the match, with its position at the match's end. Clearing
    // the selection collapses it there, so the caret sits just after the text, and the formats and
    // checked states read at the caret are those of the text's last character.
    void caretAt(const QString& text) {
        QTextCursor c = editor.document()->find(text);
        ASSERT_FALSE(c.isNull()) << text.toStdString();
        c.clearSelection();
        editor.setTextCursor(c);
    }
    bool checked(Id id) const { return actions.action(id)->isChecked(); }
    QTextBlockFormat caretBlock() const { return editor.textCursor().blockFormat(); }

    ScriptedResponder responder;
    RichViewEdit editor;
    RichEditActions actions{&editor};
};

} // namespace

TEST_F(RichTextActions, ActionsCarryTheirChineseTexts) {
    const QList<QPair<Id, const char*>> texts = {{Id::Cut, "剪切"},
                                                 {Id::FindReplace, "查找替换"},
                                                 {Id::Bold, "加粗"},
                                                 {Id::FontColor, "字体颜色"},
                                                 {Id::Superscript, "上标"},
                                                 {Id::AlignCenter, "中间对齐"},
                                                 {Id::AlignJustify, "两端对齐"},
                                                 {Id::FirstIndentIncrease, "首行缩进增大"},
                                                 {Id::SpaceAfterDecrease, "段后距离减小"},
                                                 {Id::LineSpacingIncrease, "行间距增大"},
                                                 {Id::Bullets, "项目符号"},
                                                 {Id::WordWrap, "自动换行"},
                                                 {Id::InsertTable, "插入表格"},
                                                 {Id::SplitCells, "拆分单元格"},
                                                 {Id::InsertColumnLeft, "左侧插入列"},
                                                 {Id::DeleteColumns, "删除列"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(actions.action(id)->text(), QString::fromUtf8(text));
    // Wrapping is on from the start, which is why the first WordWrap trigger in WordWrapSwitches
    // turns it off.
    EXPECT_TRUE(checked(Id::WordWrap));
}

TEST_F(RichTextActions, TwentyLineSpacingIncreasesEndAtFiveHundred) {
    editor.setPlainText(QStringLiteral("行间距"));
    trigger(Id::LineSpacingIncrease, 20);
    EXPECT_EQ(caretBlock().lineHeight(), 500);
    // Each new spacing became one sheet style; coming back reuses them.
    const auto styles = RVStyle::of(editor.document()).paraStyles().size();
    // Heights run from 100 to 500 in steps of 25, so 16 steps reach 500 and the last 4 of the 20
    // increases change nothing. The 16 new heights, 125 through 500, are each one paragraph style
    // on top of the 2 the sheet already held.
    EXPECT_EQ(styles, 2 + 16);
    trigger(Id::LineSpacingDecrease, 20);
    EXPECT_EQ(caretBlock().lineHeight(), 100);
    // Of the heights on the way down, only 100 had no style yet.
    EXPECT_EQ(RVStyle::of(editor.document()).paraStyles().size(), styles + 1);
    editor.undo();
    // Undo takes back one step, from 100 to 125, not the whole run of 20.
    EXPECT_EQ(caretBlock().lineHeight(), 125);
}

// The selection runs from the start of the second block to the end, so only blocks two and three
// change. Two space-after steps give 10, so a step is 5; one first-line indent step gives 27.
TEST_F(RichTextActions, ConversionsApplyToEverySelectedParagraph) {
    editor.setPlainText(QStringLiteral("一\n二\n三"));
    QTextCursor c(editor.document());
    c.movePosition(QTextCursor::NextBlock);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    trigger(Id::SpaceAfterIncrease, 2);
    trigger(Id::FirstIndentIncrease);
    const QTextBlock first = editor.document()->begin();
    EXPECT_EQ(first.blockFormat().bottomMargin(), 0);
    for (QTextBlock b = first.next(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().bottomMargin(), 10);
        EXPECT_EQ(b.blockFormat().textIndent(), 27);
    }
}

// On a list item the indent steps move the list: after 30 steps the marker sits at 525 and the
// list's left indent 24 further in, at 549. The paragraph's left margin follows the list, while
// its own first-line indent stays 0. Forty decreases bring the marker back to 0 and leave the
// margin at the list's base indent.
TEST_F(RichTextActions, IndentButtonsOnAListItemMoveTheList) {
    editor.setPlainText(QStringLiteral("列表项"));
    answerListDialog(ListKind::Disc);
    trigger(Id::Bullets);
    QTextList* list = editor.textCursor().block().textList();
    ASSERT_NE(list, nullptr);
    trigger(Id::FirstIndentIncrease, 30);
    EXPECT_EQ(ListStyle::markerIndent(list->format()), 525);
    EXPECT_EQ(ListStyle::leftIndent(list->format()), 549);
    EXPECT_EQ(caretBlock().leftMargin(), 549);
    EXPECT_EQ(caretBlock().textIndent(), 0);
    trigger(Id::FirstIndentDecrease, 40);
    EXPECT_EQ(ListStyle::markerIndent(list->format()), 0);
    EXPECT_EQ(caretBlock().leftMargin(), ListStyle::kLeftIndent);
}

// Numbering on a bulleted item turns the item's list decimal, and only Numbering is then checked.
// The checked states follow the caret's block, so the plain second paragraph shows neither.
// Numbering on an item that is already numbered takes the block out of the list and back to margin
// 0.
TEST_F(RichTextActions, BulletsAndNumberingFollowTheCaret) {
    editor.setPlainText(QStringLiteral("甲\n乙"));
    caretAt(QStringLiteral("甲"));
    answerListDialog(ListKind::Disc);
    trigger(Id::Bullets);
    EXPECT_TRUE(checked(Id::Bullets));
    EXPECT_FALSE(checked(Id::Numbering));
    trigger(Id::Numbering);
    EXPECT_EQ(editor.textCursor().block().textList()->format().style(),
              QTextListFormat::ListDecimal);
    EXPECT_FALSE(checked(Id::Bullets));
    EXPECT_TRUE(checked(Id::Numbering));
    caretAt(QStringLiteral("乙"));
    EXPECT_FALSE(checked(Id::Bullets));
    EXPECT_FALSE(checked(Id::Numbering));
    caretAt(QStringLiteral("甲"));
    trigger(Id::Numbering);
    EXPECT_EQ(editor.textCursor().block().textList(), nullptr);
    EXPECT_EQ(caretBlock().leftMargin(), 0);
}

// applyFontSize on a selection inside a list sets the same point size on the list's marker, on the
// block's character format, and on the format that new typing will use.
TEST_F(RichTextActions, SizeOnAListItemAlsoSizesItsMarker) {
    editor.setPlainText(QStringLiteral("字号"));
    answerListDialog(ListKind::Disc);
    trigger(Id::Bullets);
    editor.selectAll();
    actions.applyFontSize(20);
    QTextList* list = editor.textCursor().block().textList();
    EXPECT_EQ(ListStyle::markerSize(list->format()), 20);
    EXPECT_EQ(editor.textCursor().block().charFormat().fontPointSize(), 20);
    EXPECT_EQ(editor.currentCharFormat().fontPointSize(), 20);
    EXPECT_FALSE(RichEditActions::fontSizes(QStringLiteral("Noto Sans CJK SC")).isEmpty());
}

// The golden document goes through the native format and loadBody, so the checked states come from
// formats as they are loaded, not as they were built.
TEST_F(RichTextActions, CharacterButtonsFollowTheCaret) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    editor.loadBody(NativeFormat::save(golden));
    caretAt(QStringLiteral("加粗"));
    EXPECT_TRUE(checked(Id::Bold));
    EXPECT_FALSE(checked(Id::Italic));
    caretAt(QStringLiteral("Italic"));
    EXPECT_TRUE(checked(Id::Italic));
    caretAt(QStringLiteral("下划"));
    EXPECT_TRUE(checked(Id::Underline));
    caretAt(QStringLiteral("上标"));
    EXPECT_TRUE(checked(Id::Superscript));
    EXPECT_FALSE(checked(Id::Subscript));
    caretAt(QStringLiteral("下标"));
    EXPECT_TRUE(checked(Id::Subscript));
    caretAt(QStringLiteral("靠右对齐"));
    EXPECT_TRUE(checked(Id::AlignRight));
    EXPECT_FALSE(checked(Id::AlignLeft));
    caretAt(QStringLiteral("岚舟随记"));
    EXPECT_TRUE(checked(Id::AlignCenter));
}

// The font name is given directly through applyFontName, so the colour is the only question asked.
// The format is read from the first fragment, which the whole selection covers. Superscript is a
// toggle: triggered again on the same selection, it returns to normal alignment.
TEST_F(RichTextActions, FormattingButtonsChangeTheSelection) {
    editor.setPlainText(QStringLiteral("格式文字"));
    editor.selectAll();
    trigger(Id::Bold);
    trigger(Id::Superscript);
    responder.answer(QColor(200, 0, 0));
    trigger(Id::FontColor);
    actions.applyFontName(QStringLiteral("微软雅黑"));
    trigger(Id::AlignJustify);
    const QTextCharFormat f = editor.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(f.foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("微软雅黑")});
    EXPECT_EQ(caretBlock().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_TRUE(checked(Id::AlignJustify));
    trigger(Id::Superscript);
    EXPECT_EQ(editor.currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked[0].kind, QStringLiteral("colour"));
}

// A read-only editor holds nothing that could be stored: only copying and the
// word wrap of the view are offered.
TEST_F(RichTextActions, AReadOnlyEditorOffersOnlyCopyingAndWordWrap) {
    editor.setPlainText(QStringLiteral("只读 ' or '1'='1"));
    editor.setReadOnly(true);
    editor.selectAll();
    actions.updateState();
    // Walks every Id from 0 up to ActionCount, so each action in the enum is covered; an action
    // must be enabled exactly when it is Copy or WordWrap.
    for (int id = 0; id < Id::ActionCount; ++id)
        EXPECT_EQ(actions.action(Id(id))->isEnabled(), id == Id::Copy || id == Id::WordWrap)
            << actions.action(Id(id))->text().toStdString();
    // Disabled actions triggered anyway leave the text unchanged and make no list.
    trigger(Id::Paste);
    trigger(Id::Numbering);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("只读 ' or '1'='1"));
    EXPECT_EQ(editor.textCursor().currentList(), nullptr);

    // After the switch back to editable the editing actions are enabled again, while the table
    // commands still need the caret inside a table.
    editor.setReadOnly(false);
    actions.updateState();
    for (Id id : {Id::Cut, Id::Paste, Id::Bold, Id::Bullets, Id::InsertPicture, Id::InsertTable})
        EXPECT_TRUE(actions.action(id)->isEnabled()) << actions.action(id)->text().toStdString();
    EXPECT_FALSE(actions.action(Id::InsertRowAbove)->isEnabled()) << "not in a table";
}

TEST_F(RichTextActions, WordWrapSwitches) {
    trigger(Id::WordWrap);
    EXPECT_EQ(editor.lineWrapMode(), QTextEdit::NoWrap);
    trigger(Id::WordWrap);
    EXPECT_EQ(editor.lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(RichTextActions, InsertPictureThroughTheFileDialog) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("图片 ' or '1'='1.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(richtext_test::picturePng(20, 10));
    file.close();
    // The queued path answers the file dialog that InsertPicture opens; the picture goes in as an
    // image whose stored bytes equal the file's 20 by 10 PNG.
    responder.answer(path);
    trigger(Id::InsertPicture);
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked[0].caption, QStringLiteral("插入图片"));
    const QTextCharFormat f = editor.document()->begin().begin().fragment().charFormat();
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_EQ(Pictures::bytes(editor.document(), f.toImageFormat().name()),
              richtext_test::picturePng(20, 10));

    const QString notPicture = folder.file(QStringLiteral("文本.png"));
    QFile text(notPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    responder.answer(notPicture);
    trigger(Id::InsertPicture);
    // By now three questions are recorded: the first file dialog, the second one, and at index 2 a
    // message reporting that the text file named .png cannot be used.
    ASSERT_EQ(responder.asked.size(), 3);
    EXPECT_EQ(responder.asked[2].kind, QStringLiteral("message"));
}

// A named pipe chosen as the picture would hold the window until something
// wrote into it: it is refused unread and nothing goes in.
TEST_F(RichTextActions, APictureIsReadOnlyFromARegularFile) {
    TempFolder folder;
    const WaitingPipe pipe(folder.file(QStringLiteral("图片管道 ' or '1'='1.png")),
                           richtext_test::picturePng(20, 10));
    responder.answer(pipe.path());
    trigger(Id::InsertPicture);
    // The pipe is never opened. The message wraps the same sentence that regularFileRefusal gives
    // for a named pipe, and the document stays empty.
    EXPECT_FALSE(pipe.opened());
    ASSERT_EQ(responder.asked.size(), 2);
    EXPECT_EQ(responder.asked[1].kind, QStringLiteral("message"));
    EXPECT_EQ(responder.asked[1].text,
              QStringLiteral("无法读取文件“%1”：这是命名管道，不是普通文件。").arg(pipe.path()));
    EXPECT_TRUE(editor.document()->isEmpty());
}

TEST_F(RichTextActions, TableDropDownAndTableCommands) {
    editor.setPlainText(QStringLiteral("表格前"));
    editor.moveCursor(QTextCursor::End);
    EXPECT_FALSE(actions.action(Id::InsertRowAbove)->isEnabled());
    TableSizePicker* picker = actions.tableSizePicker();
    actions.tableSizeMenu()->popup(editor.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(actions.tableSizeMenu()));
    // The width is kDesigned cells of 18 pixels plus 9.
    EXPECT_EQ(picker->sizeHint().width(), TableSizePicker::kDesigned * 18 + 9);
    // With cells of 18 pixels starting 4 pixels in, x = 4 + 2 * 18 + 5 = 45 lands 5 pixels into
    // the third column and y = 27 into the second row. So the hover reads 2 rows by 3 columns, and
    // the click inserts a 2 by 3 table with the caret in it.
    QTest::mouseMove(picker, QPoint(4 + 2 * 18 + 5, 4 + 1 * 18 + 5));
    EXPECT_EQ(picker->hoverRows(), 2);
    EXPECT_EQ(picker->hoverColumns(), 3);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(4 + 2 * 18 + 5, 4 + 1 * 18 + 5));
    QTextTable* table = editor.textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_TRUE(actions.action(Id::InsertRowAbove)->isEnabled());
    EXPECT_FALSE(actions.action(Id::MergeCells)->isEnabled());

    trigger(Id::InsertRowAbove);
    trigger(Id::InsertColumnRight);
    // A row inserted above pushes the caret's cell from row 0 to row 1, and a column inserted to
    // the right leaves it in column 0, making the table 3 by 4.
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(table->cellAt(editor.textCursor()).row(), 1);
    EXPECT_EQ(table->cellAt(editor.textCursor()).column(), 0);

    // Anchored in cell (0,0) with its position in (1,1), the cursor selects a 2 by 2 block, which
    // enables MergeCells. Merging yields one cell spanning 2 rows and 2 columns, and SplitCells
    // with the caret in that cell brings its column span back to 1.
    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    cells.setPosition(table->cellAt(1, 1).firstCursorPosition().position(),
                      QTextCursor::KeepAnchor);
    editor.setTextCursor(cells);
    EXPECT_TRUE(actions.action(Id::MergeCells)->isEnabled());
    trigger(Id::MergeCells);
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    EXPECT_TRUE(actions.action(Id::SplitCells)->isEnabled());
    trigger(Id::SplitCells);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);

    // Cell (2,3) is the bottom-right of the 3 by 4 table; deleting its row and then its column
    // leaves 2 by 3, and the inserts at (0,0) restore 3 by 4.
    editor.setTextCursor(table->cellAt(2, 3).firstCursorPosition());
    trigger(Id::DeleteRows);
    trigger(Id::DeleteColumns);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    trigger(Id::InsertRowBelow);
    trigger(Id::InsertColumnLeft);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
}

TEST_F(RichTextActions, TablePropertiesDialogChangesTheTable) {
    QTextCursor at = editor.textCursor();
    QTextTable* table = at.insertTable(2, 2, QTextTableFormat());
    editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // The TableProperties action does not return until its modal dialog closes, so the answers
    // come from a zero-delay timer that fires inside the dialog's event loop and accepts it. A
    // failed ASSERT in the lambda only leaves the lambda. Alignment index 1 is expected to centre
    // the table.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TablePropertiesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("表格属性"));
        dialog->border()->setValue(3);
        dialog->padding()->setValue(6);
        dialog->widthPercent()->setValue(80);
        dialog->alignment()->setCurrentIndex(1);
        dialog->accept();
    });
    trigger(Id::TableProperties);
    EXPECT_EQ(table->format().border(), 3);
    EXPECT_EQ(table->format().cellPadding(), 6);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::PercentageLength, 80));
    EXPECT_EQ(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Until a window places it, the find bar is the editor's and goes with it.
TEST_F(RichTextActions, TheFindBarGoesWithItsEditor) {
    auto* other = new RichViewEdit;
    // The second editor is also the actions' parent, and the bar is watched through a QPointer,
    // which turns null once the bar is destroyed.
    const QPointer<FindReplaceBar> bar = (new RichEditActions(other, other))->findBar();
    delete other;
    EXPECT_TRUE(bar.isNull());
}

TEST_F(RichTextActions, FindAndReplaceBar) {
    editor.setPlainText(QStringLiteral("岚舟 Lan 岚舟 lan\n第二段岚舟"));
    editor.moveCursor(QTextCursor::Start);
    FindReplaceBar* bar = actions.findBar();
    QTextCursor sel = editor.document()->find(QStringLiteral("岚舟"));
    editor.setTextCursor(sel);
    // FindReplace opens the bar with the selected match as the search text.
    trigger(Id::FindReplace);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->findEdit()->text(), QStringLiteral("岚舟"));
    editor.moveCursor(QTextCursor::Start);
    // The text holds 岚舟 three times, twice in the first paragraph and once in the second. From the
    // start, three searches succeed; the fourth fails and emits notFound once instead of wrapping
    // around.
    EXPECT_TRUE(bar->findNext());
    EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    EXPECT_TRUE(bar->findNext());
    EXPECT_TRUE(bar->findNext());
    QSignalSpy misses(bar, &FindReplaceBar::notFound);
    EXPECT_FALSE(bar->findNext());
    EXPECT_EQ(misses.count(), 1);

    bar->findEdit()->setText(QStringLiteral("lan"));
    bar->caseBox()->setChecked(true);
    bar->replaceEdit()->setText(QStringLiteral("' or '1'='1"));
    // With case matching on, only the lowercase lan matches, so replaceAll reports 1, and a single
    // undo restores the whole replacement.
    EXPECT_EQ(bar->replaceAll(), 1);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("岚舟 Lan 岚舟 ' or '1'='1\n第二段岚舟"));
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("岚舟 Lan 岚舟 lan\n第二段岚舟"));
    bar->caseBox()->setChecked(false);
    bar->replaceEdit()->setText(QStringLiteral("兰"));
    editor.moveCursor(QTextCursor::Start);
    // With case matching off, the first match from the start is Lan, which replace turns into 兰.
    EXPECT_TRUE(bar->findNext());
    EXPECT_TRUE(bar->replace());
    EXPECT_TRUE(editor.toPlainText().startsWith(QStringLiteral("岚舟 兰 岚舟 lan")));
}

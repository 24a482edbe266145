/*
 * Drives a RichViewEdit through its RichEditActions the way a user does, then checks which lists
 * the paragraphs end up in. The Bullets action opens the bullets and numbering dialog, and the
 * Numbering action acts at once. describeLists turns a document into one line per paragraph. That
 * lets the editor's document, the one read back from saveBody through NativeFormat, and the one
 * read back through RtfWriter and RtfReader be compared line by line. The fixtures share one
 * editor and its actions, and the list_dialog helpers set up the dialog's answer before each
 * trigger. Parameter tables pair a starting state and a command with the exact lines expected.
 */
#include "platform/richtext/bullets_numbering_dialog.h"
#include "platform/richtext/list_editing.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "support/list_dialog.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

using namespace platform::richtext;
using Id = RichEditActions::Id;

namespace {

// What a list item's marker reads; a bullet has none.
QString markerOf(const QTextList* list, const QTextBlock& b) {
    // Only styles that ListStyle::numbered accepts have a marker worth comparing; for bullets the
    // empty string keeps whatever itemText gives them out of the line.
    return ListStyle::numbered(list->format().style()) ? list->itemText(b) : QString();
}

// Each paragraph: its text, and for a list item the list's style, level,
// marker and indent, and which of the document's lists it is in.
QStringList describeLists(const QTextDocument& doc) {
    // Lists are numbered by where they first appear, not by pointer, so two documents with the
    // same structure give the same lines: the first list met is list0, the next new one list1.
    QStringList out;
    QList<const QTextList*> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        if (const QTextList* l = b.textList()) {
            if (!lists.contains(l))
                lists.append(l);
            // style prints the integer of Qt's enum, so ListDisc (-1) reads style-1 and
            // ListDecimal (-4) reads style-4; left is the paragraph's left margin, 24 a level in
            // the expected lines below.
            line += QStringLiteral(" | list%1 style%2 level%3 marker'%4' left%5")
                        .arg(lists.indexOf(l))
                        .arg(int(l->format().style()))
                        .arg(ListStyle::level(l->format()))
                        .arg(markerOf(l, b))
                        .arg(b.blockFormat().leftMargin());
        }
        out << line;
    }
    return out;
}

// Each test starts from three plain paragraphs in a shown editor, so key and mouse events reach it
// and cursorRect has a layout to measure.
class RichTextLists : public ::testing::Test {
protected:
    void SetUp() override {
        editor.resize(500, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        // findBlockByNumber numbers these 0, 1 and 2; the second paragraph carries quote marks,
        // which both round trips have to bring back unchanged.
        editor.setPlainText(QStringLiteral("第一段\n第二段 ' or '1'='1\n第三段"));
    }

    // The first `count` paragraphs selected.
    void selectParagraphs(int first, int count) {
        // The anchor is the start of `first` and the position the start of paragraph first + count
        // - 1, so that last paragraph is reached only at its start; with count 1 nothing is
        // selected and the caret sits at the start of `first`.
        QTextCursor c(editor.document()->findBlockByNumber(first));
        c.setPosition(editor.document()->findBlockByNumber(first + count - 1).position(),
                      QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }
    void caretIn(int paragraph) {
        // A cursor with no selection, at the start of the paragraph.
        editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(paragraph)));
    }
    void choose(ListKind kind, int level = 0) {
        // The answer is arranged before the trigger, since the trigger is what opens the modal
        // dialog; level counts from 0.
        answerListDialog(kind, level);
        actions.action(Id::Bullets)->trigger();
    }
    // Null when the paragraph is in no list; two paragraphs in one list give the same pointer.
    QTextList* listOf(int paragraph) const {
        return editor.document()->findBlockByNumber(paragraph).textList();
    }
    bool checked(Id id) const { return actions.action(id)->isChecked(); }

    RichViewEdit editor;
    // Declared after editor, so editor is built first and the actions receive a constructed
    // widget; swapping the two members would hand the actions an editor not yet built.
    RichEditActions actions{&editor};
};

// One row of the kinds table: the kind and level picked in the dialog, the Qt style they must
// give, and the second item's marker, empty for a bullet.
struct ListCase {
    const char* name;
    ListKind kind;
    int level;
    QTextListFormat::Style style;
    const char* secondMarker; // the second item's marker
};

class RichTextListKinds : public RichTextLists, public ::testing::WithParamInterface<ListCase> {};

} // namespace

// The dialog's choice goes onto the selected paragraphs, sets the two
// buttons' state, and comes back from the native body and from our RTF.
TEST_P(RichTextListKinds, TheChoiceGoesOnTheParagraphsAndIsKept) {
    const ListCase& c = GetParam();
    // Paragraphs 0 and 1 are selected and the third is left out, which the null check below
    // confirms.
    selectParagraphs(0, 2);
    choose(c.kind, c.level);
    QTextList* list = listOf(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listOf(1), list);
    EXPECT_EQ(listOf(2), nullptr);
    EXPECT_EQ(list->format().style(), c.style);
    EXPECT_EQ(ListStyle::level(list->format()), c.level);
    EXPECT_EQ(markerOf(list, editor.document()->findBlockByNumber(1)),
              QString::fromUtf8(c.secondMarker));
    // Each level adds one kLeftIndent: level 0 gives one, and the last case, level 8, gives nine.
    EXPECT_EQ(editor.document()->findBlockByNumber(1).blockFormat().leftMargin(),
              ListStyle::kLeftIndent * (c.level + 1));
    // A non-empty marker means a numbered kind: then Numbering is checked and Bullets is not, and
    // the other way round for bullets.
    const bool numbered = *c.secondMarker != '\0';
    EXPECT_EQ(checked(Id::Bullets), !numbered);
    EXPECT_EQ(checked(Id::Numbering), numbered);

    // The editor's lines are the reference; the stored body and the RTF must both reproduce them,
    // with the RTF printed on failure.
    const QStringList shown = describeLists(*editor.document());
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(editor.saveBody(), stored).ok());
    EXPECT_EQ(describeLists(stored), shown);
    const QByteArray rtf = RtfWriter::write(*editor.document());
    QTextDocument read;
    ASSERT_TRUE(RtfReader::load(rtf, read).ok());
    EXPECT_EQ(describeLists(read), shown) << rtf.constData();
}

// Bullet and numbering kinds across levels 0 to 8, each test named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RichTextListKinds,
    ::testing::Values(
        ListCase{"Disc", ListKind::Disc, 0, QTextListFormat::ListDisc, ""},
        ListCase{"CircleOnTheSecondLevel", ListKind::Circle, 1, QTextListFormat::ListCircle, ""},
        ListCase{"SquareOnTheLastLevel", ListKind::Square, 8, QTextListFormat::ListSquare, ""},
        ListCase{"Decimal", ListKind::Decimal, 0, QTextListFormat::ListDecimal, "2."},
        ListCase{"LowerAlphaOnTheThirdLevel", ListKind::LowerAlpha, 2,
                 QTextListFormat::ListLowerAlpha, "b)"},
        ListCase{"UpperAlpha", ListKind::UpperAlpha, 0, QTextListFormat::ListUpperAlpha, "B."},
        ListCase{"LowerRomanOnTheFourthLevel", ListKind::LowerRoman, 3,
                 QTextListFormat::ListLowerRoman, "ii."},
        ListCase{"UpperRomanOnTheSecondLevel", ListKind::UpperRoman, 1,
                 QTextListFormat::ListUpperRoman, "II."}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(RichTextLists, TheDialogShowsTheCaretsListAndNamesEveryControl) {
    // Opened as for a caret in a lower-roman list on level 3.
    BulletsNumberingDialog dialog(ListKind::LowerRoman, 3);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("项目符号和编号"));
    EXPECT_EQ(dialog.kind(), ListKind::LowerRoman);
    EXPECT_TRUE(dialog.kindButton(ListKind::LowerRoman)->isChecked());
    // The spin box counts from 1 while level() counts from 0: level 3 shows as 4.
    EXPECT_EQ(dialog.levelBox()->value(), 4);
    EXPECT_EQ(dialog.level(), 3);
    QStringList names;
    // Only buttons, spin boxes and group boxes must carry an accessible name; the class name is
    // printed for any that lacks one.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w) ||
              qobject_cast<QGroupBox*>(w)))
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        names << w->accessibleName();
    }
    // Each expected name must be among those collected; the missing name is printed on failure.
    for (const char* name : {"无列表", "实心圆点项目符号", "空心圆圈项目符号", "实心方块项目符号",
                             "阿拉伯数字编号", "小写字母编号", "大写字母编号", "小写罗马数字编号",
                             "大写罗马数字编号", "列表级别", "确定", "取消", "项目符号", "编号"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;

    // Every control shows whole inside the dialog.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w)))
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->accessibleName().toStdString();
    // A picture of the dialog is saved into a temporary folder; only the success of the save is
    // checked.
    TempFolder folder;
    EXPECT_TRUE(dialog.grab().save(folder.file(QStringLiteral("项目符号和编号.png"))));

    // Without a list there is no level to choose.
    QAbstractButton* none = dialog.kindButton(ListKind::None);
    // Clicked near the left edge at half height rather than at the button's centre.
    QTest::mouseClick(none, Qt::LeftButton, {}, QPoint(8, none->height() / 2));
    EXPECT_FALSE(dialog.levelBox()->isEnabled());
    // A dialog opened with no list starts with the level box disabled too, not only after a click.
    BulletsNumberingDialog noList(ListKind::None, 0);
    EXPECT_TRUE(noList.kindButton(ListKind::None)->isChecked());
    EXPECT_FALSE(noList.levelBox()->isEnabled());
}

TEST_F(RichTextLists, EscapeLeavesTheParagraphsAsTheyWere) {
    // Paragraph 1 gets a circle bullet first, so there is a list for Escape to leave alone.
    caretIn(1);
    choose(ListKind::Circle);
    const QStringList before = describeLists(*editor.document());
    // UpperRoman is picked in the dialog and then escaped; the pick must not reach the document.
    escapeListDialog(ListKind::UpperRoman);
    actions.action(Id::Bullets)->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(describeLists(*editor.document()), before);
    // Bullets stays checked because the circle list is still there.
    EXPECT_TRUE(checked(Id::Bullets));
}

TEST_F(RichTextLists, NoListTakesTheParagraphsOutOfTheirList) {
    // All three paragraphs go into one square list on level 1; then only the middle one is taken
    // out.
    selectParagraphs(0, 3);
    choose(ListKind::Square, 1);
    caretIn(1);
    choose(ListKind::None);
    EXPECT_EQ(listOf(1), nullptr);
    // Leaving the list also drops the paragraph's list indent to 0.
    EXPECT_EQ(editor.document()->findBlockByNumber(1).blockFormat().leftMargin(), 0);
    EXPECT_NE(listOf(0), nullptr);
    // The paragraphs before and after stay in one list; it is not split in two.
    EXPECT_EQ(listOf(2), listOf(0));
    EXPECT_FALSE(checked(Id::Bullets));
    EXPECT_FALSE(checked(Id::Numbering));
}

// A paragraph given the kind and level of the list before or after it joins
// that list, so the numbering goes on; another level starts a list of its own.
TEST_F(RichTextLists, ANeighbouringListOfTheSameKindAndLevelGoesOnNumbering) {
    // Paragraph 0 gets upper alpha on level 0 as list0. Paragraph 1 on level 1 cannot join it and
    // starts list1. Paragraph 2 on level 1 joins list1 and reads B.
    caretIn(0);
    choose(ListKind::UpperAlpha);
    caretIn(1);
    choose(ListKind::UpperAlpha, 1);
    caretIn(2);
    choose(ListKind::UpperAlpha, 1);
    EXPECT_EQ(describeLists(*editor.document()),
              (QStringList{"第一段 | list0 style-6 level0 marker'A.' left24",
                           "第二段 ' or '1'='1 | list1 style-6 level1 marker'A.' left48",
                           "第三段 | list1 style-6 level1 marker'B.' left48"}));
    // Back to the first level: the item joins the list before it.
    caretIn(1);
    // Paragraph 1 back on level 0 now matches list0 and joins it as B. Paragraph 2 stays alone in
    // its level-1 list and so becomes its first item, A.
    choose(ListKind::UpperAlpha, 0);
    EXPECT_EQ(listOf(1), listOf(0));
    EXPECT_EQ(listOf(1)->itemText(editor.document()->findBlockByNumber(1)), "B.");
    EXPECT_EQ(listOf(2)->itemText(editor.document()->findBlockByNumber(2)), "A.");
}

// 编号 stays one click: Arabic numbering on, and off again.
TEST_F(RichTextLists, NumberingTurnsABulletListIntoOneTwoThree) {
    selectParagraphs(0, 2);
    // A circle bullet list on level 2 first, to see that Numbering keeps the level.
    choose(ListKind::Circle, 2);
    selectParagraphs(0, 2);
    // Numbering on the same selection turns the whole bullet list decimal, items 1. and 2., still
    // on level 2.
    actions.action(Id::Numbering)->trigger();
    QTextList* list = listOf(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listOf(1), list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(list->itemText(editor.document()->findBlockByNumber(1)), "2.");
    EXPECT_EQ(ListStyle::level(list->format()), 2);
    EXPECT_TRUE(checked(Id::Numbering));
    EXPECT_FALSE(checked(Id::Bullets));
    caretIn(0);
    // With only the first paragraph under the caret, Numbering turns off for it alone; the second
    // stays numbered and is now item 1.
    actions.action(Id::Numbering)->trigger();
    EXPECT_EQ(listOf(0), nullptr);
    EXPECT_EQ(listOf(1)->itemText(editor.document()->findBlockByNumber(1)), "1.");
}

namespace {

// What the editor shows is what the native body and our RTF bring back, and
// the native body reads back exactly.
void expectKept(const RichViewEdit& editor) {
    // The native body is also saved again from the loaded document and must match byte for byte, a
    // stricter check than the lines; the RTF is held to the lines only.
    const QStringList shown = describeLists(*editor.document());
    const QByteArray saved = editor.saveBody();
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(saved, stored).ok());
    EXPECT_EQ(describeLists(stored), shown);
    EXPECT_EQ(NativeFormat::save(stored), saved);
    const QByteArray rtf = RtfWriter::write(*editor.document());
    QTextDocument read;
    ASSERT_TRUE(RtfReader::load(rtf, read).ok());
    EXPECT_EQ(describeLists(read), shown) << rtf.constData();
}

// One row: the kind the three paragraphs start in, the command on the middle one, and the lines
// expected afterwards.
struct ListCommand {
    const char* name;
    ListKind bullets; // what the three paragraphs are first
    ListKind chosen;  // the dialog's choice; None for 编号
    QStringList shown;
};

class RichTextListCommands : public RichTextLists,
                             public ::testing::WithParamInterface<ListCommand> {};

} // namespace

// With the caret in the middle item of a list, 编号 and the dialog change
// that item alone; the items around it keep their list and go on numbering.
TEST_P(RichTextListCommands, ActOnTheSelectedParagraphsOnly) {
    const ListCommand& command = GetParam();
    // All three start in one list; then only the middle paragraph holds the caret when the command
    // runs.
    selectParagraphs(0, 3);
    choose(command.bullets);
    caretIn(1);
    // None in the table stands for the Numbering action instead of the dialog.
    if (command.chosen == ListKind::None)
        actions.action(Id::Numbering)->trigger();
    else
        choose(command.chosen);
    EXPECT_EQ(describeLists(*editor.document()), command.shown);
    // The first and third paragraphs stay in one list around the changed item, so the third's
    // number carries on from the first.
    EXPECT_EQ(listOf(0), listOf(2));
    expectKept(editor);
}

// In NumberingInANumberedList the middle item leaves its list, and the third reads 2. because it
// follows the first in list0. In the other three rows the middle item gets a list of its own,
// list1, between the two items of list0.
INSTANTIATE_TEST_SUITE_P(
    Commands, RichTextListCommands,
    ::testing::Values(ListCommand{"NumberingInABulletList",
                                  ListKind::Disc,
                                  ListKind::None,
                                  {"第一段 | list0 style-1 level0 marker'' left24",
                                   "第二段 ' or '1'='1 | list1 style-4 level0 marker'1.' left24",
                                   "第三段 | list0 style-1 level0 marker'' left24"}},
                      ListCommand{"NumberingInANumberedList",
                                  ListKind::Decimal,
                                  ListKind::None,
                                  {"第一段 | list0 style-4 level0 marker'1.' left24",
                                   "第二段 ' or '1'='1",
                                   "第三段 | list0 style-4 level0 marker'2.' left24"}},
                      ListCommand{"DialogInABulletList",
                                  ListKind::Square,
                                  ListKind::UpperRoman,
                                  {"第一段 | list0 style-3 level0 marker'' left24",
                                   "第二段 ' or '1'='1 | list1 style-8 level0 marker'I.' left24",
                                   "第三段 | list0 style-3 level0 marker'' left24"}},
                      ListCommand{"DialogInANumberedList",
                                  ListKind::LowerAlpha,
                                  ListKind::Circle,
                                  {"第一段 | list0 style-5 level0 marker'a)' left24",
                                   "第二段 ' or '1'='1 | list1 style-2 level0 marker'' left24",
                                   "第三段 | list0 style-5 level0 marker'b)' left24"}}),
    [](const ::testing::TestParamInfo<ListCommand>& info) { return std::string(info.param.name); });

// Two bulleted paragraphs, the caret in the first: 编号 numbers it alone,
// and a second click takes it out again, the other still a bullet.
TEST_F(RichTextLists, NumberingTwiceLeavesTheOtherBulletAsItWas) {
    selectParagraphs(0, 2);
    // Both paragraphs go into one disc list, then the caret goes into the first.
    choose(ListKind::Disc);
    caretIn(0);
    actions.action(Id::Numbering)->trigger();
    // The first becomes a decimal list of its own, list0 since it comes first; the disc list is
    // now list1.
    EXPECT_EQ(describeLists(*editor.document()),
              (QStringList{"第一段 | list0 style-4 level0 marker'1.' left24",
                           "第二段 ' or '1'='1 | list1 style-1 level0 marker'' left24", "第三段"}));
    // The second click turns numbering off; list indexes count from the top, so the disc list is
    // list0 again.
    actions.action(Id::Numbering)->trigger();
    EXPECT_EQ(describeLists(*editor.document()),
              (QStringList{"第一段", "第二段 ' or '1'='1 | list0 style-1 level0 marker'' left24",
                           "第三段"}));
    EXPECT_FALSE(checked(Id::Numbering));
    expectKept(editor);
}

namespace {

// How a paragraph gets its list: 编号 for Arabic numbering on the first
// level, the dialog for anything.
enum class Way { Button, Dialog };

class RichTextOutline : public RichTextLists, public ::testing::WithParamInterface<Way> {
protected:
    // With Way::Button only decimal on level 0 goes through the Numbering action. Every other
    // item, and every item with Way::Dialog, goes through the dialog, so both routes must build
    // the same outline.
    void number(int paragraph, ListKind kind, int level) {
        caretIn(paragraph);
        if (GetParam() == Way::Button && kind == ListKind::Decimal && level == 0)
            actions.action(Id::Numbering)->trigger();
        else
            choose(kind, level);
    }
};

} // namespace

// The items of a deeper level between two items do not start the numbering
// of the outer level again; the deeper level starts again after each outer item.
TEST_P(RichTextOutline, NumberingOfALevelGoesOnAcrossDeeperItems) {
    editor.setPlainText(QStringLiteral("甲项 top A\n子项 a1\n子项 a2\n乙项 top B\n子项 b1"));
    // The two top items share list0 and read 1. and 2.; a1 and a2 form list1 with a) and b); b1
    // starts list2 again at a) after the second top item.
    number(0, ListKind::Decimal, 0);
    number(1, ListKind::LowerAlpha, 1);
    number(2, ListKind::LowerAlpha, 1);
    number(3, ListKind::Decimal, 0);
    number(4, ListKind::LowerAlpha, 1);
    EXPECT_EQ(describeLists(*editor.document()),
              (QStringList{"甲项 top A | list0 style-4 level0 marker'1.' left24",
                           "子项 a1 | list1 style-5 level1 marker'a)' left48",
                           "子项 a2 | list1 style-5 level1 marker'b)' left48",
                           "乙项 top B | list0 style-4 level0 marker'2.' left24",
                           "子项 b1 | list2 style-5 level1 marker'a)' left48"}));
    expectKept(editor);
    // In RTF the outer items are one list on level 0, the number in front.
    const QByteArray rtf = RtfWriter::write(*editor.document());
    // Both top paragraphs carry \ls1\ilvl0, list 1 on level 0, so the pair occurs exactly twice;
    // 2. followed by \tab} shows the number written out before the text.
    EXPECT_EQ(rtf.count("\\ls1\\ilvl0"), 2) << rtf.constData();
    EXPECT_TRUE(rtf.contains("2.\\tab}")) << rtf.constData();
}

// Each outline test runs once by button and once by dialog, named Button and Dialog.
INSTANTIATE_TEST_SUITE_P(Ways, RichTextOutline, ::testing::Values(Way::Button, Way::Dialog),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param == Way::Button ? "Button" : "Dialog");
                         });

namespace {

// How paragraphs get selected: a drag with the left button, or Shift with
// the arrow keys, from the top down (the caret ends in the last paragraph)
// or from the bottom up (it ends in the first).
enum class Selecting { DragDown, DragUp, ShiftDown, ShiftUp };

// Gives the suffix in test names; the last return only covers values outside the enum.
const char* nameOf(Selecting way) {
    switch (way) {
    case Selecting::DragDown:
        return "DraggedDown";
    case Selecting::DragUp:
        return "DraggedUp";
    case Selecting::ShiftDown:
        return "ShiftDown";
    case Selecting::ShiftUp:
        return "ShiftUp";
    }
    return "";
}

// Lets gtest print a Selecting parameter by name.
void PrintTo(Selecting way, std::ostream* os) {
    *os << nameOf(way);
}

// A paragraph's starting list: None means plain, so {} is a plain paragraph and
// {ListKind::Decimal} a decimal item on level 0.
struct Item {
    ListKind kind = ListKind::None;
    int level = 0;
};

// before has one Item per paragraph; shown is read only by the dialog tests and stays None on
// level 0 elsewhere.
struct SelectionCase {
    const char* name;
    QList<Item> before;
    int first, last; // the paragraphs selected
    QStringList after;
    Item shown = {}; // what the bullets dialog opens with
};

// Prints only the case name, keeping the list members out of gtest's output.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

// Three paragraphs given lists, then some of them selected, each case every
// way of selecting.
class RichTextListSelection
    : public RichTextLists,
      public ::testing::WithParamInterface<std::tuple<SelectionCase, Selecting>> {
public:
    // Each case is paired with all four ways: five numbering cases give twenty tests, three dialog
    // cases twelve.
    static auto everyWay(std::initializer_list<SelectionCase> cases) {
        return ::testing::Combine(::testing::ValuesIn(std::vector<SelectionCase>(cases)),
                                  ::testing::Values(Selecting::DragDown, Selecting::DragUp,
                                                    Selecting::ShiftDown, Selecting::ShiftUp));
    }
    static std::string
    caseName(const ::testing::TestParamInfo<std::tuple<SelectionCase, Selecting>>& info) {
        // Case name followed by way, for example NoListShiftUp.
        return std::string(std::get<0>(info.param).name) + nameOf(std::get<1>(info.param));
    }

protected:
    void start(const QList<Item>& items) {
        // Resets the text, then puts each paragraph that has a kind into its list directly through
        // ListEditing, without the dialog; item i goes to paragraph i.
        editor.setPlainText(QStringLiteral("甲段 plain a\n乙项 item b ' or '1'='1\n丙项 item c"));
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].kind == ListKind::None)
                continue;
            QTextCursor c(editor.document()->findBlockByNumber(i));
            ListEditing::apply(c, items[i].kind, items[i].level);
        }
        // Focus, so that QTest key clicks land in the editor.
        editor.setFocus();
    }
    QPoint pointAt(int position) const {
        QTextCursor c(editor.document());
        c.setPosition(position);
        // The centre of the caret rectangle at that position, in the viewport's coordinates, which
        // is where the mouse events are sent.
        return editor.cursorRect(c).center();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&editor, k, modifiers);
    }
    // Selects the paragraphs `first` to `last` whole, as `way` does.
    void select(int first, int last, Selecting way) {
        const QTextBlock top = editor.document()->findBlockByNumber(first);
        const QTextBlock bottom = editor.document()->findBlockByNumber(last);
        // end is after the last paragraph's final character, before its separator. For paragraph 0
        // alone, 甲段 plain a, start is 0 and the length 11, so end is 10.
        const int start = top.position(), end = bottom.position() + bottom.length() - 1;
        // Down ways put the anchor at start and the caret at end; Up ways swap them.
        const bool down = way == Selecting::DragDown || way == Selecting::ShiftDown;
        switch (way) {
        case Selecting::DragDown:
        case Selecting::DragUp: {
            // Press at one end, move, and release at the other; the direction of the drag decides
            // which end is the anchor.
            const QPoint from = pointAt(down ? start : end), to = pointAt(down ? end : start);
            QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(editor.viewport(), to);
            QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, to);
            break;
        }
        case Selecting::ShiftDown:
            // Ctrl+Home goes to the document start, plain Down reaches `first`, Shift+Down extends
            // to `last`, and Shift+End to its end. This counts each paragraph as one line, which
            // the asserts below check.
            key(Qt::Key_Home, Qt::ControlModifier);
            key(Qt::Key_Down, {}, first);
            key(Qt::Key_Down, Qt::ShiftModifier, last - first);
            key(Qt::Key_End, Qt::ShiftModifier);
            break;
        case Selecting::ShiftUp:
            // From the end of `last`, Shift+Up climbs to `first` and Shift+Home takes the caret to
            // its start.
            key(Qt::Key_Home, Qt::ControlModifier);
            key(Qt::Key_Down, {}, last);
            key(Qt::Key_End);
            key(Qt::Key_Up, Qt::ShiftModifier, last - first);
            key(Qt::Key_Home, Qt::ShiftModifier);
            break;
        }
        // Anchor and caret must sit at the two computed ends; a failed ASSERT returns from select
        // only, and the test goes on.
        const QTextCursor c = editor.textCursor();
        ASSERT_EQ(c.anchor(), down ? start : end);
        ASSERT_EQ(c.position(), down ? end : start);
    }
};

// Two names for the same fixture, so each gets its own cases instantiated under Selections.
class RichTextNumberingSelection : public RichTextListSelection {};
class RichTextDialogSelection : public RichTextListSelection {};

} // namespace

// 编号 decides from every selected paragraph, whichever end the caret is
// at: all numbered, they leave their lists; otherwise they are all numbered.
TEST_P(RichTextNumberingSelection, DecidesFromTheWholeSelection) {
    const auto& [command, way] = GetParam();
    start(command.before);
    select(command.first, command.last, way);
    actions.action(Id::Numbering)->trigger();
    EXPECT_EQ(describeLists(*editor.document()), command.after);
    expectKept(editor);
}

// One plain paragraph in the selection means all are numbered: paragraph 0 joins the decimal list
// below it, giving 1. 2. 3. When all selected paragraphs are numbered they leave, and the third
// starts again at 1. Lower alpha and upper roman both count as numbered. The level-1 bullet that
// comes first sets the level for all three.
INSTANTIATE_TEST_SUITE_P(
    Selections, RichTextNumberingSelection,
    RichTextListSelection::everyWay(
        {SelectionCase{"APlainParagraphAndANumberedOne",
                       {{}, {ListKind::Decimal}, {ListKind::Decimal}},
                       0,
                       1,
                       {"甲段 plain a | list0 style-4 level0 marker'1.' left24",
                        "乙项 item b ' or '1'='1 | list0 style-4 level0 marker'2.' left24",
                        "丙项 item c | list0 style-4 level0 marker'3.' left24"}},
         SelectionCase{"TwoNumberedParagraphs",
                       {{ListKind::Decimal}, {ListKind::Decimal}, {ListKind::Decimal}},
                       0,
                       1,
                       {"甲段 plain a", "乙项 item b ' or '1'='1",
                        "丙项 item c | list0 style-4 level0 marker'1.' left24"}},
         SelectionCase{"NumberedInTwoKinds",
                       {{}, {ListKind::LowerAlpha}, {ListKind::UpperRoman}},
                       1,
                       2,
                       {"甲段 plain a", "乙项 item b ' or '1'='1", "丙项 item c"}},
         SelectionCase{"ABulletFirstGivesItsLevel",
                       {{ListKind::Circle, 1}, {}, {ListKind::LowerAlpha}},
                       0,
                       2,
                       {"甲段 plain a | list0 style-4 level1 marker'1.' left48",
                        "乙项 item b ' or '1'='1 | list0 style-4 level1 marker'2.' left48",
                        "丙项 item c | list0 style-4 level1 marker'3.' left48"}},
         SelectionCase{"APlainParagraphAfterANumberedOne",
                       {{ListKind::Decimal}, {}, {}},
                       0,
                       1,
                       {"甲段 plain a | list0 style-4 level0 marker'1.' left24",
                        "乙项 item b ' or '1'='1 | list0 style-4 level0 marker'2.' left24",
                        "丙项 item c"}}}),
    RichTextListSelection::caseName);

// The bullets dialog opens showing the list of the first selected paragraph
// that is in one, whichever end the caret is at; accepted as it opened, it
// puts all of them into that list.
TEST_P(RichTextDialogSelection, OpensWithTheSelectionsFirstList) {
    const auto& [command, way] = GetParam();
    start(command.before);
    select(command.first, command.last, way);
    // Start values that no case expects, so the checks show that acceptListDialog wrote both.
    ListKind shown = ListKind::Disc;
    int level = -1;
    // Records the kind and level the dialog opens with and accepts it unchanged; set up before the
    // trigger opens it.
    acceptListDialog(&shown, &level);
    actions.action(Id::Bullets)->trigger();
    EXPECT_EQ(shown, command.shown.kind);
    EXPECT_EQ(level, command.shown.level);
    EXPECT_EQ(describeLists(*editor.document()), command.after);
    expectKept(editor);
}

// ABulletAndANumberedOne: the square on level 2 is the first list in the selection, so both
// paragraphs end in a square list on level 2 at left72. NoList: the dialog opens on None, and
// accepting leaves all three paragraphs plain.
INSTANTIATE_TEST_SUITE_P(
    Selections, RichTextDialogSelection,
    RichTextListSelection::everyWay(
        {SelectionCase{"APlainParagraphAndANumberedOne",
                       {{}, {ListKind::Decimal}, {ListKind::Decimal}},
                       0,
                       1,
                       {"甲段 plain a | list0 style-4 level0 marker'1.' left24",
                        "乙项 item b ' or '1'='1 | list0 style-4 level0 marker'2.' left24",
                        "丙项 item c | list0 style-4 level0 marker'3.' left24"},
                       {ListKind::Decimal}},
         SelectionCase{"ABulletAndANumberedOne",
                       {{}, {ListKind::Square, 2}, {ListKind::UpperAlpha}},
                       1,
                       2,
                       {"甲段 plain a",
                        "乙项 item b ' or '1'='1 | list0 style-3 level2 marker'' left72",
                        "丙项 item c | list0 style-3 level2 marker'' left72"},
                       {ListKind::Square, 2}},
         SelectionCase{"NoList",
                       {{}, {}, {}},
                       0,
                       2,
                       {"甲段 plain a", "乙项 item b ' or '1'='1", "丙项 item c"},
                       {ListKind::None}}}),
    RichTextListSelection::caseName);

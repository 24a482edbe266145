/*
 * Drives the diary and document trees of a filled main window through their add, note, weather,
 * title and delete commands, then checks the tree nodes, the editor's text and the rows stored in
 * the database. Each test opens a fresh file from the template, with rows from a fill function
 * such as fillDiaryAndDocuments or fillSampleData. It then picks a tab, selects or right-clicks a
 * node and chooses a menu item or clicks the add button. The fixture's helpers wrap those gestures
 * and read values back through the workspace's own connection. That connection is the same one the
 * window writes with, so unsaved and saved states can be told apart.
 */
#include "core/diary_article_commands.h"

#include "controls/cn_calendar.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/content_views.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/record_ids.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/rich_text_input.h"
#include "support/sample_data.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace core;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::richtext::NativeFormat;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// The day, its tree key and the stored note id that fillDiaryAndDocuments inserts; tests look
// nodes up by these keys.
const QDate kDay(2024, 5, 15);
const QString kDayKey = QStringLiteral("2024-05-15");
const QString kOldNote = QStringLiteral("tesmora-2024-05-15 10-00-00");

// Loads a stored content body in the native rich-text format and returns its plain text. A body
// that fails to load yields a marker string, so the comparison fails visibly instead of passing on
// empty text.
QString storedText(const QByteArray& body) {
    QTextDocument doc;
    return NativeFormat::load(body, doc).ok() ? doc.toPlainText() : QStringLiteral("<unreadable>");
}

// The first line a new note or document is expected to start with: today's short date, then " by "
// and the user name.
QString byLine(const QString& user) {
    return platform::shortDate(QDate::currentDate()) + " by " + user;
}

// Window fixture whose helpers reach the controls, the workspace and the form built by
// FilledWindowFixture.
class DiaryArticleCommandsTest : public FilledWindowFixture {
protected:
    // A fresh file with the template; `fill` adds rows before the window opens.
    void open(
        const Fill& fill = [](platform::db::Connection&) {},
        const QString& user = QStringLiteral("tesmora")) {
        // The template must be in the file's folder before the window opens; a failed install ends
        // open without filling anything.
        ASSERT_TRUE(installStencil(file.folder()));
        openFilled(fill, user);
    }

    DCTree* diary() { return controls().TreeDiary; }
    DCTree* articles() { return controls().TreeArticle; }
    platform::richtext::RichViewEdit& editor() { return *controls().RichViewEdit; }
    // Diary and note tables are named per user and read from the login state, so callers quote
    // them with sqlName.
    QString diaryTable() { return workspace().LoginState.DiaryTable; }
    QString noteTable() { return workspace().LoginState.DiaryNoteTable; }

    // Reads a single value through the window's own connection, so it sees rows the commands have
    // written.
    QVariant scalar(const QString& sql) { return workspace().ADOConnection.scalar(sql); }
    QString firstLine() { return editor().document()->begin().text(); }

    // Opens the context menu with a right click on `node` and chooses `item`.
    bool choose(DCTree* tree, TreeNode* node, QAction* item) {
        rightClickNode(tree, node);
        // Reports whether the item was present in the menu, so a test can assert that a command is
        // not offered.
        const bool offered = clickMenuItem(controls().PopupMenu, item);
        // The menu is hidden after each choice, so the next right click opens it anew for its own
        // node.
        controls().PopupMenu->hide();
        return offered;
    }
    bool chooseWeather(TreeNode* day, QAction* weather) {
        rightClickNode(diary(), day);
        QAction* setWeather = controls().item(PopupItem::SetWeather);
        // The weather items sit in the submenu of SetWeather, so both levels must be offered; &&
        // skips the submenu when the parent is missing.
        const bool offered = clickMenuItem(controls().PopupMenu, setWeather) &&
                             clickMenuItem(setWeather->menu(), weather);
        controls().PopupMenu->hide();
        return offered;
    }
};

// A day of 2024-05-15 with a note, and two documents with a stored file.
void fillDiaryAndDocuments(platform::db::Connection& c) {
    // The day's weather is stored as "6", the same value the template-seeded entry gets alongside
    // the sunny icon in the first test.
    c.execute("insert into \"my_diary_tesmora\" (inputdate,weather,username,content) "
              "values ('2024-05-15','6','tesmora',?)",
              {nativeBody("原来的日记")});
    c.execute("insert into \"my_diarynote_tesmora\" (id,parentid,title,username) "
              "values ('tesmora-2024-05-15 10-00-00','2024-05-15','旧备注','tesmora')");
    // DOC1 is a root, since parentid '0' is what the tests read back for top-level documents, and
    // DOC2 is its child with no content. DOC1's body starts with two blanks for the SetTitle test.
    c.execute("insert into my_article (id,parentid,title,username,content) values "
              "('DOC1','0','甲文档','tesmora',?),('DOC2','DOC1','乙文档','tesmora',null)",
              {nativeBody("  新的标题 \n正文")});
}

// With an empty diary, entering the tab alone creates today's entry under its month node and seeds
// the editor. The editor gets a title line with the sunny suffix and the template body, and is
// left modified.
TEST_F(DiaryArticleCommandsTest, TheButtonAddsTodaysEntryOnceSeededFromTheTemplate) {
    open();
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    const QDate today = QDate::currentDate();
    TreeNode* day = diary()->selectedNode();
    ASSERT_NE(day, nullptr) << "entering an empty diary adds today";
    EXPECT_EQ(day->dataText(), platform::shortDate(today));
    EXPECT_EQ(day->imageIndex(), nkDiarySunny);
    EXPECT_EQ(day->parentNode()->dataText(), QString::number(today.month()));
    EXPECT_EQ(firstLine(), controls::TCnCalendar::DateTitleText(today) + "【天气：晴】");
    EXPECT_GT(editor().document()->blockCount(), 1) << "the template's body follows";
    EXPECT_TRUE(editor().isModified());

    // A second add for a day that already exists only reselects it; the count stays 1 and the
    // stored weather stays "6".
    controls().BtnAddNode->click();
    EXPECT_EQ(diary()->selectedNode(), day) << "an existing entry is only selected";
    EXPECT_EQ(scalar("select count(*) from " + sqlName(diaryTable())).toInt(), 1);
    EXPECT_EQ(scalar("select weather from " + sqlName(diaryTable())).toString(), "6");
}

// The calendar date lies outside the filled month, so the command must build its year and month
// nodes too. For 2023-02-03 these are "2023年" over "02月" over "03日 FRI", and exactly one row is
// stored.
TEST_F(DiaryArticleCommandsTest, TheCalendarAsksForItsOwnDateWithTheYearAndMonthItLacks) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    const QDate date(2023, 2, 3);
    controls().CnCalendar->SetCalendarDate(date);
    form().diaryArticleCommands().PopupMenuAddDiaryClick(controls().CnCalendar);
    TreeNode* day = diary()->selectedNode();
    ASSERT_EQ(day->dataText(), "2023-02-03");
    EXPECT_EQ(day->text(), "03日 FRI");
    EXPECT_EQ(day->parentNode()->text(), "02月");
    EXPECT_EQ(day->parentNode()->parentNode()->text(), "2023年");
    EXPECT_EQ(firstLine(), controls::TCnCalendar::DateTitleText(date) + "【天气：晴】");
    EXPECT_EQ(
        scalar("select count(*) from " + sqlName(diaryTable()) + " where inputdate='2023-02-03'")
            .toInt(),
        1);
}

TEST_F(DiaryArticleCommandsTest, ANoteKeepsTheDaysUnsavedTextAndGoesLastUnderTheDay) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* day = nodeWithKey(diary(), kDayKey);
    ASSERT_TRUE(diary()->setSelectedNode(day));
    editor().moveCursor(QTextCursor::End);
    // The appended text holds a quote, so the save that precedes the note must store it intact.
    commitText(&editor(), QStringLiteral("，补记'一句"));

    ASSERT_TRUE(choose(diary(), day, controls().item(PopupItem::AddDiaryNote)));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    // Adding the note first saved the day's unsaved text into the diary row.
    EXPECT_EQ(storedText(scalar("select content from " + sqlName(diaryTable())).toByteArray()),
              "原来的日记，补记'一句");

    TreeNode* note = diary()->selectedNode();
    ASSERT_NE(note, day);
    EXPECT_EQ(note->parentNode(), day);
    EXPECT_EQ(note, day->lastChild());
    // Two children: the note loaded from the fill plus the new one, so the old note was not loaded
    // a second time.
    EXPECT_EQ(day->childCount(), 2) << "the day's earlier note loaded once, before";
    EXPECT_EQ(note->text(), "日记备注");
    EXPECT_EQ(note->imageIndex(), nkDiaryNote);
    EXPECT_TRUE(
        note->dataText().startsWith("tesmora-" + platform::shortDate(QDate::currentDate())));
    EXPECT_EQ(scalar("select title from " + sqlName(noteTable()) +
                     " where id=" + sqlText(note->dataText()) + " and parentid='2024-05-15'")
                  .toString(),
              "日记备注");
    // The new note also becomes the workspace's current node, and the editor starts it with the
    // dated byline.
    EXPECT_EQ(workspace().FCurrentNode.get(), note);
    EXPECT_EQ(firstLine(), byLine("tesmora"));
    EXPECT_TRUE(editor().isModified());
}

TEST_F(DiaryArticleCommandsTest, ANoteBesideANoteGoesUnderTheSameDay) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* old = nodeWithKey(diary(), kOldNote);
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(diary()->setSelectedNode(old));
    ASSERT_TRUE(choose(diary(), old, controls().item(PopupItem::AddDiaryNote)));
    TreeNode* note = diary()->selectedNode();
    // With a note selected, the new note goes under that note's day, not under the note.
    EXPECT_EQ(note->parentNode(), old->parentNode());
    EXPECT_EQ(note, old->parentNode()->lastChild());
}

TEST_F(DiaryArticleCommandsTest, WhenTheDaysTextCannotBeSavedTheNoteIsNotSeededOverIt) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* day = nodeWithKey(diary(), kDayKey);
    ASSERT_TRUE(diary()->setSelectedNode(day));
    commitText(&editor(), QStringLiteral("保存不了的文字"));
    // Dropping the diary table makes the save before the note fail. The command must then stop:
    // the day stays selected, its text stays in the editor, and exactly one message is shown.
    workspace().ADOCommand.execute("drop table " + sqlName(diaryTable()));

    ASSERT_TRUE(choose(diary(), day, controls().item(PopupItem::AddDiaryNote)));
    EXPECT_EQ(diary()->selectedNode(), day);
    EXPECT_TRUE(editor().toPlainText().contains("保存不了的文字"));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(DiaryArticleCommandsTest, RainChangesTheIconAndFirstLineAtOnceAndTheStoredWeatherOnSave) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* day = nodeWithKey(diary(), kDayKey);
    ASSERT_TRUE(diary()->setSelectedNode(day));
    ASSERT_TRUE(chooseWeather(day, controls().PopupMenuRainy));
    // Both the normal and the selected icon change at once.
    EXPECT_EQ(day->imageIndex(), nkDiaryRainy);
    EXPECT_EQ(day->selectedIndex(), nkDiaryRainy);
    EXPECT_EQ(firstLine(), controls::TCnCalendar::DateTitleText(kDay) + "【天气：雨】");
    const QString weather = "select weather from " + sqlName(diaryTable());
    // The stored weather changes only when the text is saved: "6" before, "8" after BtnSaveClick,
    // with the first stored line carrying the rain suffix.
    EXPECT_EQ(scalar(weather).toString(), "6") << "held until the text is saved";

    form().contentViews().BtnSaveClick();
    EXPECT_EQ(scalar(weather).toString(), "8");
    EXPECT_EQ(storedText(scalar("select content from " + sqlName(diaryTable())).toByteArray())
                  .section('\n', 0, 0),
              controls::TCnCalendar::DateTitleText(kDay) + "【天气：雨】");

    // Reopening the menu checks the item matching the day's weather, here rain instead of sunny.
    rightClickNode(diary(), day);
    EXPECT_TRUE(controls().PopupMenuRainy->isChecked());
    EXPECT_FALSE(controls().PopupMenuSunny->isChecked());
    controls().PopupMenu->hide();
}

// The note's menu is opened and closed, then the snowy item is triggered directly. The parent
// day's icon must stay sunny and the editor must stay unmodified.
TEST_F(DiaryArticleCommandsTest, AWeatherItemLeftOverFromANoteChangesNothing) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* old = nodeWithKey(diary(), kOldNote);
    rightClickNode(diary(), old);
    controls().PopupMenu->hide();
    controls().PopupMenuSnowy->trigger();
    EXPECT_EQ(old->parentNode()->imageIndex(), nkDiarySunny);
    EXPECT_FALSE(editor().isModified());
}

// A sibling of a root document is appended as the last root, stored with parentid '0' and titled
// "新文档".
TEST_F(DiaryArticleCommandsTest, ASiblingOfATopLevelDocumentIsAtTheTopLevel) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* first = articles()->firstRoot();
    ASSERT_EQ(first->text(), "甲文档");
    ASSERT_TRUE(choose(articles(), first, controls().item(PopupItem::AddArticleNeighbour)));
    TreeNode* added = articles()->selectedNode();
    EXPECT_EQ(added->parentNode(), nullptr);
    EXPECT_EQ(added, articles()->rootAt(articles()->topLevelItemCount() - 1));
    EXPECT_EQ(added->text(), "新文档");
    EXPECT_EQ(added->imageIndex(), nkArticle);
    EXPECT_EQ(
        scalar("select parentid from my_article where id=" + sqlText(added->dataText())).toString(),
        "0");
    EXPECT_EQ(
        scalar("select title from my_article where id=" + sqlText(added->dataText())).toString(),
        "新文档");
    EXPECT_EQ(firstLine(), byLine("tesmora"));
}

TEST_F(DiaryArticleCommandsTest, TheButtonAddsTodayToADiaryEmptiedOfItsOnlyDay) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    // The confirmation dialog is answered yes so the delete goes through.
    dialogs.answer(true);
    ASSERT_TRUE(
        choose(diary(), nodeWithKey(diary(), kDayKey), controls().item(PopupItem::DeleteNode)));
    // Deleting the only day empties the tree and clears the current node, yet the add button must
    // stay enabled.
    ASSERT_EQ(diary()->topLevelItemCount(), 0);
    ASSERT_EQ(workspace().FCurrentNode.get(), nullptr);
    ASSERT_TRUE(controls().BtnAddNode->isEnabled());

    // With no node to work from, the button adds today's entry as a new root and makes it current.
    QTest::mouseClick(controls().BtnAddNode, Qt::LeftButton);
    const QString today = platform::shortDate(QDate::currentDate());
    TreeNode* day = diary()->selectedNode();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->dataText(), today);
    EXPECT_EQ(workspace().FCurrentNode.get(), day);
    EXPECT_EQ(scalar("select inputdate from " + sqlName(diaryTable())).toString(), today);
    EXPECT_EQ(firstLine(),
              controls::TCnCalendar::DateTitleText(QDate::currentDate()) + "【天气：晴】");
}

// The same for documents: with the tree emptied, the button adds one root document stored with
// parentid '0'.
TEST_F(DiaryArticleCommandsTest, TheButtonAddsARootDocumentToAnEmptiedDocumentTree) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    dialogs.answer(true);
    ASSERT_TRUE(
        choose(articles(), articles()->firstRoot(), controls().item(PopupItem::DeleteNode)));
    ASSERT_EQ(articles()->topLevelItemCount(), 0);
    ASSERT_EQ(workspace().FCurrentNode.get(), nullptr);
    ASSERT_TRUE(controls().BtnAddNode->isEnabled());

    QTest::mouseClick(controls().BtnAddNode, Qt::LeftButton);
    ASSERT_EQ(articles()->topLevelItemCount(), 1);
    TreeNode* added = articles()->firstRoot();
    EXPECT_EQ(articles()->selectedNode(), added);
    EXPECT_EQ(added->text(), "新文档");
    EXPECT_EQ(added->imageIndex(), nkArticle);
    EXPECT_EQ(
        scalar("select parentid from my_article where id=" + sqlText(added->dataText())).toString(),
        "0");
    EXPECT_EQ(firstLine(), byLine("tesmora"));
}

TEST_F(DiaryArticleCommandsTest, AChildGoesLastUnderTheDocumentAndTheToolButtonAddsASibling) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* parent = nodeWithKey(articles(), "DOC2");
    ASSERT_NE(parent, nullptr);
    // AddArticle puts the child under the right-clicked node; its parentid is stored as "DOC2".
    ASSERT_TRUE(choose(articles(), parent, controls().item(PopupItem::AddArticle)));
    TreeNode* child = articles()->selectedNode();
    EXPECT_EQ(child->parentNode(), parent);
    EXPECT_EQ(
        scalar("select parentid from my_article where id=" + sqlText(child->dataText())).toString(),
        "DOC2");

    QTest::qWait(1100); // the id counts whole seconds
    // The button adds a sibling of the selected node, which is the new child, so it lands as the
    // last child of DOC2.
    controls().BtnAddNode->click();
    TreeNode* sibling = articles()->selectedNode();
    EXPECT_NE(sibling, child);
    EXPECT_EQ(sibling->parentNode(), parent);
    EXPECT_EQ(sibling, parent->lastChild());
}

TEST_F(DiaryArticleCommandsTest, ATakenIdIsRefusedWithTheEnginesTextAndNoNode) {
    const QDateTime now = QDateTime::currentDateTime();
    open([&](platform::db::Connection& c) {
        fillDiaryAndDocuments(c);
        // Ten documents take the ids of the user and the next ten seconds from now, so the id the
        // command forms is already used while the test runs. The insert fails, one message is
        // shown, no node is added and the selection stays on the first root.
        for (int s = 0; s < 10; ++s)
            c.execute("insert into my_article (id,parentid,title,username) values (?,'x','占用',"
                      "'tesmora')",
                      {userTimeId("tesmora", now.addSecs(s))});
    });
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* first = articles()->firstRoot();
    const int roots = articles()->topLevelItemCount();
    const int children = first->childCount();
    ASSERT_TRUE(choose(articles(), first, controls().item(PopupItem::AddArticle)));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(articles()->topLevelItemCount(), roots);
    EXPECT_EQ(first->childCount(), children);
    EXPECT_EQ(articles()->selectedNode(), first);
}

TEST_F(DiaryArticleCommandsTest, SetTitleTakesTheTrimmedSelectionAndIgnoresBlanks) {
    open(&fillDiaryAndDocuments);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* first = articles()->firstRoot();
    // DOC1 opens with its body in the editor: positions 0 and 1 are blanks, 2 to 5 the title
    // characters, 6 a blank, 7 the paragraph end.
    ASSERT_EQ(editor().toPlainText(), "  新的标题 \n正文");
    QAction* setTitle = controls().item(PopupItem::SetTitle);
    // Selects from `from` to `to` and chooses 设为标题 in the editor's menu,
    // opened with the menu key: a right click in the editor drops the selection.
    auto setTitleFrom = [&](int from, int to) {
        QTextCursor cursor(editor().document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor().setTextCursor(cursor);
        menuKey(editor().viewport(), editor().cursorRect().center());
        return clickMenuItem(controls().PopupMenu, setTitle);
    };

    // Positions 0 to 2 select only the two leading blanks; trimmed to nothing, the title is left
    // as "甲文档".
    ASSERT_TRUE(setTitleFrom(0, 2));
    EXPECT_EQ(first->text(), "甲文档") << "a selection of blanks sets nothing";
    // The selection 0 to 8 trims to the four title characters, which become the node's text.
    ASSERT_TRUE(setTitleFrom(0, 8)); // the first line with its blanks and paragraph end
    EXPECT_EQ(first->text(), "新的标题");

    // Not offered from the tree itself.
    EXPECT_FALSE(choose(articles(), first, setTitle));
}

// X3 is a stored file in the sample data. The add button records a my_reader row for X3 and the
// user instead of adding a document, so the root count and selection stay as they were.
TEST_F(DiaryArticleCommandsTest, ASiblingOfAStoredFileIsTheUsersReviewOfIt) {
    open(&fillSampleData, QStringLiteral("张三"));
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* file = nodeWithKey(articles(), "X3");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(articles()->setSelectedNode(file));
    const int documents = articles()->topLevelItemCount();
    controls().BtnAddNode->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(scalar("select count(*) from my_reader where bb='X3' and reader='张三'").toInt(), 1);
    EXPECT_EQ(articles()->topLevelItemCount(), documents);
    EXPECT_EQ(articles()->selectedNode(), file);
}

// A quote in the user name must pass through every insert: the day created on entering the tab,
// the note's username and the document id.
TEST_F(DiaryArticleCommandsTest, AUserWithAQuoteInTheNameAddsDaysNotesAndDocuments) {
    const QString user = QStringLiteral("O'Neil 赵");
    open(&fillSampleData, user);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    TreeNode* day = diary()->selectedNode();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(scalar("select username from " + sqlName(diaryTable())).toString(), user);
    ASSERT_TRUE(choose(diary(), day, controls().item(PopupItem::AddDiaryNote)));
    TreeNode* note = diary()->selectedNode();
    ASSERT_EQ(note->parentNode(), day);
    EXPECT_EQ(scalar("select username from " + sqlName(noteTable()) +
                     " where id=" + sqlText(note->dataText()))
                  .toString(),
              user);
    EXPECT_EQ(firstLine(), byLine(user));

    // The document selected on entering the tab has an id that starts with the user name and a
    // dash, and the same name in its username column.
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* document = articles()->selectedNode();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->dataText().startsWith(user + "-"));
    EXPECT_EQ(scalar("select username from my_article where id=" + sqlText(document->dataText()))
                  .toString(),
              user);
    // No message may appear in the whole run, from the first tab switch to the last.
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

} // namespace

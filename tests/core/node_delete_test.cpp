/*
 * Checks the delete command of the main, diary and document trees. It covers the confirmation,
 * which rows in related tables go with a node, when the owner rule refuses a node, and that a
 * failing statement leaves every row and node as before. Tests pick nodes by path or key and
 * delete them through the context menu or the Delete key, with the confirmation answered in
 * advance. They compare everyRow() snapshots, id lists and tree lookups. Several selected nodes
 * are handled from the last selected backwards, and a refusal ends the command. The diary tests
 * also check that the editor, format bar and batch commands turn off when the last day goes, and
 * come back with a new day.
 */
#include "core/node_delete.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/content_views.h"
#include "core/format_bar.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/tree_loading.h"
#include "platform/db/connection.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/disabled_look.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/table_rows.h"
#include "support/tree_paths.h"
#include "support/typing.h"

#include <QApplication>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// The one confirmation every delete asks, even for a multiple selection.
const QString kQuestion = QStringLiteral("将删除选定节点且无法恢复，请确认？");

// The sample rows with a third plan level (P1 > P3 > P5), open, carrying rows of
// every kind, 张三 also in 财务部, 周八 only in 研发部, the account renamed
// 工资卡 with a money row without a note, three files in 张三's folder (the
// middle one 李四's), a plan named with a quote trick, and a diary.
void fillDeleteData(platform::db::Connection& c) {
    fillSampleData(c);
    // PX's name is bound as a parameter, so its quotes reach the table as they are. The tests then
    // find and delete the plan by that text.
    c.execute("insert into my_plan (id,parentid,project,status) values ('P5','P3','孙计划','F'),"
              "('PX','01',?,'F')",
              {"' or '1'='1"});
    // Open again: a finished plan is not offered for deletion.
    c.execute("update my_plan set status='F' where id='P3'");
    // These work, project, file and review rows hang on P5 and P3, so a plan delete must clear
    // rows three plan levels deep.
    c.execute("insert into my_work (id,projectid) values ('W5','P5'),('W6','P3')");
    c.execute("insert into my_project (id,projectid,friendid) values ('J5','P5','F1')");
    c.execute("insert into my_docx (id,bb,filen,fileu) values ('X5','P5','孙计划.doc','张三'),"
              "('X6','P3','子计划.doc','张三'),('X8','FD1','附录.doc','李四'),"
              "('X9','FD1','总结.doc','张三')");
    // R5 reviews X5, which lies under P5; R6 reviews X2.
    c.execute("insert into my_reader (id,bb,reader) values ('R5','X5','李四'),('R6','X2','王五')");
    // F7 belongs to D1 only, while DM4 also puts F1 in D2; the department test tells the two
    // apart.
    c.execute("insert into my_friend (id,name,class) values ('F7','周八','F')");
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM4','F1','D2'),('DM5','F7','D1')");
    // The account's name is what the delete appends to the money notes; M5 has no note, so its
    // note becomes the suffix alone.
    c.execute("update my_bank set account='工资卡' where id='B1'");
    c.execute("insert into my_money (id,projectid,atdate,amount,accountid) values "
              "('M5','利息','2024-05-10',1.5,'B1')");
    // Two March days and one April day. N1 hangs on 2024-03-05, which has no day row here; the
    // month test adds that day.
    for (const char* day : {"2024-03-10", "2024-03-20", "2024-04-02"})
        c.execute("insert into my_diary_tesmora (inputdate,username) values (?,'tesmora')", {day});
    c.execute(
        "insert into my_diarynote_tesmora (id,parentid,title,username) values "
        "('N1','2024-03-05','三月五日的备注','tesmora'),('N2','2024-04-02','四月','tesmora')");
    // The 2024 summary must stay while any day of 2024 remains, and go with the last one.
    c.execute("insert into my_diarysummary_tesmora (id,username) values ('2024','tesmora')");
}

class NodeDeleteTest : public FilledWindowFixture {
protected:
    void open(const char* user = "tesmora") {
        openFilled(&fillDeleteData, QString::fromUtf8(user));
    }

    DCTree* corvel() { return controls().TreeCorvel; }

    // Selects the node, opens the context menu on it and chooses 删除.
    TreeNode* deleteFromMenu(DCTree* tree, const QStringList& path) {
        TreeNode* node = select(tree, path);
        // Returns null before any click when the path is not in the tree, so the caller's
        // assertion reports it.
        if (!node)
            return nullptr;
        rightClickNode(tree, node);
        // EXPECT rather than ASSERT, since gtest's fatal assertions work only in functions that
        // return void.
        EXPECT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteNode)))
            << "not offered on " << path.join('/').toStdString();
        controls().PopupMenu->hide();
        return node;
    }
};

TEST_F(NodeDeleteTest, APlanWithTwoLevelsOfSubPlansLeavesNoRowThatReferredToThem) {
    open();
    // Yes is queued before the command; dialogs.asked records every question and message shown.
    dialogs.answer(true);
    ASSERT_NE(deleteFromMenu(corvel(), kProjects + "岚舟项目"), nullptr);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, "yesno");
    EXPECT_EQ(dialogs.asked[0].caption, "系统提示");
    EXPECT_EQ(dialogs.asked[0].text, kQuestion);
    EXPECT_EQ(dialogs.asked[0].icon, platform::ui::Icon::Warning);

    // The plan and both levels below it.
    const QString gone = QStringLiteral("('P1','P3','P5')");
    EXPECT_EQ(count("my_plan", "id in " + gone + " or parentid in " + gone), 0);
    EXPECT_EQ(count("my_work", "projectid in " + gone), 0);
    EXPECT_EQ(count("my_project", "projectid in " + gone), 0);
    EXPECT_EQ(count("my_docx", "bb in " + gone), 0);
    // R5 goes with X5; only the reviews of other files remain.
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2"})) << "the files' reviews go too";
    EXPECT_EQ(ids("my_plan"), QStringList({"P2", "P4", "PX"}));
    // Of the work rows, only W3 belongs to a plan that was not deleted.
    EXPECT_EQ(ids("my_work"), QStringList({"W3"}));
    EXPECT_EQ(nodeWithKey(corvel(), "P1"), nullptr);
    EXPECT_NE(nodeWithKey(corvel(), "P2"), nullptr);
}

TEST_F(NodeDeleteTest, ARightClickedNodeGoesNotTheOneSelectedBefore) {
    open();
    TreeNode* selected = select(corvel(), kProjects + "旧项目");
    TreeNode* pointed = nodeWithKey(corvel(), "PX");
    ASSERT_TRUE(selected && pointed);
    // The pointed plan carries the quote-bearing name.
    ASSERT_EQ(pointed->text(), "' or '1'='1");
    dialogs.answer(true);
    rightClickNode(corvel(), pointed);
    // The right-click makes the pointed node current before the menu opens, so the delete takes PX
    // and not the earlier selection P2.
    EXPECT_EQ(workspace().FCurrentNode.get(), pointed) << "its view shows before the menu";
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteNode)));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, kQuestion);
    // Only PX's row goes; the quotes in its name do not widen the delete to other plans.
    EXPECT_EQ(ids("my_plan"), QStringList({"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(nodeWithKey(corvel(), "PX"), nullptr);
    EXPECT_EQ(nodeWithKey(corvel(), "P2"), selected);
}

TEST_F(NodeDeleteTest, ARightClickOnOneOfTwoSelectedPlansDeletesBoth) {
    open();
    TreeNode* first = select(corvel(), kProjects + "旧项目");
    TreeNode* second = nodeWithKey(corvel(), "PX");
    ASSERT_TRUE(first && second);
    addToSelection(corvel(), second);
    dialogs.answer(true);
    // Right-clicking one node of a selection keeps the selection, so both plans go.
    rightClickNode(corvel(), first);
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteNode)));
    EXPECT_EQ(ids("my_plan"), QStringList({"P1", "P3", "P4", "P5"}));
    EXPECT_EQ(nodeWithKey(corvel(), "P2"), nullptr);
    EXPECT_EQ(nodeWithKey(corvel(), "PX"), nullptr);
    EXPECT_NE(nodeWithKey(corvel(), "P1"), nullptr);
}

TEST_F(NodeDeleteTest, AnsweringNoDeletesNothing) {
    open();
    const QStringList before = everyRow();
    dialogs.answer(false);
    TreeNode* plan = deleteFromMenu(corvel(), kProjects + "岚舟项目");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(dialogs.asked.size(), 1);
    // Answering no leaves every row and the same node.
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(nodeWithKey(corvel(), "P1"), plan);
}

TEST_F(NodeDeleteTest, TheDeleteKeyMovesABankAccountsMoneyToCashMarkedWithItsName) {
    open();
    TreeNode* account = select(corvel(), kFinance + "银行帐号" + "工资卡");
    ASSERT_NE(account, nullptr);
    dialogs.answer(true);
    // The Delete key asks the same confirmation as the menu item.
    QTest::keyClick(corvel(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(ids("my_bank").isEmpty());
    // The money rows move to the cash account, and each note gets @ and the account's name
    // appended; M5's note was empty, so it holds only the suffix.
    EXPECT_EQ(scalar("select note from my_money where id='M1'").toString(), "五月@工资卡");
    EXPECT_EQ(scalar("select note from my_money where id='M5'").toString(), "@工资卡");
    EXPECT_EQ(ids("my_money", "accountid='现金账户'"), QStringList({"M1", "M2", "M3", "M4", "M5"}));
    EXPECT_EQ(nodeWithKey(corvel(), "B1"), nullptr);
}

TEST_F(NodeDeleteTest, ADepartmentTakesItsOnlyThereMemberButKeepsOthersAndTheUser) {
    // 李四 is logged in and must keep a friend row even though the deleted department held them.
    open("李四");
    dialogs.answer(true);
    ASSERT_NE(deleteFromMenu(corvel(), kStaff + "研发部"), nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(ids("my_department"), QStringList({"D2"}));
    // The memberships of D1 go, including DM5.
    EXPECT_EQ(ids("my_department_menber"), QStringList({"DM3", "DM4"}));
    const QStringList friends = ids("my_friend");
    // A friend goes only when the deleted department was their sole one; friends in another
    // department, the logged-in user and friends in no department all stay.
    EXPECT_FALSE(friends.contains("F7")) << "周八 was only in 研发部";
    EXPECT_TRUE(friends.contains("F1")) << "张三 is in 财务部 too";
    EXPECT_TRUE(friends.contains("F2")) << "李四 is logged in";
    EXPECT_EQ(count("my_friend", "name='tesmora'"), 1);
    EXPECT_TRUE(friends.contains("F4")) << "in no department before: not this delete's business";
    EXPECT_EQ(nodeWithKey(corvel(), "D1"), nullptr);
}

TEST_F(NodeDeleteTest, OfThreeFilesTheLastGoesFirstAndAForeignOneStopsTheRest) {
    open("张三");
    TreeNode* own = select(corvel(), kFolders + "设计文档" + "需求.doc");
    ASSERT_NE(own, nullptr);
    TreeNode* foreign = nodeWithKey(corvel(), "X8");
    TreeNode* last = nodeWithKey(corvel(), "X9");
    ASSERT_TRUE(foreign && last);
    addToSelection(corvel(), foreign);
    addToSelection(corvel(), last);
    ASSERT_EQ(corvel()->selectionCount(), 3);

    dialogs.answer(true);
    // X9 is selected last and handled first, so it goes. X8 is 李四's and is refused, which ends the
    // command before X1.
    rightClickNode(corvel(), last);
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteNode)));

    ASSERT_EQ(messages(), QStringList({"删除失败！只能删除本人上传的资料文档。"}));
    EXPECT_EQ(dialogs.asked.last().icon, platform::ui::Icon::Error);
    EXPECT_EQ(ids("my_docx", "bb='FD1'"), QStringList({"X1", "X8"}));
    // No reviews go: none hang on X9, and X1 and X8 stay.
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2", "R5", "R6"}));
    EXPECT_EQ(nodeWithKey(corvel(), "X9"), nullptr);
    EXPECT_EQ(nodeWithKey(corvel(), "X8"), foreign);
    EXPECT_EQ(nodeWithKey(corvel(), "X1"), own);
}

TEST_F(NodeDeleteTest, AFailingStepLeavesEveryRowAndEveryNode) {
    open();
    // Any delete from my_work aborts, which breaks the plan delete partway through.
    workspace().ADOConnection.execute("create trigger keep_work before delete on my_work begin "
                                      "select raise(abort, '工作记录不可删除'); end");
    const QStringList before = everyRow();
    dialogs.answer(true);
    TreeNode* plan = deleteFromMenu(corvel(), kProjects + "岚舟项目");
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("工作记录不可删除")) << messages()[0].toStdString();
    // Everything done before the failing step is undone: rows are identical, P1 and P3 keep their
    // nodes, and P1 stays current.
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(nodeWithKey(corvel(), "P1"), plan);
    EXPECT_NE(nodeWithKey(corvel(), "P3"), nullptr);
    EXPECT_EQ(workspace().FCurrentNode.get(), plan);
}

// One kind of node deleted through the menu, with the user it runs as and the rows expected to go.
struct KindCase {
    const char* name;
    const char* user;
    QStringList path;
    const char* key;
    // Non-empty: the one message expected, with the node staying.
    const char* refusal; // empty: the node goes
    // Rows removed from the before snapshot to give the expected after state; empty when refused.
    QStringList gone;    // "table:id" rows that go
};

// gtest prints the case by its name in test output.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletesTheKind : public NodeDeleteTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DeletesTheKind, WithWhatHangsOnIt) {
    const KindCase& c = GetParam();
    open(c.user);
    const QStringList before = everyRow();
    dialogs.answer(true);
    TreeNode* node = deleteFromMenu(corvel(), c.path);
    ASSERT_NE(node, nullptr);
    // The same check serves both outcomes, since a refused case lists no rows as gone.
    EXPECT_EQ(everyRow(), withoutRows(before, c.gone));
    const QString refusal = QString::fromUtf8(c.refusal);
    if (refusal.isEmpty()) {
        EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
        EXPECT_EQ(nodeWithKey(corvel(), QString::fromUtf8(c.key)), nullptr);
    } else {
        EXPECT_EQ(messages(), QStringList({refusal}));
        EXPECT_EQ(nodeWithKey(corvel(), QString::fromUtf8(c.key)), node);
    }
}

// The own-folder case also takes X8 and its review, though 李四 uploaded X8: the owner check there
// is on the folder, and everything inside goes with it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeletesTheKind,
    ::testing::Values(
        KindCase{"plan named with a quote trick",
                 "tesmora",
                 kProjects + "' or '1'='1",
                 "PX",
                 "",
                 {"my_plan:PX"}},
        KindCase{"sub-plan", "tesmora", kProjects + "岚舟项目" + "子计划甲", "P3", "",
                 QStringList{"my_plan:P3", "my_plan:P5", "my_work:W5", "my_work:W6",
                             "my_project:J3", "my_project:J5", "my_docx:X5", "my_docx:X6",
                             "my_reader:R5"}},
        KindCase{"subject with a quote",
                 "tesmora",
                 kFinance + "日常收支" + "O'Neil's 书",
                 "O'Neil's 书",
                 "",
                 {"my_money:M4"}},
        KindCase{"level-3 category",
                 "tesmora",
                 kStock + "机械" + "紧固件" + "螺栓",
                 "螺栓",
                 "",
                 {"my_library:L1", "my_application:A1", "my_application:A2"}},
        KindCase{
            "support item", "tesmora", kSupport + "服务器" + "硬盘", "S2", "", {"my_support:S2"}},
        KindCase{"own folder", "张三", kFolders + "设计文档", "FD1", "",
                 QStringList{"my_doct:FD1", "my_doct:FD2", "my_docx:X1", "my_docx:X8", "my_docx:X9",
                             "my_reader:R1", "my_reader:R2"}},
        KindCase{"someone else's folder",
                 "李四",
                 kFolders + "设计文档",
                 "FD1",
                 "删除失败！只能删除本人创建的资料类别。",
                 {}}));

TEST_F(NodeDeleteTest, ASupportItemsParentIsRolledUpAgain) {
    open();
    // A large amount on S2 makes the later roll-up visible.
    workspace().ADOConnection.execute("update my_support set amount_rmb=7200 where id='S2'");
    // Viewing the parent makes it the set of its one sub-item.
    select(corvel(), kSupport + "服务器");
    ASSERT_EQ(scalar("select amount_rmb from my_support where id='S1'").toDouble(), 7200.0);
    dialogs.answer(true);
    ASSERT_NE(deleteFromMenu(corvel(), kSupport + "服务器" + "硬盘"), nullptr);
    // With S2 gone, S1 has no sub-item left, and its quantity and amount roll up to zero.
    EXPECT_EQ(scalar("select quantity from my_support where id='S1'").toDouble(), 0.0);
    EXPECT_EQ(scalar("select amount_rmb from my_support where id='S1'").toDouble(), 0.0);
}

class DiaryDeleteTest : public NodeDeleteTest {
protected:
    // Opens the window and switches to the diary section so that the diary tree is loaded.
    void SetUp() override {
        open();
        controls().TabBar->SetActiveSection(controls().TabBarDiary);
    }
    DCTree* diary() { return controls().TreeDiary; }
    // The diary days still stored, as yyyy-MM-dd strings in date order.
    QStringList days() {
        QStringList out;
        platform::db::Query q(workspace().ADOConnection);
        q.setSql("select inputdate from my_diary_tesmora order by inputdate");
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asDate().toString("yyyy-MM-dd");
        return out;
    }
};

TEST_F(DiaryDeleteTest, AMonthGoesByItsDatesThoughItsDaysAreOutOfOrder) {
    // A day that stands after the month's later days in the tree.
    workspace().ADOConnection.execute(
        "insert into my_diary_tesmora (inputdate,username) values ('2024-03-05','tesmora')");
    TreeNode* march = nodeAt(diary(), {"2024年", "03月"});
    ASSERT_NE(march, nullptr);
    // The day is appended after 03-10 and 03-20, out of date order, so a delete that used only the
    // month's first and last children would miss it.
    TreeLoading::addNode(*diary(), march, "05日 TUR", nkDiarySunny, "2024-03-05");
    ASSERT_EQ(march->childCount(), 3);
    ASSERT_EQ(march->lastChild()->dataText(), "2024-03-05");

    ASSERT_TRUE(diary()->setSelectedNode(march));
    dialogs.answer(true);
    QTest::keyClick(diary(), Qt::Key_Delete);
    // March's three days and N1, whose date is 03-05, go; April, its note N2 and the 2024 summary
    // stay.
    EXPECT_EQ(days(), QStringList({"2024-04-02"}));
    EXPECT_EQ(ids("my_diarynote_tesmora"), QStringList({"N2"}));
    EXPECT_EQ(nodeAt(diary(), {"2024年", "03月"}), nullptr);
    EXPECT_NE(nodeAt(diary(), {"2024年", "04月"}), nullptr);
    EXPECT_EQ(ids("my_diarysummary_tesmora"), QStringList({"2024"}));
}

TEST_F(DiaryDeleteTest, TheLastDayOfAYearTakesItsMonthYearAndSummary) {
    ASSERT_TRUE(diary()->setSelectedNode(nodeAt(diary(), {"2024年", "03月"})));
    dialogs.answer(true);
    // After March goes, April's only day is the last day of 2024.
    QTest::keyClick(diary(), Qt::Key_Delete);
    TreeNode* april = nodeAt(diary(), {"2024年", "04月"});
    ASSERT_NE(april, nullptr);
    ASSERT_EQ(april->childCount(), 1);
    ASSERT_TRUE(diary()->setSelectedNode(april->firstChild()));
    dialogs.answer(true);
    QTest::keyClick(diary(), Qt::Key_Delete);
    EXPECT_TRUE(days().isEmpty());
    EXPECT_TRUE(ids("my_diarynote_tesmora").isEmpty());
    // The last day takes its month, its year and the year's summary with it.
    EXPECT_TRUE(ids("my_diarysummary_tesmora").isEmpty());
    EXPECT_EQ(diary()->topLevelItemCount(), 0);
}

// The editor never keeps the body of a day that is gone: with no day left
// it is empty and takes no typing, which no save could store.
TEST_F(DiaryDeleteTest, TheLastDayGoneLeavesNothingToTypeInto) {
    // Deleting the year node removes every day.
    ASSERT_TRUE(diary()->setSelectedNode(nodeAt(diary(), {"2024年"})));
    dialogs.answer(true);
    QTest::keyClick(diary(), Qt::Key_Delete);
    ASSERT_EQ(diary()->topLevelItemCount(), 0);
    workspace().ADOConnection.execute(
        "insert into my_diary_tesmora (inputdate,username) values ('2026-12-13','tesmora')");
    // A new day makes the editor writable again; the typed text below is left unsaved.
    form().treeLoading().AddDiaryDateNode(QDate(2026, 12, 13));
    platform::richtext::RichViewEdit* editor = controls().RichViewEdit;
    ASSERT_FALSE(editor->isReadOnly());
    typeText(editor, QStringLiteral("将被删除的一天 ' or '1'='1"));
    ASSERT_EQ(controls().StatusBar->text(), QStringLiteral(" 电子日记：2026-12-13"));
    ASSERT_TRUE(controls().MenuFileBatchInputDiary->isEnabled());
    FormatBar& bar = form().contentViews().formatBar();
    const QList<controls::TKvxDynaButon*> bodyButtons = {
        bar.BtnSave,         bar.BtnPaste,           bar.BtnBold,
        bar.BtnLeft,         bar.BtnReplace,         bar.BtnInserPic,
        bar.BtnInsertTable,  bar.BtnNumberingBullet, bar.BtnNumberingnsArabic,
        bar.BtnSpaceAfterInc};
    // Pictures of the buttons while enabled, for comparison once they are turned off and on again.
    QList<QImage> enabledLooks;
    for (controls::TKvxDynaButon* button : bodyButtons)
        enabledLooks << button->grab().toImage();
    // Saved to the test folder for looking at; the checks compare the pictures below.
    EXPECT_TRUE(controls().PanelFormatBar->grab().save(file.folder() + "/可用的格式条.png"));

    dialogs.answer(true);
    QTest::keyClick(diary(), Qt::Key_Delete);
    EXPECT_EQ(diary()->topLevelItemCount(), 0);
    EXPECT_TRUE(days().isEmpty());
    // The deleted day's body is not kept: the editor is empty and read-only, and the status bar is
    // blank.
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_TRUE(controls().StatusBar->text().isEmpty());
    for (QAction* command :
         {controls().MenuFileBatchInputDiary, controls().MenuFileBatchInputDiaryNote,
          controls().MenuFileBatchOutputDiary, controls().MenuToolsSearch})
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();

    // Keys reach nothing, and no input method is offered the editor.
    QTest::keyClicks(editor, QStringLiteral("abc"));
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    // Clicking Save while no day exists must ask nothing and store no day.
    const int asked = int(dialogs.asked.size());
    QTest::mouseClick(bar.BtnSave, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogs.asked.size(), asked);
    EXPECT_TRUE(days().isEmpty());

    // Nothing on the format bar may change or save the emptied editor.
    QList<QWidget*> bodyCommands(bodyButtons.begin(), bodyButtons.end());
    bodyCommands << bar.ComboBoxFontName << bar.ComboBoxFontSize;
    for (QWidget* command : bodyCommands)
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    // And each of its buttons looks it: grey, its picture faded.
    EXPECT_TRUE(controls().PanelFormatBar->grab().save(file.folder() + "/停用的格式条.png"));
    // Each button must look turned off when compared with its own enabled picture.
    for (int i = 0; i < bodyButtons.size(); ++i)
        EXPECT_TRUE(looksDisabled(bodyButtons[i]->grab().toImage(), enabledLooks[i]))
            << bodyButtons[i]->objectName().toStdString();
    // Clicks on disabled buttons open no popup, add no table or list, and leave the editor
    // unmodified.
    QTest::mouseClick(bar.BtnInsertTable, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(bar.BtnNumberingnsArabic, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(editor->document()->rootFrame()->childFrames().size(), 0);
    EXPECT_EQ(editor->textCursor().currentList(), nullptr);
    EXPECT_FALSE(editor->isModified());

    // Nor does the editor's context menu offer them.
    const QList<PopupItem> editing = {PopupItem::Undo,    PopupItem::Redo,  PopupItem::Copy,
                                      PopupItem::Cut,     PopupItem::Paste, PopupItem::SelectAll,
                                      PopupItem::Replace, PopupItem::Insert};
    // Right-clicks the editor and returns the editing items that are enabled; each item must still
    // be shown, only turned off.
    const auto offered = [&] {
        rightClick(editor->viewport(), QPoint(20, 20));
        EXPECT_TRUE(controls().PopupMenu->isVisible());
        QStringList enabled;
        for (PopupItem item : editing) {
            EXPECT_TRUE(controls().item(item)->isVisible());
            if (controls().item(item)->isEnabled())
                enabled << controls().item(item)->text();
        }
        controls().PopupMenu->close();
        return enabled;
    };
    EXPECT_EQ(offered(), QStringList());

    // A new day brings them back.
    workspace().ADOConnection.execute(
        "insert into my_diary_tesmora (inputdate,username) values ('2026-12-14','tesmora')");
    form().treeLoading().AddDiaryDateNode(QDate(2026, 12, 14));
    ASSERT_FALSE(editor->isReadOnly());
    for (QWidget* command : bodyCommands)
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    // Turned back on, the buttons look pixel for pixel as they did before.
    for (int i = 0; i < bodyButtons.size(); ++i)
        EXPECT_EQ(bodyButtons[i]->grab().toImage(), enabledLooks[i])
            << bodyButtons[i]->objectName().toStdString();
    typeText(editor, QStringLiteral("新的一天"));
    // Once text is typed, Undo, Paste, Select All, Replace and Insert are enabled; Redo, Copy and
    // Cut stay off.
    EXPECT_EQ(offered(), (QStringList{"撤销", "粘贴", "全选", "查找替换&", "插入&"}));
}

TEST_F(DiaryDeleteTest, SelectedNotesGoAndTheirDayStays) {
    TreeNode* april = nodeAt(diary(), {"2024年", "04月"});
    ASSERT_NE(april, nullptr);
    diary()->expandNode(april);
    TreeNode* note = nodeWithKey(diary(), "N2");
    ASSERT_NE(note, nullptr);
    // A note is selected on its own, so only the note goes.
    ASSERT_TRUE(diary()->setSelectedNode(note));
    dialogs.answer(true);
    QTest::keyClick(diary(), Qt::Key_Delete);
    EXPECT_EQ(ids("my_diarynote_tesmora"), QStringList({"N1"}));
    EXPECT_EQ(nodeWithKey(diary(), "N2"), nullptr);
    // All three days stay.
    EXPECT_EQ(days(), QStringList({"2024-03-10", "2024-03-20", "2024-04-02"}));
}

TEST_F(NodeDeleteTest, ADocumentGoesWithItsSubDocumentsAndStoredFiles) {
    open("张三");
    // Every document below 周报 is 张三's own.
    workspace().ADOConnection.execute("update my_article set username='张三' where id='AR2'");
    workspace().ADOConnection.execute(
        "insert into my_reader (id,bb,reader) values ('R9','X3','李四')");
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    DCTree* articles = controls().TreeArticle;
    TreeNode* report = nodeWithKey(articles, "AR1");
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(articles->setSelectedNode(report));
    dialogs.answer(true);
    // The document takes its sub-document, its stored file X3 and X3's review R9; AR3 stays.
    QTest::keyClick(articles, Qt::Key_Delete);
    EXPECT_EQ(ids("my_article"), QStringList({"AR3"}));
    EXPECT_EQ(count("my_docx", "id='X3'"), 0);
    EXPECT_EQ(count("my_reader", "id='R9'"), 0);
    EXPECT_EQ(nodeWithKey(articles, "AR1"), nullptr);
}

// Every document the parametrised cases fill, in id order.
const QStringList kAllDocuments = {"AR1", "AR2", "AR3", "AR4", "AT1", "AT2",
                                   "AT3", "AT4", "AT5", "AT6", "AT7"};

struct DocumentCase {
    const char* name;
    const char* user;
    QStringList selected; // keys, in the order they are selected
    // Documents expected to remain after the command, in id order.
    QStringList documentsLeft;
    // The selected keys whose nodes must still be the same nodes afterwards; the others must be
    // gone.
    QStringList nodesLeft;
    // Documents below the selected ones that the tree has not loaded.
    QStringList notLoaded = {};
};

void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.name;
}

// Deletes documents as a given user and expects the owner refusal.
class AnotherUsersDocument : public NodeDeleteTest,
                             public ::testing::WithParamInterface<DocumentCase> {};

// A user's tree shows their own top documents with whatever lies below
// them: 张三's 周报 (AR1, with a stored file) holds 李四's 附录 (AR2), the
// administrator's 根文档 holds 张三's 子文档 with its own 孙文档, and the
// administrator's 文档甲 holds his 章节 and 小节, and 赵六's 批注 below
// those, deeper than the tree loads.
TEST_P(AnotherUsersDocument, IsRefusedAndKeepsItsNodeAndRows) {
    const DocumentCase& c = GetParam();
    // The quote-bearing titles and owner are bound as parameters, so they are stored as they are.
    openFilled(
        [](platform::db::Connection& data) {
            fillDeleteData(data);
            data.execute("insert into my_article (id,parentid,title,username) values "
                         "('AR4','0',?,'张三'),('AT1','0','根文档','tesmora'),"
                         "('AT2','AT1',?,'张三'),('AT3','AT2','孙文档','张三'),"
                         "('AT4','0','文档甲','tesmora'),('AT5','AT4','章节','tesmora'),"
                         "('AT6','AT5','小节','tesmora'),('AT7','AT6','批注',?)",
                         {"草稿' or '1'='1", "子文档' or '1'='1", "赵六' or '1'='1"});
        },
        QString::fromUtf8(c.user));
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    DCTree* articles = controls().TreeArticle;
    QList<TreeNode*> nodes;
    for (const QString& key : c.selected) {
        nodes << nodeWithKey(articles, key);
        ASSERT_NE(nodes.last(), nullptr) << key.toStdString();
    }
    // Once one of 周报's stored files was selected, the tree takes several nodes.
    if (nodes.size() > 1)
        ASSERT_TRUE(articles->setSelectedNode(nodeWithKey(articles, "X3")));
    ASSERT_TRUE(articles->setSelectedNode(nodes.first()));
    for (TreeNode* node : nodes.mid(1))
        addToSelection(articles, node);
    ASSERT_EQ(articles->selectionCount(), nodes.size());
    // These documents exist only as rows, so the refusal must be found from the table rather than
    // from the tree.
    for (const QString& key : c.notLoaded)
        ASSERT_EQ(nodeWithKey(articles, key), nullptr) << key.toStdString();
    const QStringList before = everyRow();
    dialogs.answer(true);
    QTest::keyClick(articles, Qt::Key_Delete);

    EXPECT_EQ(messages(), QStringList({"删除失败！只能删除本人创建的文档。"}));
    EXPECT_EQ(dialogs.asked.last().icon, platform::ui::Icon::Error);
    EXPECT_EQ(ids("my_article"), c.documentsLeft);
    // Every document that is no longer there is the only expected change; stored files and reviews
    // must stay.
    QStringList gone;
    for (const QString& key : kAllDocuments)
        if (!c.documentsLeft.contains(key))
            gone << "my_article:" + key;
    EXPECT_EQ(everyRow(), withoutRows(before, gone)) << "the stored files left stay whole";
    // A selected node is either the same node as before or gone, as the case says.
    for (int i = 0; i < c.selected.size(); ++i)
        EXPECT_EQ(nodeWithKey(articles, c.selected[i]),
                  c.nodesLeft.contains(c.selected[i]) ? nodes[i] : nullptr)
            << c.selected[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, AnotherUsersDocument,
    ::testing::Values(
        DocumentCase{"AsTheAdministrator", "tesmora", {"AT2"}, kAllDocuments, {"AT2"}},
        DocumentCase{"AsAnotherUser", "张三", {"AR2"}, kAllDocuments, {"AR2"}},
        // The last selected goes first; the foreign one ends the command.
        DocumentCase{"AmongOwnOnes",
                     "张三",
                     {"AR1", "AR2", "AR4"},
                     {"AR1", "AR2", "AR3", "AT1", "AT2", "AT3", "AT4", "AT5", "AT6", "AT7"},
                     {"AR1", "AR2"}},
        // Taking it would take the other user's below it.
        DocumentCase{"BelowTheAdministratorsOwn", "tesmora", {"AT1"}, kAllDocuments, {"AT1"}},
        DocumentCase{"BelowOwnOnesDeeperThanTheTreeLoads",
                     "tesmora",
                     {"AT4"},
                     kAllDocuments,
                     {"AT4"},
                     {"AT6", "AT7"}},
        DocumentCase{"BelowTheLastSelectedOfOwnOnes",
                     "张三",
                     {"AR4", "AR1"},
                     kAllDocuments,
                     {"AR4", "AR1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

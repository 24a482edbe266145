/*
 * Drives the cut and paste commands of the main tree and the diary tree through their context
 * menus, against a database filled with sample rows. It checks both the stored parent columns and
 * where the nodes sit in the tree. Each test opens the window through the fixture, cuts one or
 * more nodes with the CutNode item and pastes onto a target with PasteNode. It then reads rows
 * back with scalar, ids and count. Between the two commands the workspace's FCutNode and FCutNodes
 * hold the pending cut, and once a paste has run they are expected to be empty.
 */
#include "core/node_cut_paste.h"

#include "controls/qel_tab_bar.h"
#include "core/popup_items.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"

#include <QMenu>
#include <QTest>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// The refusal text shown when a plan is pasted onto a plan below it, compared whole against
// messages().
const QString kIntoItself = QStringLiteral("节点移动失败！父节点禁止移动到其子节点。");

// The sample rows with a third open plan level (P1 > P3 > P5), 张三 in both
// departments, two travel subjects, a folder of 李四's and a diary.
void fillPasteData(platform::db::Connection& c) {
    fillSampleData(c);
    // P5 under P3 gives the third plan level that the refusal test and the reverse-order test
    // move.
    c.execute("insert into my_plan (id,parentid,project,status) values ('P5','P3','孙计划','F')");
    // Open: a finished plan takes no paste.
    c.execute("update my_plan set status='F' where id='P3'");
    // DM4 puts F1 in D2 as well as D1, so the department merge can be checked for not doubling a
    // membership the target already has.
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM4','F1','D2')");
    // M6 and M7 belong to the subject that is cut and M8 to the target, so after the merge the
    // target holds exactly M6, M7 and M8.
    c.execute("insert into my_money (id,projectid,atdate,amount,accountid) values "
              "('M6','交通','2024-05-10',-12,'现金账户'),('M7','交通','2024-05-11',-30,'现金账户'),"
              "('M8','出行','2024-05-12',-800,'现金账户')");
    // FD3 is 李四's own folder and is the paste target of the ownership test.
    c.execute("insert into my_doct (id,bb,mc,ur) values ('FD3','06','李四的资料','李四')");
    // X7 sits in FD2, so its stored note shows whether file paths follow a moved folder.
    c.execute("insert into my_docx (id,bb,filen,fileu) values ('X7','FD2','草图.png','李四')");
    // S3 gives S1 a second sub-item: when S2 leaves, S1 is rolled up from S3 alone, which gives
    // quantity 1 and amount 500.
    c.execute("insert into my_support (id,parentid,bh,mc,quantity,amount_rmb) values "
              "('S3','S1','1.2','网卡',1,500)");
    // One day in March and one in April: March's day is the paste target, and April's day holds
    // note N2.
    for (const char* day : {"2024-03-10", "2024-04-02"})
        c.execute("insert into my_diary_tesmora (inputdate,username) values (?,'tesmora')", {day});
    c.execute("insert into my_diarynote_tesmora (id,parentid,title,username) values "
              "('N2','2024-04-02','四月的备注','tesmora')");
}

// Cut and paste tests on the main tree; each test calls open first.
class NodeCutPasteTest : public FilledWindowFixture {
protected:
    // The user decides which folders and files count as the user's own in the ownership tests.
    void open(const char* user = "tesmora") { openFilled(&fillPasteData, QString::fromUtf8(user)); }

    DCTree* corvel() { return controls().TreeCorvel; }

    // Right-clicks `node` and chooses `item` from the context menu; false
    // when the menu does not offer it there.
    bool choose(DCTree* tree, TreeNode* node, PopupItem item) {
        // Selecting first makes the node the one the menu acts on; hiding the menu afterwards
        // keeps it from standing open for the next choice.
        tree->setSelectedNode(node);
        rightClickNode(tree, node);
        const bool offered = clickMenuItem(controls().PopupMenu, controls().item(item));
        controls().PopupMenu->hide();
        return offered;
    }
    // Cuts the selection of `tree` through the menu of `last`, which joins it.
    void cut(DCTree* tree, const QList<TreeNode*>& nodes) {
        // With an empty list there would be nothing to select or right-click.
        ASSERT_FALSE(nodes.isEmpty());
        tree->setSelectedNode(nodes.first());
        for (TreeNode* node : nodes.mid(1))
            addToSelection(tree, node);
        // Makes sure the tree really holds a multiple selection; otherwise the cut would carry
        // fewer nodes than the test means.
        ASSERT_EQ(tree->selectionCount(), nodes.size());
        // Right-clicking a node that is already selected keeps the whole selection for the cut.
        rightClickNode(tree, nodes.last());
        ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::CutNode)));
        controls().PopupMenu->hide();
    }
    void paste(DCTree* tree, TreeNode* target) {
        ASSERT_NE(target, nullptr);
        // Fails the test when the target's menu does not offer the paste.
        ASSERT_TRUE(choose(tree, target, PopupItem::PasteNode));
    }
    QString parentOf(const QString& table, const QString& id) {
        // Table and id are spliced into the SQL text as given; the tests pass only literal table
        // names and ids.
        return scalar("select parentid from " + table + " where id='" + id + "'").toString();
    }
};

TEST_F(NodeCutPasteTest, APlanOntoItsOwnSubPlanIsRefusedWhileTheOtherMoves) {
    open();
    TreeNode* project = nodeAt(corvel(), kProjects + "岚舟项目");
    TreeNode* next = nodeWithKey(corvel(), "P4");
    ASSERT_TRUE(project && next);
    // P4 is selected first and P1 last. P1 is refused because the target lies below it, but P4
    // still moves under the target, so one refusal does not stop the other node.
    cut(corvel(), {next, project});
    TreeNode* sub = nodeAt(corvel(), kProjects + "岚舟项目" + "子计划甲");
    paste(corvel(), sub);

    // Exactly one message with the error icon, and P1 stays at the top level both in the table and
    // in the tree.
    EXPECT_EQ(messages(), QStringList({kIntoItself}));
    EXPECT_EQ(dialogs.asked.last().icon, platform::ui::Icon::Error);
    EXPECT_EQ(parentOf("my_plan", "P1"), "01");
    EXPECT_EQ(parentOf("my_plan", "P4"), "P3");
    EXPECT_EQ(nodeWithKey(corvel(), "P4")->parentNode(), sub);
    EXPECT_EQ(nodeWithKey(corvel(), "P1")->parentNode()->dataText(), "01");
    // The pending cut is cleared even though part of it was refused.
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
    EXPECT_TRUE(workspace().FCutNodes->isEmpty());
}

TEST_F(NodeCutPasteTest, TwoPlansBecomeTopLevelInTheReverseOrderOfTheirSelection) {
    open();
    TreeNode* sub = nodeAt(corvel(), kProjects + "岚舟项目" + "子计划甲");
    TreeNode* subSub = nodeAt(corvel(), kProjects + "岚舟项目" + "子计划甲" + "孙计划");
    ASSERT_TRUE(sub && subSub);
    // P5 lies below P3, yet both become top-level plans in their own right.
    cut(corvel(), {sub, subSub});
    TreeNode* projects = nodeAt(corvel(), kProjects);
    paste(corvel(), projects);

    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(parentOf("my_plan", "P3"), "01");
    EXPECT_EQ(parentOf("my_plan", "P5"), "01");
    ASSERT_GE(projects->childCount(), 2);
    // P5, selected last, is appended first and P3 after it, so P3 ends up as the last child.
    EXPECT_EQ(projects->childNode(projects->childCount() - 2)->dataText(), "P5");
    EXPECT_EQ(projects->lastChild()->dataText(), "P3");
}

TEST_F(NodeCutPasteTest, ASubjectMergesIntoTheTargetAndItsNodeStays) {
    open();
    TreeNode* travel = nodeAt(corvel(), kFinance + "日常收支" + "交通");
    ASSERT_NE(travel, nullptr);
    cut(corvel(), {travel});
    paste(corvel(), nodeAt(corvel(), kFinance + "日常收支" + "出行"));

    // A subject merge moves the money rows to the target subject. The source node stays, as the
    // same node, even though no rows remain under it.
    EXPECT_EQ(ids("my_money", "projectid='出行'"), QStringList({"M6", "M7", "M8"}));
    EXPECT_EQ(count("my_money", "projectid='交通'"), 0);
    EXPECT_EQ(nodeAt(corvel(), kFinance + "日常收支" + "交通"), travel);
}

TEST_F(NodeCutPasteTest, CutAndPasteGoOnAfterACloseThatStoppedHalfway) {
    open();
    // The window stays in use after a close that stopped midway, and the cut and paste commands
    // must still work on it.
    closeStoppedHalfway();
    cut(corvel(), {nodeAt(corvel(), kFinance + "日常收支" + "交通")});
    paste(corvel(), nodeAt(corvel(), kFinance + "日常收支" + "出行"));
    EXPECT_EQ(ids("my_money", "projectid='出行'"), QStringList({"M6", "M7", "M8"}));
}

TEST_F(NodeCutPasteTest, ASubjectWithAQuoteMergesOnlyItsOwnRows) {
    open();
    // The apostrophes in the subject name must not widen the match: only M4 moves to 房租, and rows
    // of other subjects, such as M1, stay where they were.
    cut(corvel(), {nodeAt(corvel(), kFinance + "日常收支" + "O'Neil's 书")});
    paste(corvel(), nodeAt(corvel(), kFinance + "日常收支" + "房租"));
    EXPECT_EQ(ids("my_money", "projectid='房租'"), QStringList({"M2", "M3", "M4"}));
    EXPECT_EQ(ids("my_money", "projectid='工资'"), QStringList({"M1"}));
}

TEST_F(NodeCutPasteTest, ADepartmentMergeMovesMembershipsAndParticipationsWithoutDoubles) {
    open();
    TreeNode* research = nodeAt(corvel(), kStaff + "研发部");
    ASSERT_NE(research, nullptr);
    cut(corvel(), {research});
    paste(corvel(), nodeAt(corvel(), kStaff + "财务部"));

    // 研发部 is left with no members. F1 was in both departments and keeps a single membership in D2,
    // while F2 moves over.
    EXPECT_TRUE(ids("my_department_menber", "departmentid='D1'").isEmpty());
    // 张三 was in 财务部 already: one membership there, not two.
    EXPECT_EQ(count("my_department_menber", "friendid='F1' and departmentid='D2'"), 1);
    EXPECT_EQ(count("my_department_menber", "friendid='F2' and departmentid='D2'"), 1);
    // The projects of the merged department now point to D2.
    EXPECT_EQ(ids("my_project", "departmentid='D2'"), QStringList({"J1", "J2", "J3"}));
    EXPECT_EQ(nodeAt(corvel(), kStaff + "研发部"), research);
}

TEST_F(NodeCutPasteTest, ALevel2CategoryUnderAnotherLevel1KeepsItsLevel3AndShows) {
    open();
    // Moving a level-2 category changes the level-1 value of its rows and keeps the level-2 and
    // level-3 values; L2, already under 电子, stays as it was.
    cut(corvel(), {nodeAt(corvel(), kStock + "机械" + "紧固件")});
    TreeNode* electronics = nodeAt(corvel(), kStock + "电子");
    paste(corvel(), electronics);

    EXPECT_EQ(scalar("select c1||'/'||c2||'/'||c3 from my_library where id='L1'").toString(),
              "电子/紧固件/螺栓");
    EXPECT_EQ(scalar("select c1||'/'||c2||'/'||c3 from my_library where id='L2'").toString(),
              "电子/芯片/MCU");
    // The tree shows the moved category with its level-3 child under the new level-1 node.
    EXPECT_NE(nodeAt(corvel(), kStock + "电子" + "紧固件" + "螺栓"), nullptr);
}

TEST_F(NodeCutPasteTest, AFileIntoAFolderTakesTheFoldersPath) {
    // 张三 owns the file, so the move is allowed.
    open("张三");
    cut(corvel(), {nodeAt(corvel(), kFolders + "设计文档" + "需求.doc")});
    paste(corvel(), nodeAt(corvel(), kFolders + "设计文档" + "草图"));

    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(scalar("select bb from my_docx where id='X1'").toString(), "FD2");
    // The note stores the folder path from the section root, with each name followed by the
    // separator.
    EXPECT_EQ(scalar("select note from my_docx where id='X1'").toString(),
              "资料管理 \\ 设计文档 \\ 草图 \\ ");
    EXPECT_EQ(nodeWithKey(corvel(), "X1")->parentNode()->dataText(), "FD2");
}

TEST_F(NodeCutPasteTest, SomeoneElsesFolderStaysWhileTheUsersOwnFileMoves) {
    // 李四 does not own FD1 but does own FD2 below it. Only FD1 is refused; FD2 moves under FD3.
    open("李四");
    TreeNode* foreign = nodeAt(corvel(), kFolders + "设计文档");
    TreeNode* sketches = nodeAt(corvel(), kFolders + "设计文档" + "草图");
    ASSERT_TRUE(foreign && sketches);
    cut(corvel(), {foreign, sketches});
    paste(corvel(), nodeAt(corvel(), kFolders + "李四的资料"));

    EXPECT_EQ(messages(), QStringList({"节点移动失败！只能移动本人创建的资料类别。"}));
    EXPECT_EQ(scalar("select bb from my_doct where id='FD1'").toString(), "06");
    EXPECT_EQ(scalar("select bb from my_doct where id='FD2'").toString(), "FD3");
    EXPECT_EQ(scalar("select note from my_docx where id='X7'").toString(),
              "资料管理 \\ 李四的资料 \\ 草图 \\ ")
        << "the stored paths of the moved folder's files follow it";
}

TEST_F(NodeCutPasteTest, ASupportItemUnderTheRootLeavesItsFormerSetWithTheRest) {
    open();
    // A large amount on S2 makes a stale roll-up of S1 visible: after S2 leaves, S1 must equal S3
    // alone.
    workspace().ADOConnection.execute("update my_support set amount_rmb=7200 where id='S2'");
    cut(corvel(), {nodeAt(corvel(), kSupport + "服务器" + "硬盘")});
    paste(corvel(), nodeAt(corvel(), kSupport));

    // The root of this section has the key 07, so S2 becomes a top-level support item.
    EXPECT_EQ(parentOf("my_support", "S2"), "07");
    EXPECT_EQ(scalar("select quantity from my_support where id='S1'").toDouble(), 1.0);
    EXPECT_EQ(scalar("select amount_rmb from my_support where id='S1'").toDouble(), 500.0);
    EXPECT_EQ(nodeWithKey(corvel(), "S2")->parentNode()->dataText(), "07");
}

TEST_F(NodeCutPasteTest, APlanCutPastedOnADepartmentIsDroppedUnwritten) {
    open();
    cut(corvel(), {nodeAt(corvel(), kProjects + "旧项目")});
    paste(corvel(), nodeAt(corvel(), kStaff + "研发部"));
    // A plan cannot go under a department. Nothing is written and no message is shown, but the
    // pending cut is dropped anyway.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(parentOf("my_plan", "P2"), "01");
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

TEST_F(NodeCutPasteTest, ACutNodeDeletedBeforeThePasteIsNotPasted) {
    open();
    TreeNode* old = nodeAt(corvel(), kProjects + "旧项目");
    cut(corvel(), {old});
    // Answers yes to the delete confirmation in advance.
    dialogs.answer(true);
    ASSERT_TRUE(choose(corvel(), old, PopupItem::DeleteNode));
    ASSERT_EQ(count("my_plan", "id='P2'"), 0);
    paste(corvel(), nodeAt(corvel(), kProjects + "岚舟项目"));
    // The deleted plan is not recreated by the paste, so P1 keeps only P3 as a child.
    EXPECT_EQ(ids("my_plan", "parentid='P1'"), QStringList({"P3"}));
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

TEST_F(NodeCutPasteTest, AFailingStatementLeavesEveryPlanAndNodeWhereItWas) {
    open();
    // The trigger aborts any update of P4's row, so P4's move fails with the trigger's text.
    workspace().ADOConnection.execute(
        "create trigger keep_p4 before update on my_plan when old.id='P4' begin "
        "select raise(abort, '计划不可移动'); end");
    TreeNode* old = nodeAt(corvel(), kProjects + "旧项目");
    TreeNode* next = nodeWithKey(corvel(), "P4");
    cut(corvel(), {next, old});
    paste(corvel(), nodeAt(corvel(), kProjects + "岚舟项目"));

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("计划不可移动")) << messages()[0].toStdString();
    // P2's move is undone together with P4's failed one: all three plans are still at the top
    // level, and P2's node is still there.
    EXPECT_EQ(ids("my_plan", "parentid='01'"), QStringList({"P1", "P2", "P4"}));
    EXPECT_EQ(nodeWithKey(corvel(), "P2")->parentNode()->dataText(), "01");
}

TEST_F(NodeCutPasteTest, MovesAgreeWithTheDataFileAfterAReopen) {
    open();
    cut(corvel(), {nodeAt(corvel(), kProjects + "旧项目")});
    paste(corvel(), nodeAt(corvel(), kProjects + "明年项目"));
    // Reopening reads the tree again from the data file, so the moved node must appear only at its
    // new place.
    ASSERT_NO_FATAL_FAILURE(reopen(QStringLiteral("tesmora")));
    EXPECT_NE(nodeAt(corvel(), kProjects + "明年项目" + "旧项目"), nullptr);
    EXPECT_EQ(nodeAt(corvel(), kProjects + "旧项目"), nullptr);
}

class DiaryCutPasteTest : public NodeCutPasteTest {
protected:
    // Opens the window and switches to the diary section, which every diary test needs before it
    // looks at the diary tree.
    void SetUp() override {
        open();
        controls().TabBar->SetActiveSection(controls().TabBarDiary);
    }
    DCTree* diary() { return controls().TreeDiary; }
};

TEST_F(DiaryCutPasteTest, ANoteGoesOntoADayButAMonthDoesNotTakeIt) {
    // A note's node is found only after its month and its day have been expanded.
    diary()->expandNode(nodeAt(diary(), {"2024年", "04月"}));
    diary()->expandNode(nodeWithKey(diary(), "2024-04-02"));
    TreeNode* note = nodeWithKey(diary(), "N2");
    ASSERT_NE(note, nullptr);
    cut(diary(), {note});

    TreeNode* march = nodeAt(diary(), {"2024年", "03月"});
    ASSERT_NE(march, nullptr);
    // A month is no target for a note: the paste item is not offered, and the cut stays pending
    // for a later paste.
    EXPECT_FALSE(choose(diary(), march, PopupItem::PasteNode));
    EXPECT_EQ(workspace().FCutNode.get(), note) << "the cut waits for a day";

    // March's first child is the day 2024-03-10.
    TreeNode* day = march->firstChild();
    ASSERT_NE(day, nullptr);
    paste(diary(), day);
    // date() makes the stored parent comparable as a plain day string.
    EXPECT_EQ(scalar("select date(parentid) from my_diarynote_tesmora where id='N2'").toString(),
              "2024-03-10");
    EXPECT_EQ(nodeWithKey(diary(), "N2")->parentNode(), day);
}

} // namespace

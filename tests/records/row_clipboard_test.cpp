/*
 * Tests the row clipboard of the main window by driving it as a user would, through the context
 * menus of the grids. Each test fills a window with fillPasteData, selects a tree node with show,
 * then clicks or Ctrl-marks rows and chooses copy, cut or paste. The checks cover the database
 * rows, the tree nodes, the id list FRowIds points to, FCopyNode and FCutNode, and the messages
 * shown. The order of steps matters: choose right-clicks the row that rsCorvel holds as current,
 * so a node must be shown before its grid is used. expectTreeAsStored reopens the window, so it
 * belongs at the end of a test.
 */
#include "records/row_clipboard.h"

#include "controls/db_grid_ten.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <algorithm>

using namespace core;
using controls::DBGridTen;
using platform::ui::Icon;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// The four messages a paste can end with: a target that does not fit, a node moved below itself,
// another user's work row, and another user's file.
const QString kMismatch = QStringLiteral("粘贴失败！目标节点不匹配。");
const QString kIntoItself = QStringLiteral("节点移动失败！父节点禁止移动到其子节点。");
const QString kForeignWork = QStringLiteral("移动失败！非管理员用户只能移动本人的工作记录。");
const QString kForeignFile = QStringLiteral("移动失败！只能移动本人上传的资料文档。");

// A value full of quotes, used as a key and as a name. A statement that splices text in without
// quoting it would match unrelated rows instead of this one.
const char* const kHostile = "' or '1'='1";

// The sample rows with the plans open and a third level below 岚舟项目
// (P1 > P3 > P5); a top-level plan and a support item, named and keyed with
// quote tricks; 张三 also in 财务部 and taking part in 明年项目 for 研发部, 李四
// taking part in a plan for 空部门 too; two projects A and B' or '1'='1 that
// 李四 works on, with notes that are A or only begin with it; a second
// bank account; materials under categories with quotes; files of two users
// and a folder with a quote in its name.
void fillPasteData(platform::db::Connection& c) {
    // Sets up the baseline data before adding the extra cases described above.
    fillSampleData(c);
    // Sets every plan to status 'F' so the plan rows below are added with the same status as the
    // rest.
    c.execute("update my_plan set status='F'");
    // P5 under P3 gives the grandchild that plans are pasted onto. P6, PA and PB go under '01';
    // PB's name and P6's project are bound, so their quotes reach the table unchanged.
    c.execute("insert into my_plan (id,parentid,project,status,person) values "
              "('P5','P3','孙计划','F','张三'),('P6','01',?,'F','张三'),"
              "('PA','01','A','F','张三'),('PB','01',?,'F','张三')",
              {kHostile, QStringLiteral("B' or '1'='1")});
    // D3 has no members, so its grid is empty and it can hold participations that a move out of D1
    // must leave alone.
    c.execute("insert into my_department (id,department) values ('D3','空部门')");
    // DM4 puts F1 into D2 as well, so cutting F1 from D1 into D2 must not double the membership.
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM4','F1','D2')");
    // J6 ties F2 to D3 and must stay there. J7, J8 and J9 are participations in D1, which a cut
    // member takes along to the new department.
    c.execute("insert into my_project (id,projectid,friendid,departmentid) values "
              "('J6','P4','F2','D3'),('J7','P4','F1','D1'),('J8','PA','F2','D1'),"
              "('J9','PB','F2','D1')");
    // WA1's note equals the old project name 'A', WA2's only begins with it, and WA3 belongs to
    // another person than the one who opens the window.
    c.execute("insert into my_work (id,projectid,atdate,person,note) values "
              "('WA1','PA','2024-05-10','李四','A'),('WA2','PA','2024-05-11','李四','ABC说明'),"
              "('WA3','PA','2024-05-12','张三','A')");
    // The doubled quote inside the literal stores the account name with a single quote.
    c.execute("insert into my_bank (id,account,type,name) values ('B2','备用'' 卡','活期','李四')");
    c.execute("insert into my_library (id,c1,c2,c3,mc,sl) values "
              "('L3','五金''工具','扳手',?,'活动扳手',3)",
              {kHostile});
    // The id itself holds a quote, doubled in the literal, while the name is bound.
    c.execute("insert into my_support (id,parentid,bh,mc) values ('S''3','07','2',?)", {kHostile});
    // FD3 is a folder below FD1 whose name carries a quote trick, and it is the target folder for
    // cut files.
    c.execute("insert into my_doct (id,bb,mc,ur) values ('FD3','FD1','客户'' or ''1''=''1 资料',"
              "'张三')");
    // X8 was uploaded by a second user into the same folder as X1, so a non-administrator may move
    // only one of the two.
    c.execute("insert into my_docx (id,bb,filen,fileu,filet,sdate) values "
              "('X8','FD1','附录.doc','李四','TreeCorvel','2024-05-14')");
}

// The cases of the tables below are named by their `name`.
const auto caseName = [](const auto& info) { return std::string(info.param.name); };

// Fixture that wraps the user-level steps (open, show, click, mark, choose) and the checks on
// database, tree and clipboard shared by every test below.
class RowClipboardTest : public FilledWindowFixture {
protected:
    // Keeps the user in m_user so that expectTreeAsStored can reopen the window as the same user.
    // Callers wrap open in ASSERT_NO_FATAL_FAILURE, because an ASSERT inside it only leaves this
    // helper.
    void open(const char* user = "tesmora") {
        m_user = QString::fromUtf8(user);
        ASSERT_NO_FATAL_FAILURE(openFilled(&fillPasteData, m_user));
    }

    DCTree* corvel() { return controls().TreeCorvel; }
    DBGridTen* grid(RecordGrid which) { return controls().grid(which); }

    // Selects the node at `path` and checks that the workspace follows it. The node may still be
    // null after a failed check, so callers that dereference it rely on the EXPECT having stopped
    // nothing else.
    TreeNode* show(const QStringList& path) {
        TreeNode* node = select(corvel(), path);
        EXPECT_NE(node, nullptr) << path.join('/').toStdString();
        EXPECT_EQ(workspace().FCurrentNode.get(), node);
        return node;
    }

    // A plain or modified left click in the middle of grid row `row`, sent to the viewport the way
    // a mouse would send it.
    void clickRow(RecordGrid which, int row, Qt::KeyboardModifiers keys = {}) {
        DBGridTen* g = grid(which);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, keys, rowCentre(g, row));
    }

    // Marks the rows of the records `ids` with Ctrl held, as a user chooses several.
    void mark(RecordGrid which, const QStringList& ids) {
        // Each id is looked up in the current record set. A missing id ends the helper before any
        // click, so no partial marking goes unreported.
        for (const QString& id : ids) {
            const int row = recordRow(id);
            ASSERT_GE(row, 0) << id.toStdString();
            clickRow(which, row, Qt::ControlModifier);
        }
    }

    // Makes the record `id` the current row with a plain click.
    void makeCurrent(RecordGrid which, const QString& id) {
        // Without Ctrl, the click replaces any marks and moves the cursor to this row.
        const int row = recordRow(id);
        ASSERT_GE(row, 0) << id.toStdString();
        clickRow(which, row);
    }

    // The context menu opened with a right click on the grid's current row
    // (anywhere on an empty grid), then `item` chosen there.
    void choose(RecordGrid which, PopupItem item) {
        // Uses the record set's current row and not the grid's selection. When that row is out of
        // range, such as -1 on an empty grid, the click falls back to the viewport's centre.
        DBGridTen* g = grid(which);
        const int row = workspace().rsCorvel.currentRow();
        const QPoint at = row >= 0 && row < g->model()->rowCount() ? rowCentre(g, row)
                                                                   : g->viewport()->rect().center();
        chooseFromContextMenu(g, at, controls().PopupMenu, controls().item(item));
    }

    // Dereferences FRowIds, so it needs the workspace to hold a list; the test after a
    // half-finished close checks this first.
    QStringList clipboard() { return *workspace().FRowIds; }

    // Reads one column of one row. Only the id is bound; the column and table names are spliced
    // into the text, so they must be fixed names from the tests.
    QString column(const QString& table, const QString& name, const QString& id) {
        return workspace()
            .ADOConnection
            .scalar(QStringLiteral("select %1 from %2 where id=?").arg(name, table), {id})
            .toString();
    }

    // Each result row becomes its fields joined by ':'. For example, id J6 with department D3
    // reads "J6:D3", the form the member cases expect.
    QStringList rows(const QString& sql) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.field(i).asString();
            out << fields.join(':');
        }
        return out;
    }

    // "(...)" of the quoted ids, for an "in" condition.
    static QString idList(const QStringList& ids) {
        QStringList quoted;
        for (const QString& id : ids)
            quoted << platform::db::sqlText(id);
        return '(' + quoted.join(',') + ')';
    }

    // The keys of the children of a node as the tree holds them, sorted:
    // a moved node comes last, a loaded one in the order of its statement.
    static QStringList childKeys(const TreeNode* node) {
        QStringList keys;
        for (int i = 0; node && i < node->childCount(); ++i)
            keys << node->childNode(i)->dataText();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The children of the nodes at `paths` are the ones a fresh window
    // loads from the data file.
    void expectTreeAsStored(const QList<QStringList>& paths) {
        QList<QStringList> before;
        for (const QStringList& path : paths)
            before << childKeys(nodeAt(corvel(), path));
        ASSERT_NO_FATAL_FAILURE(reopen(m_user));
        for (int i = 0; i < paths.size(); ++i) {
            TreeNode* node = nodeAt(corvel(), paths[i]);
            ASSERT_NE(node, nullptr) << paths[i].join('/').toStdString();
            EXPECT_EQ(childKeys(node), before[i]) << paths[i].join('/').toStdString();
        }
    }

    // Messages accumulate over a test, so this holds only while the paste's refusal is the first
    // and only one. The last dialog must carry the error caption and icon.
    void expectOnlyMessage(const QString& text) {
        ASSERT_EQ(messages(), QStringList({text}));
        EXPECT_EQ(dialogs.asked.last().caption, "系统提示");
        EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
    }

    void expectNoMessage() {
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }

private:
    QString m_user;
};

// Department nodes under the staff root: D1, D2 and the member-less D3 added above.
const QStringList kDevelopment = kStaff + "研发部";
const QStringList kAccounting = kStaff + "财务部";
const QStringList kEmptyDepartment = kStaff + "空部门";

// Copy or cut on a grid without rows.

struct EmptyCase {
    const char* name;
    PopupItem item;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the same empty-grid check once for copy and once for cut.
class OnAnEmptyGrid : public RowClipboardTest, public ::testing::WithParamInterface<EmptyCase> {};

// Cuts F2 first so the clipboard has content. Copy or cut on the empty department must then leave
// the ids, FCutNode and FCopyNode exactly as the cut set them.
TEST_P(OnAnEmptyGrid, TheClipboardKeepsWhatItHeld) {
    ASSERT_NO_FATAL_FAILURE(open());
    TreeNode* development = show(kDevelopment);
    makeCurrent(RecordGrid::Friend, "F2");
    choose(RecordGrid::Friend, PopupItem::CutRow);
    ASSERT_EQ(clipboard(), QStringList({"F2"}));

    show(kEmptyDepartment);
    // Guards the premise: with no rows, choose right-clicks the viewport centre.
    ASSERT_TRUE(workspace().rsCorvel.isEmpty());
    choose(RecordGrid::Friend, GetParam().item);
    EXPECT_EQ(clipboard(), QStringList({"F2"}));
    EXPECT_EQ(workspace().FCutNode.get(), development);
    EXPECT_EQ(workspace().FCopyNode.get(), nullptr);
    expectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(RowClipboard, OnAnEmptyGrid,
                         ::testing::Values(EmptyCase{"Copy", PopupItem::CopyRow},
                                           EmptyCase{"Cut", PopupItem::CutRow}),
                         caseName);

// One Ctrl-marked row is not a selection of several, so copy takes the current row (F2) and not
// the lone mark (F1).
TEST_F(RowClipboardTest, OneMarkedRowGivesWayToTheCurrentRow) {
    ASSERT_NO_FATAL_FAILURE(open());
    TreeNode* development = show(kDevelopment);
    const int zhang = recordRow("F1");
    const int li = recordRow("F2");
    clickRow(RecordGrid::Friend, zhang, Qt::ControlModifier);
    // Marked and unmarked again: 李四's row stays the current one.
    clickRow(RecordGrid::Friend, li, Qt::ControlModifier);
    clickRow(RecordGrid::Friend, li, Qt::ControlModifier);
    // The toggle leaves only F1 marked while the cursor stays on F2's row.
    ASSERT_EQ(grid(RecordGrid::Friend)->selectedRows(), QList<int>({zhang}));
    ASSERT_EQ(workspace().rsCorvel.currentRow(), li);

    choose(RecordGrid::Friend, PopupItem::CopyRow);
    EXPECT_EQ(clipboard(), QStringList({"F2"}));
    EXPECT_EQ(workspace().FCopyNode.get(), development);
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

// A copy from D2 first sets FCopyNode. The later cut must clear it and set FCutNode, and it must
// collect marked rows top to bottom as the grid shows them, whatever the click order.
TEST_F(RowClipboardTest, TwoMarkedRowsAreTakenInTheGridsOrderAndACutReplacesACopy) {
    ASSERT_NO_FATAL_FAILURE(open());
    show(kAccounting);
    choose(RecordGrid::Friend, PopupItem::CopyRow);
    ASSERT_NE(workspace().FCopyNode.get(), nullptr);

    TreeNode* month = show(kFinance + "本月账目");
    // The last one clicked is the first in the grid.
    mark(RecordGrid::Money, {"M1", "M2"});
    // Premise of the order check: M2 is displayed above M1 even though it was clicked second.
    ASSERT_LT(recordRow("M2"), recordRow("M1"));
    choose(RecordGrid::Money, PopupItem::CutRow);
    const QStringList inGridOrder = {"M2", "M1"};
    EXPECT_EQ(clipboard(), inGridOrder);
    // The cursor, and the grid with it, stays on the last row read.
    EXPECT_EQ(workspace().rsCorvel.currentRow(), recordRow(inGridOrder.last()));
    EXPECT_EQ(grid(RecordGrid::Money)->currentIndex().row(), recordRow(inGridOrder.last()));
    EXPECT_EQ(workspace().FCutNode.get(), month);
    EXPECT_EQ(workspace().FCopyNode.get(), nullptr);
}

// Cut records pasted into their own subtree.

struct SubtreeCase {
    const char* name;
    RecordGrid grid;
    const char* table;
    QStringList source;
    QStringList marked;
    QStringList target;
    const char* targetKey;
    const char* refused; // an ancestor of the target
    const char* moved;
};

void PrintTo(const SubtreeCase& c, std::ostream* os) {
    *os << c.name;
}

class IntoTheirOwnSubtree : public RowClipboardTest,
                            public ::testing::WithParamInterface<SubtreeCase> {};

// The sibling that is an ancestor of the target is refused with a single message and stays in
// database and tree. The other moves to the target, the clipboard and FCutNode are cleared, and
// the target's grid is reloaded.
TEST_P(IntoTheirOwnSubtree, OnlyTheAncestorIsRefused) {
    const SubtreeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    TreeNode* source = show(c.source);
    mark(c.grid, c.marked);
    choose(c.grid, PopupItem::CutRow);
    ASSERT_EQ(clipboard().size(), 2);
    // Nodes are fetched before the paste so the checks below can see that these same objects were
    // reparented or left alone.
    TreeNode* refusedNode = nodeWithKey(corvel(), QString::fromUtf8(c.refused));
    TreeNode* movedNode = nodeWithKey(corvel(), QString::fromUtf8(c.moved));
    ASSERT_TRUE(refusedNode && movedNode);

    TreeNode* target = show(c.target);
    // Confirms the path resolved to the intended node key before pasting onto it.
    ASSERT_EQ(target->dataText(), QString::fromUtf8(c.targetKey));
    choose(c.grid, PopupItem::PasteRow);

    expectOnlyMessage(kIntoItself);
    const QString table = QString::fromUtf8(c.table);
    EXPECT_EQ(column(table, "parentid", QString::fromUtf8(c.refused)), source->dataText());
    EXPECT_EQ(column(table, "parentid", QString::fromUtf8(c.moved)), target->dataText());
    EXPECT_EQ(refusedNode->parentNode(), source);
    EXPECT_EQ(movedNode->parentNode(), target);
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
    EXPECT_GE(recordRow(QString::fromUtf8(c.moved)), 0) << "the target's view is shown again";

    // After reopening, source and target must show the same children as before, so the tree moves
    // match what was written.
    expectTreeAsStored({c.source, c.target});
}

// Plans: P1 and P2 are pasted onto P5, which lies below P1, so P1 is refused and P2 moves.
// Support: S1 and S'3 are pasted onto S2 below S1, so S1 is refused.
INSTANTIATE_TEST_SUITE_P(
    RowClipboard, IntoTheirOwnSubtree,
    ::testing::Values(SubtreeCase{"PlansOntoAGrandchild", RecordGrid::Plan, "my_plan", kProjects,
                                  QStringList{"P1", "P2"},
                                  kProjects + "岚舟项目" + "子计划甲" + "孙计划", "P5", "P1", "P2"},
                      SubtreeCase{"SupportItemsOntoAChildOfOneUnderTheRoot", RecordGrid::Support,
                                  "my_support", kSupport, QStringList{"S1", "S'3"},
                                  kSupport + "服务器" + "硬盘", "S2", "S1", "S'3"}),
    caseName);

// A trigger makes the update of the first cut id abort. Because that id is written after the
// other, the test expects the whole paste to be undone: both parents stay '01', the tree nodes
// stay put, and clipboard and FCutNode are kept for another try.
TEST_F(RowClipboardTest, AFailingStepLeavesEveryRowEveryNodeAndTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(open());
    TreeNode* source = show(kProjects);
    mark(RecordGrid::Plan, {"P2", "P4"});
    choose(RecordGrid::Plan, PopupItem::CutRow);
    const QStringList cut = clipboard();
    ASSERT_EQ(cut.size(), 2);
    // The id pasted last fails, after the other was written.
    workspace().ADOConnection.execute(
        QStringLiteral("create trigger keep_plan before update on my_plan when old.id=%1 "
                       "begin select raise(abort, '计划不可移动'); end")
            .arg(platform::db::sqlText(cut.first())));

    // The current node moves to the target even though the paste then fails.
    TreeNode* target = show(kProjects + "岚舟项目");
    choose(RecordGrid::Plan, PopupItem::PasteRow);

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("计划不可移动")) << messages()[0].toStdString();
    EXPECT_EQ(column("my_plan", "parentid", "P2"), "01");
    EXPECT_EQ(column("my_plan", "parentid", "P4"), "01");
    EXPECT_EQ(nodeWithKey(corvel(), "P2")->parentNode(), source);
    EXPECT_EQ(nodeWithKey(corvel(), "P4")->parentNode(), source);
    EXPECT_EQ(clipboard(), cut);
    EXPECT_EQ(workspace().FCutNode.get(), source);
    EXPECT_EQ(workspace().FCurrentNode.get(), target);
}

// Department members.

TEST_F(RowClipboardTest, ACopiedMemberDoesNotFitAPlanAndJoinsADepartmentOnce) {
    ASSERT_NO_FATAL_FAILURE(open());
    TreeNode* development = show(kDevelopment);
    makeCurrent(RecordGrid::Friend, "F2");
    choose(RecordGrid::Friend, PopupItem::CopyRow);

    show(kProjects + "岚舟项目");
    choose(RecordGrid::Plan, PopupItem::PasteRow);
    expectOnlyMessage(kMismatch);
    EXPECT_EQ(clipboard(), QStringList({"F2"}));
    EXPECT_EQ(workspace().FCopyNode.get(), development);

    const QString memberships =
        QStringLiteral("select departmentid from my_department_menber where friendid='F2' "
                       "order by departmentid");
    show(kAccounting);
    choose(RecordGrid::Friend, PopupItem::PasteRow);
    // The one message counted is the earlier mismatch, so the paste into D2 showed none.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(rows(memberships), QStringList({"D1", "D2"}));
    EXPECT_GE(recordRow("F2"), 0) << "the department's view is shown again";
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCopyNode.get(), nullptr);

    // Copied again into the department that has them now: nothing is added.
    show(kDevelopment);
    makeCurrent(RecordGrid::Friend, "F2");
    choose(RecordGrid::Friend, PopupItem::CopyRow);
    show(kAccounting);
    choose(RecordGrid::Friend, PopupItem::PasteRow);
    EXPECT_EQ(rows(memberships), QStringList({"D1", "D2"}));
    EXPECT_TRUE(clipboard().isEmpty());
}

// closeStoppedHalfway leaves the window open with its workspace still in place. A cut and paste
// afterwards must still move F2 from D1 to D2 alone.
TEST_F(RowClipboardTest, CutAndPasteGoOnAfterACloseThatStoppedHalfway) {
    ASSERT_NO_FATAL_FAILURE(open());
    closeStoppedHalfway();
    ASSERT_NE(workspace().FRowIds, nullptr);
    show(kDevelopment);
    makeCurrent(RecordGrid::Friend, "F2");
    choose(RecordGrid::Friend, PopupItem::CutRow);
    ASSERT_EQ(clipboard(), QStringList({"F2"}));
    show(kAccounting);
    choose(RecordGrid::Friend, PopupItem::PasteRow);
    expectNoMessage();
    EXPECT_EQ(rows("select departmentid from my_department_menber where friendid='F2'"),
              QStringList({"D2"}));
    EXPECT_TRUE(clipboard().isEmpty());
}

// With rows on the clipboard, the tree menu's node-paste item pastes those rows into the
// right-clicked department instead of moving a node. The department node itself stays in the tree.
TEST_F(RowClipboardTest, ThePasteOfTheTreesMenuPastesTheRowsHeld) {
    ASSERT_NO_FATAL_FAILURE(open());
    show(kDevelopment);
    makeCurrent(RecordGrid::Friend, "F2");
    choose(RecordGrid::Friend, PopupItem::CopyRow);

    TreeNode* accounting = show(kAccounting);
    // The right click opens the shared popup menu for the tree node, not for the grid.
    rightClickNode(corvel(), accounting);
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::PasteNode)));
    controls().PopupMenu->hide();

    expectNoMessage();
    EXPECT_EQ(rows("select departmentid from my_department_menber where friendid='F2' "
                   "order by departmentid"),
              QStringList({"D1", "D2"}));
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCopyNode.get(), nullptr);
    EXPECT_NE(nodeWithKey(corvel(), "D1"), nullptr) << "the department node stays where it was";
}

// One person cut from D1 and pasted into D2, with the memberships and participations expected
// afterwards.
struct MemberCase {
    const char* name;
    const char* person;
    QStringList memberships;    // the person's departments afterwards
    QStringList participations; // "participation:department" of the person afterwards
};

void PrintTo(const MemberCase& c, std::ostream* os) {
    *os << c.name;
}

class ACutMember : public RowClipboardTest, public ::testing::WithParamInterface<MemberCase> {};

// Cutting a member out of D1 moves their D1 participations to D2 and leaves participations for
// other departments alone. D1 keeps only the other member, and D2's grid lists the moved person.
TEST_P(ACutMember, MovesWithTheParticipationsForTheDepartmentLeft) {
    const MemberCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    show(kDevelopment);
    makeCurrent(RecordGrid::Friend, QString::fromUtf8(c.person));
    choose(RecordGrid::Friend, PopupItem::CutRow);
    show(kAccounting);
    choose(RecordGrid::Friend, PopupItem::PasteRow);

    expectNoMessage();
    EXPECT_EQ(rows("select departmentid from my_department_menber where friendid='" +
                   QString::fromUtf8(c.person) + "' order by departmentid"),
              c.memberships);
    EXPECT_EQ(rows("select id,departmentid from my_project where friendid='" +
                   QString::fromUtf8(c.person) + "' order by id"),
              c.participations);
    // D1 starts with F1 and F2, so after moving one only the other is left.
    EXPECT_EQ(rows("select friendid from my_department_menber where departmentid='D1' "
                   "order by friendid"),
              QStringList({QString::fromUtf8(c.person) == "F1" ? "F2" : "F1"}));
    EXPECT_GE(recordRow(QString::fromUtf8(c.person)), 0);
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

// F2 was in D1 only: J8 and J9, set for D1 above, follow to D2, while J6 stays on D3. F1 was
// already in D2 through DM4, so D2 remains its single membership, and J7 moves from D1 to D2.
INSTANTIATE_TEST_SUITE_P(
    RowClipboard, ACutMember,
    ::testing::Values(MemberCase{"LiSiOnlyInTheFirst",
                                 "F2",
                                 {"D2"},
                                 // J6 was for 空部门 and stays there.
                                 {"J1:D2", "J3:D2", "J6:D3", "J8:D2", "J9:D2"}},
                      MemberCase{"ZhangSanAlreadyInTheTarget", "F1", {"D2"}, {"J7:D2"}}),
    caseName);

// Money rows.

struct MoneyCase {
    const char* name;
    QStringList source;
    QStringList marked;
    QStringList target;
    const char* column;
    const char* value; // empty: the paste does not fit
};

void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class CutMoneyRows : public RowClipboardTest, public ::testing::WithParamInterface<MoneyCase> {};

// A paste that does not fit leaves the whole money table as it was and keeps clipboard and
// FCutNode for another target. A fitting paste writes `value` into `column` of each cut row,
// touches no other row, and empties the clipboard.
TEST_P(CutMoneyRows, LandWhereTheirListFits) {
    const MoneyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    const QString money = QStringLiteral("select * from my_money");
    const QStringList before = rows(money);
    // Snapshots the rows outside the cut set, so the success branch can show only the cut rows
    // changed.
    const QStringList unchangedBefore =
        rows(money + QStringLiteral(" where id not in ") + idList(c.marked));
    TreeNode* source = show(c.source);
    mark(RecordGrid::Money, c.marked);
    choose(RecordGrid::Money, PopupItem::CutRow);
    const QStringList cut = clipboard();
    ASSERT_EQ(cut.size(), c.marked.size());

    show(c.target);
    choose(RecordGrid::Money, PopupItem::PasteRow);
    const QString value = QString::fromUtf8(c.value);
    if (value.isEmpty()) {
        expectOnlyMessage(kMismatch);
        EXPECT_EQ(rows(money), before);
        EXPECT_EQ(clipboard(), cut);
        EXPECT_EQ(workspace().FCutNode.get(), source);
        return;
    }
    expectNoMessage();
    for (const QString& id : c.marked)
        EXPECT_EQ(column("my_money", c.column, id), value) << id.toStdString();
    // M1 is among the cut rows in every fitting case, so its presence shows the target's grid was
    // read again.
    EXPECT_GE(recordRow("M1"), 0) << "the target's view is shown again";
    EXPECT_EQ(rows(money + QStringLiteral(" where id not in ") + idList(c.marked)),
              unchangedBefore);
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

// Finance nodes: the month list, a subject whose name holds quotes, and two bank accounts, the
// second being B2 added above.
const QStringList kMonth = kFinance + "本月账目";
const QStringList kQuotedSubject = kFinance + "日常收支" + "O'Neil's 书";
const QStringList kSalaryCard = kFinance + "银行帐号" + "6222 工资卡";
const QStringList kSpareCard = kFinance + "银行帐号" + "备用' 卡";

// A period's rows fit a subject, which writes its name to projectid, but not a bank account. A
// bank account's rows fit another account, which writes its key B2 to accountid, but not a
// subject.
INSTANTIATE_TEST_SUITE_P(
    RowClipboard, CutMoneyRows,
    ::testing::Values(MoneyCase{"FromAPeriodOntoASubject", kMonth, QStringList{"M1", "M2"},
                                kQuotedSubject, "projectid", "O'Neil's 书"},
                      MoneyCase{"FromAPeriodOntoABankAccount", kMonth, QStringList{"M1", "M2"},
                                kSpareCard, "accountid", ""},
                      MoneyCase{"FromABankAccountOntoAnother", kSalaryCard, QStringList{"M1"},
                                kSpareCard, "accountid", "B2"},
                      MoneyCase{"FromABankAccountOntoASubject", kSalaryCard, QStringList{"M1"},
                                kQuotedSubject, "projectid", ""}),
    caseName);

// Materials.

struct CategoryCase {
    const char* name;
    QStringList target;
    QStringList categories; // C1, C2, C3 of the material afterwards
    const char* child;      // a node the target shows below it now; empty for none
};

void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << c.name;
}

class ACutMaterial : public RowClipboardTest, public ::testing::WithParamInterface<CategoryCase> {};

// L1 starts under machine, fastener, bolt. Pasting onto a category of level n replaces the first n
// category columns and keeps the ones below. No other material changes, and the target stays
// current with L1 in its grid.
TEST_P(ACutMaterial, KeepsTheLevelsBelowItsNewCategory) {
    const CategoryCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    // Snapshots every other material to show the paste wrote only L1.
    const QString others = QStringLiteral("select * from my_library where id<>'L1'");
    const QStringList before = rows(others);
    show(kStock + "机械" + "紧固件" + "螺栓");
    makeCurrent(RecordGrid::Library, "L1");
    choose(RecordGrid::Library, PopupItem::CutRow);

    TreeNode* target = show(c.target);
    choose(RecordGrid::Library, PopupItem::PasteRow);

    expectNoMessage();
    EXPECT_EQ(rows("select c1,c2,c3 from my_library where id='L1'"),
              QStringList({c.categories.join(':')}));
    EXPECT_EQ(rows(others), before);
    EXPECT_EQ(workspace().FCurrentNode.get(), target);
    EXPECT_GE(recordRow("L1"), 0);
    const QString child = QString::fromUtf8(c.child);
    // When a lower level is kept, the target gains a child node for it. For example, after a paste
    // onto the first level, the kept second category 紧固件 appears below 五金'工具.
    if (!child.isEmpty()) {
        ASSERT_NE(target->firstChild(), nullptr);
        QStringList texts;
        for (TreeNode* n = target->firstChild(); n; n = n->nextSibling())
            texts << n->text();
        EXPECT_TRUE(texts.contains(child)) << texts.join(',').toStdString();
    }
    EXPECT_TRUE(clipboard().isEmpty());
}

const QStringList kTools = kStock + "五金'工具";

// Onto level 1 the last two categories stay. Onto level 2 only the third stays. Onto level 3 all
// three are replaced, including the quoted third category, so no child is expected.
INSTANTIATE_TEST_SUITE_P(
    RowClipboard, ACutMaterial,
    ::testing::Values(
        CategoryCase{"OnTheFirstLevel", kTools, {"五金'工具", "紧固件", "螺栓"}, "紧固件"},
        CategoryCase{"OnTheSecondLevel", kTools + "扳手", {"五金'工具", "扳手", "螺栓"}, "螺栓"},
        CategoryCase{"OnTheThirdLevel",
                     kTools + "扳手" + kHostile,
                     {"五金'工具", "扳手", QString::fromUtf8(kHostile)},
                     ""}),
    caseName);

// Stored files.

struct FileCase {
    const char* name;
    const char* user;
    QStringList moved;
    QStringList refused;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class CutFiles : public RowClipboardTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(CutFiles, TakeTheFolderPathOfTheirNewFolder) {
    const FileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(c.user));
    const QStringList design = kFolders + "设计文档";
    const QStringList customers = design + "客户' or '1'='1 资料";
    TreeNode* source = show(design);
    mark(RecordGrid::File, {"X1", "X8"});
    choose(RecordGrid::File, PopupItem::CutRow);

    TreeNode* target = show(customers);
    choose(RecordGrid::File, PopupItem::PasteRow);

    if (c.refused.isEmpty())
        expectNoMessage();
    else
        expectOnlyMessage(kForeignFile);
    // Each moved file is checked in database, tree and the target's grid.
    for (const QString& id : c.moved) {
        EXPECT_EQ(column("my_docx", "bb", id), "FD3") << id.toStdString();
        EXPECT_EQ(column("my_docx", "note", id),
                  "资料管理 \\ 设计文档 \\ 客户' or '1'='1 资料 \\ ");
        EXPECT_EQ(nodeWithKey(corvel(), id)->parentNode(), target);
        EXPECT_GE(recordRow(id), 0);
    }
    for (const QString& id : c.refused) {
        EXPECT_EQ(column("my_docx", "bb", id), "FD1") << id.toStdString();
        EXPECT_EQ(column("my_docx", "note", id), "");
        EXPECT_EQ(nodeWithKey(corvel(), id)->parentNode(), source);
    }
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);

    // The folder contents after reopening must match the tree the paste left.
    expectTreeAsStored({design, customers});
}

// The administrator moves both files. The uploader of X1 moves only X1, and X8, uploaded by
// someone else, is refused with the file message.
INSTANTIATE_TEST_SUITE_P(
    RowClipboard, CutFiles,
    ::testing::Values(FileCase{"ByTheAdministrator", "tesmora", {"X1", "X8"}, {}},
                      // A manager's letter is not enough for another's file.
                      FileCase{"ByTheirUploader", "张三", {"X1"}, {"X8"}}),
    caseName);

// Work rows.

TEST_F(RowClipboardTest, AnotherUsersWorkRowStaysAndOnlyANoteNamingTheProjectFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(open("李四"));
    TreeNode* source = show(kProjects + "A");
    // Checks that the source node is a project node, the kind whose work grid is cut from.
    ASSERT_EQ(source->imageIndex(), nkMyProject);
    mark(RecordGrid::Work, {"WA1", "WA2", "WA3"});
    choose(RecordGrid::Work, PopupItem::CutRow);
    ASSERT_EQ(clipboard().size(), 3);

    show(kProjects + "B' or '1'='1");
    choose(RecordGrid::Work, PopupItem::PasteRow);

    expectOnlyMessage(kForeignWork);
    const QString work = QStringLiteral("select id,projectid,note from my_work where id in "
                                        "('WA1','WA2','WA3') order by id");
    // WA2's note only begins with 'A', so it is kept as it was.
    EXPECT_EQ(rows(work), QStringList({"WA1:PB:B' or '1'='1", "WA2:PB:ABC说明", "WA3:PA:A"}));
    EXPECT_GE(recordRow("WA1"), 0);
    EXPECT_GE(recordRow("WA2"), 0);
    EXPECT_LT(recordRow("WA3"), 0);
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_EQ(workspace().FCutNode.get(), nullptr);
}

} // namespace

/*
 * Tests the delete-row command of the grid context menu across record kinds, driven through real
 * clicks on a window filled by fillRowData. deleteRows clicks or Ctrl-marks the chosen rows,
 * writes a sentinel into the status bar, and chooses the delete item on the last of them. The
 * checks compare every table before and after, look at the dialogs stub for questions and
 * refusals, and inspect tree children and the record set. A status still equal to the sentinel
 * shows the command stopped before reloading. The row clipboard must never be touched.
 */
#include "controls/combo_calculator.h"
#include "controls/db_grid_ten.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "records/money_editor.h"
#include "records/record_behaviours.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"
#include "support/sample_data.h"
#include "support/table_rows.h"
#include "support/tree_paths.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using core::MenuSurface;
using core::PopupItem;
using core::RecordGrid;
using platform::ui::Icon;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// Keys with quote tricks for a plan and a material, so that deletes and child lookups built from
// them show whether the key was quoted.
const QString kHostilePlan = QStringLiteral("P' or '1'='1");
const QString kHostileMaterial = QStringLiteral("L' or '1'='1");
// Path of the issued-requests list, whose rows are found by their bb column.
const QStringList kIssued = {"物料管理－采购日历", "本月出库"};
// Written to the status bar before each delete. A refusal or a declined question leaves it in
// place, while a completed delete rewrites the status.
const QString kSentinel = QStringLiteral("删除之前");

// Refusals for another user's work row, a material with requests, and another user's file.
const QString kForeignWork = QStringLiteral("删除失败！工作记录只能由本人删除。");
const QString kRequested = QStringLiteral("删除失败！已有申领记录的物料禁止删除。");
const QString kForeignFile = QStringLiteral("删除失败！只能删除本人上传的资料文档。");

// The sample rows with a plan keyed and named with quote tricks that has a
// sub-plan with work, 张三 also in 财务部, 周八 only in 研发部, the account
// renamed with a quote and given money rows with a missing and an empty note,
// another account, a material without requests beside L1, two more files in
// 张三's folder (the first 李四's) and a third support level.
void fillRowData(platform::db::Connection& c) {
    // Builds on the baseline data and adds the specific rows listed above.
    fillSampleData(c);
    // The quoted plan gets a sub-plan P6 with work W6, so deleting the plan must take P6 and W6 as
    // well.
    c.execute("insert into my_plan (id,parentid,project,status) values (?,'01',?,'F'),"
              "('P6',?,'子计划乙','F')",
              {kHostilePlan, "' or '1'='1 计划", kHostilePlan});
    c.execute("insert into my_work (id,projectid,person) values ('W6','P6','张三')");
    // F7 is in D1 only (DM5), so removing that membership removes the person too. DM4 keeps F1 in
    // D2.
    c.execute("insert into my_friend (id,name,class) values ('F7',?,'F')", {"O'Brien 周八"});
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM4','F1','D2'),('DM5','F7','D1')");
    // The account name with a quote ends up appended to the notes of money moved to cash.
    c.execute("update my_bank set account=? where id='B1'", {"6222 O'Neil 卡"});
    c.execute("insert into my_bank (id,account) values ('B2','其他卡')");
    // M5 has a null note and M6 an empty one, to test how the account mark is appended. M7 is on
    // B2 and must not change when B1 goes.
    c.execute("insert into my_money (id,projectid,atdate,amount,accountid,note) values "
              "('M5','利息','2024-05-10',1.5,'B1',null),('M6','利息','2024-05-11',2.5,'B1',''),"
              "('M7','利息','2024-05-12',3.5,'B2','别的')");
    // A material without requests, beside L1 in the same category, so a mixed delete can refuse
    // one and remove the other.
    c.execute("insert into my_library (id,c1,c2,c3,mc,sl,jg) values "
              "(?,'机械','紧固件','螺栓',?,7,0.5)",
              {kHostileMaterial, "垫圈' or '1'='1"});
    // X8 belongs to another user than the one who opens the file tests, and X9 is the opener's
    // file with review R5 hanging on it.
    c.execute("insert into my_docx (id,bb,filen,fileu) values ('X8','FD1','附录.doc','李四'),"
              "('X9','FD1','总结.doc','张三')");
    c.execute("insert into my_reader (id,bb,reader) values ('R5','X9','王五')");
    // S3 below S2 below S1 gives two levels under S1.
    c.execute("insert into my_support (id,parentid,bh,mc) values ('S3','S2','1.1.1','盘片')");
}

// Fixture that selects rows, opens the grid menu and chooses delete, for the tests below.
class RowDeletionTest : public FilledWindowFixture {
protected:
    // Fills the window with fillRowData and signs in as `user`, by default the administrator.
    void open(const char* user = "tesmora") { openFilled(&fillRowData, QString::fromUtf8(user)); }

    controls::DBGridTen* grid(RecordGrid which) { return controls().grid(which); }

    // Clicks the rows whose `field` is each of `values`: one becomes the
    // current row, several are marked with Ctrl. Then chooses 删除记录 from
    // the menu opened on the last of them.
    void deleteRows(RecordGrid which, const QStringList& values,
                    const QString& field = QStringLiteral("id")) {
        controls::DBGridTen* g = grid(which);
        QPoint at;
        for (const QString& value : values) {
            const int row = recordRow(value, field);
            ASSERT_GE(row, 0) << value.toStdString();
            at = rowCentre(g, row);
            QTest::mouseClick(g->viewport(), Qt::LeftButton,
                              values.size() > 1 ? Qt::ControlModifier : Qt::NoModifier, at);
        }
        ASSERT_EQ(g->selectedRows().size(), values.size() > 1 ? values.size() : 0);
        // Set right before the menu so any later change comes from the delete command itself.
        controls().StatusBar->setText(kSentinel);
        chooseFromContextMenu(g, at, controls().PopupMenu, controls().item(PopupItem::DeleteRow));
    }
};

// One delete case: who deletes where, which rows, what is asked, and which table rows and child
// nodes must go.
struct KindCase {
    const char* name;
    const char* user;
    QStringList path;
    RecordGrid grid;
    QStringList chosen; // values of `field` of the rows chosen
    const char* field;
    const char* question; // empty: asked nothing
    Icon icon;
    QStringList gone;      // "table:id" rows that go
    QStringList nodesGone; // keys of the view node's children that go
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletesTheRows : public RowDeletionTest, public ::testing::WithParamInterface<KindCase> {};

// Answers yes only when a question is expected, seeds the clipboard with a marker to prove the
// delete leaves it alone, then compares all tables with the snapshot minus `gone`.
TEST_P(DeletesTheRows, WithWhatHangsOnThem) {
    const KindCase& c = GetParam();
    open(c.user);
    TreeNode* node = select(controls().TreeCorvel, c.path);
    ASSERT_NE(node, nullptr);
    for (const QString& key : c.nodesGone)
        ASSERT_NE(node->childWithKey(key), nullptr) << key.toStdString();
    *workspace().FRowIds = QStringList({"剪贴板"});
    // Every row of every table, so any extra deletion shows up in the comparison.
    const QStringList before = everyRow();
    const QString question = QString::fromUtf8(c.question);
    if (!question.isEmpty())
        dialogs.answer(true);

    deleteRows(c.grid, c.chosen, QString::fromUtf8(c.field));

    EXPECT_EQ(everyRow(), withoutRows(before, c.gone));
    if (question.isEmpty()) {
        // A test with no question must see no dialog at all, not even a refusal.
        EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked[0].text.toStdString();
    } else {
        ASSERT_EQ(dialogs.asked.size(), 1) << messages().join("\n").toStdString();
        EXPECT_EQ(dialogs.asked[0].kind, "yesno");
        EXPECT_EQ(dialogs.asked[0].caption, "系统提示");
        EXPECT_EQ(dialogs.asked[0].text, question);
        EXPECT_EQ(dialogs.asked[0].icon, c.icon);
    }
    for (const QString& key : c.nodesGone)
        EXPECT_EQ(node->childWithKey(key), nullptr) << key.toStdString();
    // The same view node stays selected, and its grid is read again without the deleted rows.
    EXPECT_EQ(workspace().FCurrentNode.get(), node);
    for (const QString& value : c.chosen)
        EXPECT_LT(recordRow(value, QString::fromUtf8(c.field)), 0) << "read again without it";
    EXPECT_NE(statusText(), kSentinel) << "the status line is written again";
    EXPECT_EQ(*workspace().FRowIds, QStringList({"剪贴板"})) << "the row clipboard stays";
}

// Each kind asks its own question with its own icon. Notably, removing members F1 and F7 from D1
// keeps F1, who is still in D2, but drops F7. Files take their reviews, a review is chosen by its
// reader column, and S1 takes the two levels below it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeletesTheRows,
    ::testing::Values(
        KindCase{"PlanKeyedWithAQuoteTrick",
                 "tesmora",
                 kProjects,
                 RecordGrid::Plan,
                 {kHostilePlan},
                 "id",
                 "是否删除当前记录，请确认？",
                 Icon::Question,
                 {"my_plan:" + kHostilePlan, "my_plan:P6", "my_work:W6"},
                 {kHostilePlan}},
        KindCase{"OwnWorkRowWithoutAQuestion",
                 "李四",
                 kProjects + "岚舟项目",
                 RecordGrid::Work,
                 {"W2"},
                 "id",
                 "",
                 Icon::None,
                 {"my_work:W2"},
                 {}},
        KindCase{"DepartmentMembers",
                 "李四",
                 kStaff + "研发部",
                 RecordGrid::Friend,
                 {"F1", "F7"},
                 "id",
                 "是否删除当前选定记录，请确认？",
                 Icon::Warning,
                 {"my_department_menber:DM1", "my_department_menber:DM5", "my_friend:F7"},
                 {}},
        KindCase{"MoneyRowsOfTheYear",
                 "tesmora",
                 kFinance + "本年账目",
                 RecordGrid::Money,
                 {"M1", "M3"},
                 "id",
                 "是否删除当前选定项目，请确认？",
                 Icon::Warning,
                 {"my_money:M1", "my_money:M3"},
                 {}},
        KindCase{"MoneyRowOfASubjectNamedWithAQuote",
                 "tesmora",
                 kFinance + "日常收支" + "O'Neil's 书",
                 RecordGrid::Money,
                 {"M4"},
                 "id",
                 "是否删除当前选定项目，请确认？",
                 Icon::Warning,
                 {"my_money:M4"},
                 {}},
        KindCase{"BankAccount",
                 "tesmora",
                 kFinance + "银行帐号",
                 RecordGrid::Bank,
                 {"B1"},
                 "id",
                 "删除当前账号，与当前账号有关的收支记录更改为现金帐号。您确认删除当前账号吗？",
                 Icon::Warning,
                 {"my_bank:B1"},
                 {"B1"}},
        KindCase{"MaterialKeyedWithAQuoteTrick",
                 "tesmora",
                 kStock + "机械" + "紧固件" + "螺栓",
                 RecordGrid::Library,
                 {kHostileMaterial},
                 "id",
                 "当前库存选定项目将被删除，请确认？",
                 Icon::Warning,
                 {"my_library:" + kHostileMaterial},
                 {}},
        KindCase{"IssuedRequest",
                 "tesmora",
                 kIssued,
                 RecordGrid::Application,
                 {"A3"},
                 "bb",
                 "删除已出库项目可能导致库存数量与实际不符，请确认？",
                 Icon::Warning,
                 {"my_application:A3"},
                 {}},
        KindCase{"OwnFilesWithTheirReviews",
                 "张三",
                 kFolders + "设计文档",
                 RecordGrid::File,
                 {"X1", "X9"},
                 "id",
                 "当前选定资料文档将被删除，请确认？",
                 Icon::Warning,
                 {"my_docx:X1", "my_docx:X9", "my_reader:R1", "my_reader:R2", "my_reader:R5"},
                 {"X1", "X9"}},
        KindCase{"OwnReviewOfAFile",
                 "张三",
                 kFolders + "设计文档" + "需求.doc",
                 RecordGrid::File,
                 {"张三"},
                 "reader",
                 "当前资料文档的评论将被删除，请确认？",
                 Icon::Warning,
                 {"my_reader:R2"},
                 {}},
        KindCase{"SupportItemWithTwoLevelsBelow",
                 "tesmora",
                 kSupport,
                 RecordGrid::Support,
                 {"S1"},
                 "id",
                 "是否删除当前选定记录，请确认？",
                 Icon::Warning,
                 {"my_support:S1", "my_support:S2", "my_support:S3"},
                 {"S1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Marked rows deleted behind the real question box, with the tables' rows that must go.
struct MarkedCase {
    const char* name;
    QStringList path;
    RecordGrid grid;
    QStringList marked;
    QStringList gone; // "table:id" rows that go
};

void PrintTo(const MarkedCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkedRowsBehindARealQuestion : public RowDeletionTest,
                                      public ::testing::WithParamInterface<MarkedCase> {};

// Removing the responder shows a real QMessageBox. The handler repaints the grid while the box is
// open, then clicks Yes. Every marked row must still be deleted, so the marks outlast that
// repaint.
TEST_P(MarkedRowsBehindARealQuestion, AllGoThoughTheGridRepaintsMeanwhile) {
    const MarkedCase& c = GetParam();
    open();
    ASSERT_NE(select(controls().TreeCorvel, c.path), nullptr);
    const QStringList before = everyRow();
    // The real question box, so that the window behind it paints again.
    platform::ui::Dialogs::setResponder(nullptr);
    QString asked;
    whenModal<QMessageBox>([&](QMessageBox& box) {
        asked = box.text();
        grid(c.grid)->viewport()->repaint();
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    deleteRows(c.grid, c.marked);
    // Restores the stub for the rest of the fixture.
    platform::ui::Dialogs::setResponder(&dialogs);
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(everyRow(), withoutRows(before, c.gone));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// For plans, P4 is marked before P2, and their participation J2 and work W3 go with them.
INSTANTIATE_TEST_SUITE_P(Grids, MarkedRowsBehindARealQuestion,
                         ::testing::Values(MarkedCase{"MoneyRows",
                                                      kFinance + "本年账目",
                                                      RecordGrid::Money,
                                                      {"M1", "M3"},
                                                      {"my_money:M1", "my_money:M3"}},
                                           MarkedCase{"Plans",
                                                      kProjects,
                                                      RecordGrid::Plan,
                                                      {"P4", "P2"},
                                                      {"my_plan:P2", "my_plan:P4", "my_project:J2",
                                                       "my_work:W3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// L1 has requests, so it is refused with an error, while the other chosen material is still
// deleted. The status is rewritten because the command ran to its end.
TEST_F(RowDeletionTest, AMaterialWithARequestIsRefusedWhileTheOtherChosenOneGoes) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kStock + "机械" + "紧固件" + "螺栓"), nullptr);
    dialogs.answer(true);
    deleteRows(RecordGrid::Library, {"L1", kHostileMaterial});
    EXPECT_EQ(messages(), QStringList({kRequested}));
    EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
    EXPECT_EQ(ids("my_library"), QStringList({"L1", "L2"}));
    EXPECT_EQ(ids("my_application"), QStringList({"A1", "A2", "A3"}));
    EXPECT_GE(recordRow("L1"), 0);
    EXPECT_NE(statusText(), kSentinel);
}

// The request is added after the grid was shown. The refusal still comes, so the check is made
// against the database when the delete runs.
TEST_F(RowDeletionTest, ARequestMadeSinceTheListWasShownStillKeepsTheMaterial) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kStock + "机械" + "紧固件" + "螺栓"), nullptr);
    workspace().ADOConnection.execute(
        "insert into my_application (id,bb,sl,sq) values ('A9',?,2,'李四')", {kHostileMaterial});
    dialogs.answer(true);
    deleteRows(RecordGrid::Library, {kHostileMaterial});
    EXPECT_EQ(messages(), QStringList({kRequested}));
    EXPECT_TRUE(ids("my_library").contains(kHostileMaterial));
    EXPECT_EQ(ids("my_application", "id='A9'"), QStringList({"A9"}));
}

// Deleting B1 moves its money rows to the cash account and appends "@" plus the account name to
// their notes. A null note counts as empty, and rows on B2 keep account and note.
TEST_F(RowDeletionTest, ABankAccountsMoneyMovesToCashWithItsNumberInTheNote) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kFinance + "银行帐号"), nullptr);
    dialogs.answer(true);
    deleteRows(RecordGrid::Bank, {"B1"});
    const QString mark = QStringLiteral("@6222 O'Neil 卡");
    EXPECT_EQ(scalar("select note from my_money where id='M1'").toString(), "五月" + mark);
    EXPECT_EQ(scalar("select note from my_money where id='M5'").toString(), mark)
        << "a missing note is taken as empty";
    EXPECT_EQ(scalar("select note from my_money where id='M6'").toString(), mark);
    EXPECT_EQ(ids("my_money", "accountid='现金账户'"),
              QStringList({"M1", "M2", "M3", "M4", "M5", "M6"}));
    EXPECT_EQ(scalar("select accountid||'/'||note from my_money where id='M7'").toString(),
              "B2/别的");
    EXPECT_EQ(scalar("select note from my_money where id='M2'").toString(), "");
    EXPECT_EQ(ids("my_bank"), QStringList({"B2"}));
}

// Marking F1 and F7 in D1 removes exactly their two memberships. The person goes only when that
// was their last membership, and F1's participations are untouched.
TEST_F(RowDeletionTest, MembersGoExactlyAsChosenAndOnlyTheLastMembershipTakesThePerson) {
    open("李四");
    ASSERT_NE(select(controls().TreeCorvel, kStaff + "研发部"), nullptr);
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 3);
    dialogs.answer(true);
    deleteRows(RecordGrid::Friend, {"F1", "F7"});
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(ids("my_department_menber"), QStringList({"DM2", "DM3", "DM4"}));
    EXPECT_TRUE(ids("my_friend").contains("F1")) << "张三 is in 财务部 too";
    EXPECT_FALSE(ids("my_friend").contains("F7")) << "周八 was in 研发部 alone";
    EXPECT_EQ(ids("my_project"), QStringList({"J1", "J2", "J3"})) << "张三 took part in none";
    // The grid now holds only F2.
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);

    // The logged-in user's last membership goes with their participations;
    // their account stays.
    dialogs.answer(true);
    // F2 is the logged-in user. Their last membership goes with their participations J1 and J3,
    // but their person row stays.
    deleteRows(RecordGrid::Friend, {"F2"});
    EXPECT_EQ(ids("my_department_menber"), QStringList({"DM3", "DM4"}));
    EXPECT_EQ(ids("my_project"), QStringList({"J2"}));
    EXPECT_TRUE(ids("my_friend").contains("F2"));
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 0);
}

// Alone, another user's work row is refused and the command ends with the sentinel intact. Among
// others it is refused once more, the user's own W2 is deleted, and the status is rewritten.
TEST_F(RowDeletionTest, AnotherUsersWorkRowIsRefusedAloneAndSkippedAmongOthers) {
    open("李四");
    ASSERT_NE(select(controls().TreeCorvel, kProjects + "岚舟项目"), nullptr);
    deleteRows(RecordGrid::Work, {"W1"});
    EXPECT_EQ(messages(), QStringList({kForeignWork}));
    EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
    EXPECT_EQ(ids("my_work"), QStringList({"W1", "W2", "W3", "W6"}));
    EXPECT_EQ(statusText(), kSentinel) << "the refusal ends the command";

    deleteRows(RecordGrid::Work, {"W1", "W2"});
    // Messages accumulate, so the second refusal adds a second entry.
    EXPECT_EQ(messages(), QStringList({kForeignWork, kForeignWork}));
    EXPECT_EQ(ids("my_work"), QStringList({"W1", "W3", "W6"}));
    EXPECT_NE(statusText(), kSentinel);
}

// As with work rows: X8 alone is refused and the command stops. X8 with X9 refuses X8 but deletes
// X9 with its review R5 and its node.
TEST_F(RowDeletionTest, AnotherUsersFileIsRefusedAloneAndSkippedAmongOthers) {
    open("张三");
    TreeNode* folder = select(controls().TreeCorvel, kFolders + "设计文档");
    ASSERT_NE(folder, nullptr);
    dialogs.answer(true);
    deleteRows(RecordGrid::File, {"X8"});
    EXPECT_EQ(messages(), QStringList({kForeignFile}));
    EXPECT_EQ(statusText(), kSentinel);
    EXPECT_NE(folder->childWithKey("X8"), nullptr);

    dialogs.answer(true);
    deleteRows(RecordGrid::File, {"X8", "X9"});
    EXPECT_EQ(messages(), QStringList({kForeignFile, kForeignFile}));
    EXPECT_EQ(ids("my_docx", "bb='FD1'"), QStringList({"X1", "X8"}));
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2"}));
    EXPECT_NE(folder->childWithKey("X8"), nullptr);
    EXPECT_EQ(folder->childWithKey("X9"), nullptr);
}

// A single row whose delete is refused before any question, with the refusal text expected.
struct RefusalCase {
    const char* name;
    const char* user;
    QStringList path;
    RecordGrid grid;
    QString chosen;
    const char* field;
    const char* refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusesBeforeAsking : public RowDeletionTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

// The refusal is the only dialog, a plain message with the error icon. Nothing changes and the
// command stops before rewriting the status.
TEST_P(RefusesBeforeAsking, AndChangesNothing) {
    const RefusalCase& c = GetParam();
    open(c.user);
    ASSERT_NE(select(controls().TreeCorvel, c.path), nullptr);
    const QStringList before = everyRow();
    dialogs.answer(true);
    deleteRows(c.grid, {c.chosen}, QString::fromUtf8(c.field));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, "message");
    EXPECT_EQ(dialogs.asked[0].text, QString::fromUtf8(c.refusal));
    EXPECT_EQ(dialogs.asked[0].icon, Icon::Error);
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(statusText(), kSentinel);
}

// The logged-in user may not delete a request they issued themselves, nor another reader's review
// of a file.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefusesBeforeAsking,
    ::testing::Values(RefusalCase{"OwnIssue", "孙七", kIssued, RecordGrid::Application, "A3", "bb",
                                  "删除失败！禁止删除本人出库的项目。"},
                      RefusalCase{"AnotherUsersReview", "张三", kFolders + "设计文档" + "需求.doc",
                                  RecordGrid::File, "李四", "reader",
                                  "删除失败！用户只能删除本人对资料文档的"
                                  "评论。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering no leaves tables, tree node, grid row and status exactly as before.
TEST_F(RowDeletionTest, DecliningTheQuestionChangesNothing) {
    open();
    TreeNode* root = select(controls().TreeCorvel, kProjects);
    ASSERT_NE(root, nullptr);
    const QStringList before = everyRow();
    dialogs.answer(false);
    deleteRows(RecordGrid::Plan, {kHostilePlan});
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(everyRow(), before);
    EXPECT_NE(root->childWithKey(kHostilePlan), nullptr);
    EXPECT_GE(recordRow(kHostilePlan), 0);
    EXPECT_EQ(statusText(), kSentinel);
}

TEST_F(RowDeletionTest, DecliningMarkedRowsKeepsTheCursorAndTheMarks) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kFinance + "本年账目"), nullptr);
    controls::DBGridTen* money = grid(RecordGrid::Money);
    const QStringList before = everyRow();
    // The row marked last lies above the other: collecting the marks walks
    // the cursor down past it.
    QStringList marked = {"M1", "M3"};
    if (recordRow("M1") < recordRow("M3"))
        std::swap(marked[0], marked[1]);
    dialogs.answer(false);
    deleteRows(RecordGrid::Money, marked);
    ASSERT_EQ(dialogs.asked.size(), 1);
    // marked[1] was clicked last and lies above marked[0]. After a no, the cursor is back on its
    // row in both record set and grid, and both marks remain.
    const int current = recordRow(marked[1]);
    EXPECT_EQ(workspace().rsCorvel.currentRow(), current);
    EXPECT_EQ(money->currentIndex().row(), current);
    QList<int> rows = {recordRow("M1"), recordRow("M3")};
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(money->selectedRows(), rows);
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(statusText(), kSentinel);
}

// The entry that takes the deleted one's place is the one the editor shows,
// so that a save writes what it shows into the entry it belongs to.
TEST_F(RowDeletionTest, TheEditorShowsTheEntryInTheDeletedOnesPlace) {
    // M2 is first and M1 second, so after M2 goes, M1 moves into row 0 and becomes current.
    open();
    ASSERT_NE(select(controls().TreeCorvel, kFinance + "本年账目"), nullptr);
    ASSERT_EQ(recordRow("M2"), 0);
    ASSERT_EQ(recordRow("M1"), 1);
    records::MoneyEditor& editor =
        dynamic_cast<records::RecordBehaviours&>(form().records()).moneyEditor();
    dialogs.answer(true);
    deleteRows(RecordGrid::Money, {"M2"});
    ASSERT_EQ(workspace().rsCorvel.field("id").asString(), QStringLiteral("M1"));
    EXPECT_EQ(editor.ComboCalculatorAmount->text(), QStringLiteral("8000.00"));
    EXPECT_EQ(editor.EditMoneyNote->text(), QStringLiteral("五月"));
}

// A right click on an unmarked row deletes that row, not the marked ones, and clears the marks.
// After a plain click on M1, a right click on M3 deletes M3 and not M1.
TEST_F(RowDeletionTest, TheRightClickedRowGoesAndMarksAroundItAreDropped) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kFinance + "本年账目"), nullptr);
    controls::DBGridTen* money = grid(RecordGrid::Money);
    QAction* deleteRow = controls().item(PopupItem::DeleteRow);
    QStringList before = everyRow();
    for (const char* id : {"M1", "M3"})
        QTest::mouseClick(money->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowCentre(money, recordRow(id)));
    ASSERT_EQ(money->selectedRows().size(), 2);
    dialogs.answer(true);
    chooseFromContextMenu(money, rowCentre(money, recordRow("M2")), controls().PopupMenu,
                          deleteRow);
    EXPECT_EQ(everyRow(), withoutRows(before, {"my_money:M2"})) << "not the marked rows";
    EXPECT_TRUE(money->selectedRows().isEmpty());

    before = everyRow();
    QTest::mouseClick(money->viewport(), Qt::LeftButton, {}, rowCentre(money, recordRow("M1")));
    dialogs.answer(true);
    chooseFromContextMenu(money, rowCentre(money, recordRow("M3")), controls().PopupMenu,
                          deleteRow);
    EXPECT_EQ(everyRow(), withoutRows(before, {"my_money:M3"})) << "not the row clicked before";
}

TEST_F(RowDeletionTest, MarksOutlastARepaintWhileTheMenuIsOpen) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kFinance + "本年账目"), nullptr);
    controls::DBGridTen* money = grid(RecordGrid::Money);
    // Snapshots all tables before marking M1 and M3.
    const QStringList before = everyRow();
    for (const char* id : {"M1", "M3"})
        QTest::mouseClick(money->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowCentre(money, recordRow(id)));
    const QPoint at = rowCentre(money, recordRow("M3"));
    // On a display the grid paints again once the menu has taken the focus,
    // by then with neither Ctrl nor the right button down.
    rightClick(money->viewport(), at);
    ASSERT_TRUE(controls().PopupMenu->isVisible());
    // Repaints while the menu is open and lets queued events run, as a display would. Both marks
    // must still be deleted afterwards.
    money->viewport()->repaint();
    QApplication::processEvents();
    dialogs.answer(true);
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteRow)));
    EXPECT_EQ(everyRow(), withoutRows(before, {"my_money:M1", "my_money:M3"}));
}

TEST_F(RowDeletionTest, AFailingStepLeavesEveryRowAndNode) {
    open();
    TreeNode* root = select(controls().TreeCorvel, kProjects);
    ASSERT_NE(root, nullptr);
    // The trigger makes every delete from my_work abort. P4 has work W3 and the quoted plan
    // reaches W6 through P6, so the delete fails part-way. Every table and both tree nodes must
    // still be as before, with one message carrying the trigger's text.
    workspace().ADOConnection.execute("create trigger keep_work before delete on my_work begin "
                                      "select raise(abort, '工作记录不可删除'); end");
    const QStringList before = everyRow();
    dialogs.answer(true);
    deleteRows(RecordGrid::Plan, {"P4", kHostilePlan});
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("工作记录不可删除")) << messages()[0].toStdString();
    EXPECT_EQ(everyRow(), before);
    EXPECT_NE(root->childWithKey("P4"), nullptr);
    EXPECT_NE(root->childWithKey(kHostilePlan), nullptr);
}

// S1's figures are set by hand. Deleting its only sub-item S2 must leave quantity and amount as
// they were, not reset or recomputed.
TEST_F(RowDeletionTest, ASupportItemsParentLeftWithoutSubItemsKeepsItsFigures) {
    open();
    ASSERT_NE(select(controls().TreeCorvel, kSupport + "服务器"), nullptr);
    workspace().ADOConnection.execute(
        "update my_support set quantity=8,amount_rmb=7200 where id='S1'");
    dialogs.answer(true);
    deleteRows(RecordGrid::Support, {"S2"});
    EXPECT_EQ(ids("my_support"), QStringList({"S1"}));
    EXPECT_EQ(scalar("select quantity from my_support where id='S1'").toDouble(), 8.0);
    EXPECT_EQ(scalar("select amount_rmb from my_support where id='S1'").toDouble(), 7200.0);
}

// The menu state is computed directly for the library grid as a non-administrator, then the delete
// action is triggered. It asks nothing and deletes nothing.
TEST_F(RowDeletionTest, AStaleMenuOfAGridTheUserMayNotChangeDeletesNothing) {
    open("李四");
    ASSERT_NE(select(controls().TreeCorvel, kStock + "机械" + "紧固件" + "螺栓"), nullptr);
    const QStringList before = everyRow();
    dialogs.answer(true);
    form().commandStates().PopupMenuPopup({MenuSurface::Grid, RecordGrid::Library});
    controls().item(PopupItem::DeleteRow)->trigger();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(everyRow(), before);
}

} // namespace

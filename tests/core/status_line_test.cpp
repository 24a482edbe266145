/*
 * Checks the text the status line shows for nodes of the information, diary and article trees.
 * FilledWindowFixture opens the main window over a data file that a callback fills; fillStatusData
 * adds diaries, a diary note, an article, quoted notes and support amounts to the sample data.
 * Selecting a node with the fixture's select helper should update the status text. Some tests call
 * UpdateStatusLine directly after changing the calendar, the data or a node's key. A parameterised
 * suite pairs tree paths with expected lines, and separate tests cover finance, diaries, the plan
 * grid, plan cycles, keys holding SQL and a null node.
 */
#include "core/status_line.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/node_kind.h"
#include "core/schema.h"
#include "core/view_dispatch.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"

#include <QLabel>
#include <QTest>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// A note holding a quote and SQL, and a path full of backslashes, both of which must appear in the
// line exactly as stored.
const QString kNote = QStringLiteral("草稿'; drop table my_doct; --");
const QString kFilePath = QStringLiteral("资料管理 \\ 设计文档 \\ ");

// The sample data with a diary, a document, a folder note, a file's path and
// the totals of a support set (a parent's amounts equal its child's, so the
// roll-up keeps them).
void fillStatusData(platform::db::Connection& c) {
    fillSampleData(c);
    // Three diaries, two in May 2024 and one in June, give the year count 3 and the month counts 2
    // and 1 used below.
    for (const auto& [date, weather] :
         {std::pair{"2024-05-03", "6"}, {"2024-05-15", "7"}, {"2024-06-01", "6"}})
        c.execute("insert into my_diary_tesmora (inputdate,weather,username) values (?,?,?)",
                  {date, weather, "tesmora"});
    // The note's parentid is the date of the diary it belongs to, so it becomes the one child of
    // the 15 May node.
    c.execute("insert into my_diarynote_tesmora (id,parentid,title,username) values (?,?,?,?)",
              {"tesmora-2024-05-15 10-00-00", "2024-05-15", "会议'纪要", "tesmora"});
    // parentid "0" puts the article at the top level of the document tree.
    c.execute("insert into my_article (id,parentid,title,username) values (?,?,?,?)",
              {"tesmora-2024-05-15 09-00-00", "0", "周报'草稿", "tesmora"});
    c.execute("update my_doct set note=? where id='FD1'", {kNote});
    c.execute("update my_docx set note=? where id='X1'", {kFilePath});
    // Both support rows get the same amounts, so the server node's line shows 6.30 and 1.25.
    c.execute("update my_support set amount_rmb=6.3, amount_dollar=1.25 where id in ('S1','S2')");
}

class StatusLineTest : public FilledWindowFixture {
protected:
    // If openFilled fails fatally, SetUp stops there, so no test runs on a half-opened window.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openFilled(&fillStatusData)); }

    TreeNode* selectCorvel(const QStringList& path) { return select(controls().TreeCorvel, path); }
    TreeNode* selectDiary(const QStringList& path) { return select(controls().TreeDiary, path); }

    // Walks the workspace's rsTemp from its first row, collecting InputDate, and leaves its cursor
    // past the end.
    QStringList tempDates() {
        QStringList dates;
        platform::db::Query& q = workspace().rsTemp;
        for (q.first(); !q.eof(); q.next())
            dates << q.field("InputDate").asString();
        return dates;
    }

    // The window is activated first because a widget in an inactive window does not report focus;
    // either failed step stops the test.
    void focus(QWidget* widget) {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(widget->hasFocus());
    }
};

// A path of node texts from a tree root, and the status text expected once that node is selected.
struct LineCase {
    QStringList path;
    QString text;
};

// Lets gtest name a case by its tree path joined with slashes instead of printing the struct's raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.path.join(" / ").toStdString();
}

class StatusLineKindTest : public StatusLineTest, public ::testing::WithParamInterface<LineCase> {};

} // namespace

TEST_P(StatusLineKindTest, SelectingTheNodeWritesItsLine) {
    ASSERT_TRUE(selectCorvel(GetParam().path));
    EXPECT_EQ(statusText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    InformationTree, StatusLineKindTest,
    ::testing::Values(
        // Calendar roots count their whole table; the administrator is a contact too.
        LineCase{{"计划安排－计划日历"}, " 计划安排－计划日历：4"},
        LineCase{{"日程安排－安排日历"}, " 日程安排－安排日历：3"},
        LineCase{{"人力资源－生日日历"}, " 人力资源－生日日历：7"},
        LineCase{{"迷你财务－财务日历"}, " 迷你财务－财务日历：4"},
        LineCase{{"物料管理－采购日历"}, " 物料管理－采购日历：2"},
        LineCase{{"保障条件－保障日历"}, " 保障条件－保障日历：2"},
        // A fixed plan node's key is no plan: an empty path.
        LineCase{{"计划安排－计划日历", "超期未完"}, " 任务路径  参与人："},
        LineCase{{"计划安排－计划日历", "项目管理", "岚舟项目"},
                 " 任务路径 \\ 岚舟项目  参与人： 李四"},
        LineCase{{"计划安排－计划日历", "项目管理", "岚舟项目", "子计划甲"},
                 " 任务路径 \\ 岚舟项目 \\ 子计划甲  参与人： 李四"},
        LineCase{{"日程安排－安排日历", "今日安排"}, " 共有1个项目"},
        LineCase{{"人力资源－生日日历", "研发部"}, " 共有2个项目"},
        LineCase{{"资料管理－上传日历", "资料管理", "设计文档"},
                 " 共有1个项目，创建人：张三  " + kNote},
        LineCase{{"资料管理－上传日历", "今日上传"}, " 共有1个项目  " + kFilePath},
        // Every review of the file is a row for the administrator.
        LineCase{{"资料管理－上传日历", "资料管理", "设计文档", "需求.doc"},
                 " 共有2个项目  " + kFilePath},
        LineCase{{"保障条件－保障日历", "服务器"}, " 人民币总价(万)：6.30 外汇总价(万)：1.25"},
        LineCase{{"物料管理－采购日历", "当前库存"}, " 1种物料共计60件，价值90.00元。"}));

TEST_F(StatusLineTest, FinanceNodesShowTheFinanceSummary) {
    ASSERT_TRUE(selectCorvel({"迷你财务－财务日历", "今日账目"}));
    // Only the start and end of the line are checked, leaving the middle of the summary open.
    EXPECT_TRUE(statusText().startsWith(" 总收入：8000.00　总支出："));
    EXPECT_TRUE(statusText().endsWith("当前收入：8000.00　当前支出：0.00　当前结余：8000.00"));
}

TEST_F(StatusLineTest, DiaryNodesShowCountsAndTheirTexts) {
    DCTree* diary = controls().TreeDiary;
    ASSERT_TRUE(selectDiary({"2024年"}));
    EXPECT_EQ(statusText(), " 本年共有 3 篇日记");

    TreeNode* may = selectDiary({"2024年", "05月"});
    ASSERT_TRUE(may);
    EXPECT_EQ(statusText(), " 本月共有 2 篇日记");
    // The month's dates stay in rsTemp for the calendar's day marks.
    EXPECT_EQ(tempDates(), QStringList({"2024-05-03", "2024-05-15"}));

    // The counts follow the calendar while the month node stays selected.
    controls().CnCalendar->SetCalendarDate(QDate(2024, 6, 10));
    form().statusLine().UpdateStatusLine(may);
    EXPECT_EQ(statusText(), " 本月共有 1 篇日记");
    EXPECT_EQ(tempDates(), QStringList({"2024-06-01"}));

    // childNode(1) is the second May day, the 15th, because the 3rd comes first.
    TreeNode* day = nodeAt(diary, {"2024年", "05月"})->childNode(1);
    ASSERT_TRUE(day);
    diary->setSelectedNode(day);
    EXPECT_EQ(statusText(), " 电子日记：2024-05-15");
    // Expanding the day loads its single note, whose line joins the date and the title.
    diary->expandNode(day);
    ASSERT_EQ(day->childCount(), 1);
    diary->setSelectedNode(day->firstChild());
    EXPECT_EQ(statusText(), " 日记备注：2024-05-15会议'纪要");

    // The document tree selected its only root at load: it is shown again.
    TreeNode* article = nodeAt(controls().TreeArticle, {"周报'草稿"});
    ASSERT_TRUE(article);
    form().viewDispatch().TreeChange(controls().TreeArticle, article);
    EXPECT_EQ(statusText(), " 文档资料：周报'草稿");
}

TEST_F(StatusLineTest, EnteringThePlanGridShowsThePathOfItsCurrentPlan) {
    ASSERT_TRUE(selectCorvel({"计划安排－计划日历", "项目管理"}));
    EXPECT_EQ(statusText(), " 任务路径  参与人：");
    // locate moves rsCorvel to P2, and once the plan grid has focus the line follows the grid's
    // current record instead of the tree node.
    ASSERT_TRUE(workspace().rsCorvel.locate("id", "P2"));
    ASSERT_NO_FATAL_FAILURE(focus(controls().grid(RecordGrid::Plan)));
    // From the grid every participant is followed by a blank.
    EXPECT_EQ(statusText(), " 任务路径 \\ 旧项目  参与人：O'Neil 赵 ");

    ASSERT_TRUE(workspace().rsCorvel.locate("id", "P1"));
    // With the grid still focused, redrawing for the tree's node uses the current record, now P1.
    form().statusLine().UpdateStatusLine(workspace().FCurrentNode);
    EXPECT_EQ(statusText(), " 任务路径 \\ 岚舟项目  参与人：李四 ");

    // Entering the tree again goes back to the node's own line.
    ASSERT_NO_FATAL_FAILURE(focus(controls().TreeCorvel));
    EXPECT_EQ(statusText(), " 任务路径  参与人：");
}

TEST_F(StatusLineTest, APlanCycleInTheFileEndsThePath) {
    TreeNode* plan = selectCorvel({"计划安排－计划日历", "项目管理", "岚舟项目"});
    ASSERT_TRUE(plan);
    // With P1's parent set to P3, the walk from P1 reaches P3 and then P1 again; the path lists
    // each plan once and stops.
    workspace().ADOCommand.execute("Update my_plan Set parentid='P3' Where id='P1'");
    form().statusLine().UpdateStatusLine(plan);
    EXPECT_EQ(statusText(), " 任务路径 \\ 子计划甲 \\ 岚舟项目  参与人： 李四");

    // A plan that is its own parent ends the path after itself.
    workspace().ADOCommand.execute("Update my_plan Set parentid='P1' Where id='P1'");
    form().statusLine().UpdateStatusLine(plan);
    EXPECT_EQ(statusText(), " 任务路径 \\ 岚舟项目  参与人： 李四");
}

TEST_F(StatusLineTest, AHostileKeyReachesTheStatementsAsText) {
    TreeNode* folder = selectCorvel({"资料管理－上传日历", "资料管理", "设计文档"});
    ASSERT_TRUE(folder);
    // A key with a quote matches no folder, so owner and note come out empty instead of picking up
    // other rows.
    folder->setDataText("' or '1'='1");
    form().statusLine().UpdateStatusLine(folder);
    // No folder has that id: no owner and no note.
    EXPECT_EQ(statusText(), " 共有1个项目，创建人：  ");

    TreeNode* plan = selectCorvel({"计划安排－计划日历", "项目管理", "岚舟项目"});
    ASSERT_TRUE(plan);
    // The quote in the plan key likewise finds no plan, which leaves an empty path and no
    // participants.
    plan->setDataText("P1' or '1'='1");
    form().statusLine().UpdateStatusLine(plan);
    EXPECT_EQ(statusText(), " 任务路径  参与人：");
}

TEST_F(StatusLineTest, NothingIsWrittenWithoutANode) {
    // Text set beforehand, to show that a null node leaves it untouched.
    controls().StatusBar->setText("岚舟随记");
    form().statusLine().UpdateStatusLine(nullptr);
    EXPECT_EQ(statusText(), "岚舟随记");
}

namespace {

class DiaryOfAQuotedUserTest : public FilledWindowFixture {};

} // namespace

TEST_F(DiaryOfAQuotedUserTest, CountsReadTheUsersOwnTable) {
    // A user name with a quote and a space; the diary tables are named from it through the schema
    // helpers, and the counts must read that table.
    const QString user = "O'Neil 赵";
    ASSERT_NO_FATAL_FAILURE(openFilled(
        [&](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute(schema::createDiaryTable(user));
            c.execute(schema::createDiaryNoteTable(user));
            c.execute(schema::createDiarySummaryTable(user));
            for (const char* date : {"2023-02-01", "2023-02-02"})
                c.execute("insert into " + platform::db::sqlName(schema::diaryTable(user)) +
                              " (inputdate,weather,username) values (?,?,?)",
                          {date, "6", user});
        },
        user));
    ASSERT_TRUE(select(controls().TreeDiary, {"2023年"}));
    EXPECT_EQ(statusText(), " 本年共有 2 篇日记");
    ASSERT_TRUE(select(controls().TreeDiary, {"2023年", "02月"}));
    EXPECT_EQ(statusText(), " 本月共有 2 篇日记");
}

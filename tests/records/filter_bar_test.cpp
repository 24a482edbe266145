/*
 * Drives the records filter bar through the main window the way a user does. The keyboard picks a
 * label and an operator in two combo boxes, a value is typed into whichever of the date edit or
 * the plain edit the label shows, and then 和, 或 or the search button is clicked. The tests fill
 * the sample database through openFilled and select a tree node so the view's query holds rows.
 * They then check the rows that query holds, the status text, the messages and dialogs raised, and
 * the pending FilterText in the login state. 和 and 或 append a condition and its joiner to
 * FilterText, and a search adds the last condition, runs, and empties both FilterText and the
 * value edit.
 */
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

using core::RecordGrid;
using platform::db::Connection;
using platform::ui::Icon;

namespace {

// Texts of top-level tree nodes, used as the first element of the paths given to select().
const QString kPlans = QStringLiteral("计划安排－计划日历");
const QString kWork = QStringLiteral("日程安排－安排日历");
const QString kStaff = QStringLiteral("人力资源－生日日历");
const QString kFinance = QStringLiteral("迷你财务－财务日历");
const QString kMaterials = QStringLiteral("物料管理－采购日历");
const QString kFiles = QStringLiteral("资料管理－上传日历");
const QString kSupport = QStringLiteral("保障条件－保障日历");
// Its first quote would close the literal early if it were pasted in unquoted, so a correct search
// finds no row with it; later tests also use it just to empty the grid.
const QString kHostile = QStringLiteral("' or '1'='1");
const QStringList kToday = {kPlans, QStringLiteral("今日任务")};
const QStringList kMoneyYear = {kFinance, QStringLiteral("本年账目")};
// The text shown, by message or dialog, whenever a value cannot form a condition.
const QString kSearchFailed = QStringLiteral("查询设置错误！比如日期、数值和文字的格式。");

// The status line after a search, leading space included; found(2) gives " 共查到符合条件的记录：2条。".
QString found(int count) {
    return QStringLiteral(" 共查到符合条件的记录：%1条。").arg(count);
}

// The sample rows, and three entries of the subject "书费", one of them
// with a quote in its note.
void withBookEntries(Connection& c) {
    // The sample rows go in first, and the K ids do not clash with their ids.
    fillSampleData(c);
    // The placeholders carry each value to the table as is, so "it's" is stored with its quote and
    // no quoting of the test's own is needed.
    const QString entry = QStringLiteral(
        "insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,note,accountid) "
        "values (?,'书费',?,?,'图书','',?,'现金账户')");
    // K1 is an expense with a quote in its note, K2 an income and K3 an expense;
    // AndBindsTighterThanOr depends on these signs.
    c.execute(entry, {"K1", "2024-05-02", -30.0, "it's"});
    c.execute(entry, {"K2", "2024-05-03", 12.0, "its"});
    c.execute(entry, {"K3", "2024-05-04", -45.0, "甲"});
}

class FilterBarTest : public FilledWindowFixture {
protected:
    // The filter bar controls are reached through the same object as controls().
    core::FilterBarControls& bar() { return controls(); }
    // The query behind the grid; each search replaces its statement, so the rows found are read
    // from here.
    platform::db::Query& rows() { return workspace().rsCorvel; }

    // Picks `text` from `box` with the keyboard, as a user does.
    static void choose(QComboBox* box, const QString& text) {
        // findText wants an exact match; a missing text stops the test and prints the text.
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        // Home goes to the first item, then each Down moves one item, so the box's change signals
        // fire for each step and the handlers that react to the label (showing the date edit,
        // filling the value) run as they would for a user.
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentIndex() < target)
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Clears by selecting all and deleting, then types key by key, so the edit sees real key
    // events rather than a setText.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }
    static void click(controls::TKvxDynaButon* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // One condition: the label, the operator and the value, typed into the
    // edit that the label shows.
    void condition(const QString& label, const QString& op, const QString& value) {
        // The label is chosen first because it decides which edit is visible and may refill the
        // value; typing before it would be overwritten.
        choose(bar().ComboBoxFieldName, label);
        choose(bar().ComboBoxOperator, op);
        // Only one of the two value edits is shown for a label, so the visible one is the edit the
        // search reads.
        if (bar().ComboCalendarFieldValue->isVisible())
            retype(bar().ComboCalendarFieldValue, value);
        else
            retype(bar().EditFieldValue, value);
    }
    // One condition followed by the search button, which joins it to any pending FilterText.
    void search(const QString& label, const QString& op, const QString& value) {
        condition(label, op, value);
        click(bar().BtnSeek);
    }

    // The `field` of every row found, sorted.
    QStringList foundRows(const QString& field = QStringLiteral("id")) {
        QStringList ids;
        // An inactive query, as after a refused search, yields an empty list rather than failing.
        if (!rows().isActive())
            return ids;
        // Reads by row index and field index; the sort makes the result independent of the
        // statement's order, so expected lists must be given sorted.
        for (int row = 0; row < rows().recordCount(); ++row)
            ids << rows().value(row, rows().fieldIndex(field)).toString();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(FilterBarTest, AQuoteInANoteFindsTheOneEntryThatHasIt) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), QStringLiteral("书费")});
    // The 书费 node shows exactly the three K entries, so the search narrows a known set.
    ASSERT_EQ(rows().recordCount(), 3);

    search(QStringLiteral("备注内容"), QStringLiteral("等于"), QStringLiteral("it's"));

    EXPECT_EQ(foundRows(), QStringList{"K1"});
    EXPECT_EQ(statusText(), found(1));
    EXPECT_TRUE(messages().isEmpty());
    // After a search both the value and the pending filter are emptied.
    EXPECT_TRUE(bar().EditFieldValue->text().isEmpty());
    EXPECT_TRUE(workspace().LoginState.FilterText.isEmpty());
}

// A value that tries to leave its quotes is searched for as it is.
TEST_F(FilterBarTest, HostileValuesFindNothing) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), QStringLiteral("书费")});
    // Three values that each try to close the literal in a different way, one with a trailing
    // comment.
    for (const QString& value :
         {kHostile, QStringLiteral("') or ('1'='1"), QStringLiteral("x' or 1=1 --")}) {
        // Both the equality and the contains form must keep the quotes inside the value.
        for (const QString& op : {QStringLiteral("等于"), QStringLiteral("相似")}) {
            search(QStringLiteral("备注内容"), op, value);
            EXPECT_EQ(foundRows(), QStringList()) << value.toStdString();
            EXPECT_EQ(statusText(), found(0));
        }
    }
    // The plan view's project name label compares text, while the participant label searches
    // through a subquery, so both ways of building a condition are covered.
    select(controls().TreeCorvel, kToday);
    for (const QString& label : {QStringLiteral("项目名称"), QStringLiteral("项目参与人")}) {
        search(label, QStringLiteral("等于"), kHostile);
        EXPECT_EQ(foundRows(), QStringList()) << label.toStdString();
    }
    EXPECT_TRUE(messages().isEmpty());
}

// c1 或 c2 和 c3 is c1 or (c2 and c3): K1 has the note, K2 the subject and
// an income, K3 the subject but an expense.
TEST_F(FilterBarTest, AndBindsTighterThanOr) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("本年账目")});
    condition(QStringLiteral("备注内容"), QStringLiteral("等于"), QStringLiteral("it's"));
    // 或 stores the first condition with its joiner and empties the value edit for the next one.
    click(bar().BtnOr);
    EXPECT_TRUE(bar().EditFieldValue->text().isEmpty());
    condition(QStringLiteral("收支科目"), QStringLiteral("等于"), QStringLiteral("书费"));
    click(bar().BtnAnd);
    // The pending text doubles the quote inside the literal and keeps the last joiner trailing,
    // ready for the condition the search adds.
    EXPECT_EQ(workspace().LoginState.FilterText,
              QStringLiteral("Note = 'it''s' or ProjectId = '书费' and "));
    // The full filter is note or (subject and Amount > 0): K1 by its note, K2 by subject and
    // income, K3 dropped for -45; were or to bind first, K1 at -30 would drop too and only K2
    // would remain.
    search(QStringLiteral("收支金额"), QStringLiteral("大于"), QStringLiteral("0"));

    EXPECT_EQ(foundRows(), (QStringList{"K1", "K2"}));
    EXPECT_EQ(statusText(), found(2));
    EXPECT_TRUE(workspace().LoginState.FilterText.isEmpty());
}

TEST_F(FilterBarTest, EnterInTheValueEditSearches) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("今日账目")});
    condition(QStringLiteral("收支科目"), QStringLiteral("等于"), QStringLiteral("房租"));
    // Return in the value edit runs the search just as the search button does.
    QTest::keyClick(bar().EditFieldValue, Qt::Key_Return);
    EXPECT_EQ(foundRows(), (QStringList{"M2", "M3"})) << "over every entry, not the day's";
    EXPECT_EQ(statusText(), found(2));
    EXPECT_TRUE(bar().EditFieldValue->text().isEmpty());
}

struct LabelCase {
    // Gives gtest a readable name for a failing case instead of raw bytes.
    friend void PrintTo(const LabelCase& c, std::ostream* out) {
        *out << c.label << " " << c.op << " " << c.value;
    }
    // Login name passed to openFilled.
    const char* user;
    // Tree path selected before the search.
    QStringList path;
    const char* label;
    const char* op;
    const char* value;
    // Expected values of idField, sorted as foundRows returns them; an empty list expects
    // found(0).
    QStringList ids;
    // The field foundRows reads; views whose rows have another key field override it.
    const char* idField = "id";
};

class FilterLabelTest : public FilterBarTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(FilterLabelTest, FindsTheRowsOfTheCondition) {
    const LabelCase& c = GetParam();
    // Each case opens its own filled window as its user, so roles and rows do not carry over.
    openFilled(withBookEntries, QString::fromUtf8(c.user));
    ASSERT_TRUE(select(controls().TreeCorvel, c.path));
    search(QString::fromUtf8(c.label), QString::fromUtf8(c.op), QString::fromUtf8(c.value));
    EXPECT_EQ(foundRows(QString::fromUtf8(c.idField)), c.ids);
    // The status count must match the number of rows expected.
    EXPECT_EQ(statusText(), found(int(c.ids.size())));
    EXPECT_TRUE(messages().isEmpty());
}

// One case per label form and operator; note that " 8000 " is trimmed and that 相似 on a number or a
// date becomes equality.
INSTANTIATE_TEST_SUITE_P(
    Forms, FilterLabelTest,
    ::testing::Values(
        // Dates, from the date edit; "相似" of a date is equality.
        LabelCase{"tesmora", kToday, "开始日期", "等于", "2024-05-01", {"P1"}},
        LabelCase{"tesmora", kToday, "开始日期", "大于", "2024-05-01", {"P3", "P4"}},
        LabelCase{"tesmora", kToday, "开始日期", "小于", "2024-05-01", {"P2"}},
        LabelCase{"tesmora", kToday, "开始日期", "相似", "2024-05-01", {"P1"}},
        LabelCase{"tesmora", kMoneyYear, "记账日期", "等于", "2024-05-18", {"M2"}},
        LabelCase{
            "tesmora", {kMaterials, "本月出库"}, "申领日期", "等于", "2024-05-14", {"A1"}, "bb"},
        // Numbers.
        LabelCase{"tesmora", kMoneyYear, "收支金额", "大于", "100", {"M1"}},
        LabelCase{"tesmora", kMoneyYear, "收支金额", "等于", "-88.5", {"M4"}},
        LabelCase{"tesmora", kMoneyYear, "收支金额", "相似", " 8000 ", {"M1"}},
        LabelCase{"tesmora", {kMaterials, "当前库存"}, "库存数量", "大于", "10", {"L1"}},
        LabelCase{"tesmora", {kSupport}, "单价(人民币)", "大于", "1000", {"S1"}},
        LabelCase{"tesmora", {kSupport}, "单价(人民币)", "小于", "1000.5", {"S2"}},
        // Texts; "相似" looks anywhere in the column.
        LabelCase{"tesmora", kToday, "项目名称", "等于", "旧项目", {"P2"}},
        LabelCase{"tesmora", kToday, "项目名称", "相似", "项目", {"P1", "P2", "P4"}},
        LabelCase{"tesmora", kToday, "项目负责", "大于", "张三", {"P2"}},
        LabelCase{"tesmora", kMoneyYear, "收支科目", "等于", "O'Neil's 书", {"M4"}},
        LabelCase{"tesmora", {kStaff, "研发部"}, "姓名", "等于", "O'Neil 赵", {"F4"}},
        LabelCase{"tesmora", {kFinance, "银行帐号"}, "开户姓名", "等于", "张三", {"B1"}},
        LabelCase{"tesmora", {kFinance, "银行帐号"}, "开户日期", "小于", "2024-01-02", {"B1"}},
        LabelCase{"tesmora", {kMaterials, "当前库存"}, "部件名称", "相似", "螺栓", {"L1"}},
        LabelCase{"tesmora", {kSupport}, "设备名称", "等于", "硬盘", {"S2"}},
        LabelCase{"tesmora", {kFiles, "本年上传"}, "文件名称", "相似", ".", {"X1", "X2"}},
        // Contains, whatever the operator: the user's own review remarks.
        LabelCase{"李四", {kFiles, "本年上传"}, "评语", "大于", "不", {"X1"}},
        LabelCase{"tesmora", {kFiles, "本年上传"}, "评语", "等于", "不", {}},
        // Participants: plans with one whose name holds the text.
        LabelCase{"tesmora", kToday, "项目参与人", "等于", "O'N", {"P2"}},
        LabelCase{"tesmora", kToday, "项目参与人", "小于", "李", {"P1", "P3"}}));

TEST_F(FilterBarTest, ANumberLabelRefusesWhatIsNoNumber) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, kMoneyYear);
    // Letters, a quoted value, an empty value, an overflowing exponent and a number with a clause
    // after it; none may form a number.
    for (const QString& value : {QStringLiteral("abc"), kHostile, QString(),
                                 QStringLiteral("1e999"), QStringLiteral("100 or 1=1")}) {
        // A valid condition is pended first so that each refusal is also seen to discard the
        // pending FilterText.
        condition(QStringLiteral("收支科目"), QStringLiteral("等于"), QStringLiteral("房租"));
        click(bar().BtnAnd);
        search(QStringLiteral("收支金额"), QStringLiteral("大于"), value);

        // The refusal shows as a recorded dialog with this caption and icon, not as a status
        // message.
        ASSERT_FALSE(dialogs.asked.isEmpty()) << value.toStdString();
        EXPECT_EQ(dialogs.asked.last().text, kSearchFailed);
        EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
        EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
        EXPECT_EQ(statusText(), found(0));
        // A refused search leaves the query inactive.
        EXPECT_EQ(foundRows(), QStringList()) << "no rows until the view shows again";
        EXPECT_TRUE(workspace().LoginState.FilterText.isEmpty());
        EXPECT_TRUE(bar().EditFieldValue->text().isEmpty());
        EXPECT_FALSE(controls().PanelEdit->isVisible());
        // Cleared so that each value's check sees only its own dialog.
        dialogs.asked.clear();
    }
    // The next search starts from scratch.
    search(QStringLiteral("收支金额"), QStringLiteral("大于"), QStringLiteral("100"));
    EXPECT_EQ(foundRows(), QStringList{"M1"});
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// "和" or "或" with a value that does not fit adds nothing and keeps the
// value to be mended.
TEST_F(FilterBarTest, AJoinWithAValueThatDoesNotFitAddsNothing) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, kMoneyYear);
    condition(QStringLiteral("收支金额"), QStringLiteral("大于"), QStringLiteral("一百"));
    // A join with a non-number raises the message but keeps FilterText empty and leaves the typed
    // text for the user to correct.
    click(bar().BtnOr);
    ASSERT_EQ(messages(), QStringList{kSearchFailed});
    EXPECT_TRUE(workspace().LoginState.FilterText.isEmpty());
    EXPECT_EQ(bar().EditFieldValue->text(), QStringLiteral("一百"));

    retype(bar().EditFieldValue, QStringLiteral("5000"));
    // With the value corrected the join goes in, and the search runs Amount > 5000 or 书费, giving
    // K1 to K3 and M1.
    click(bar().BtnOr);
    search(QStringLiteral("收支科目"), QStringLiteral("等于"), QStringLiteral("书费"));
    EXPECT_EQ(foundRows(), (QStringList{"K1", "K2", "K3", "M1"}));
}

TEST_F(FilterBarTest, ADateTypedButNotYetTakenIsSearched) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, kMoneyYear);
    choose(bar().ComboBoxFieldName, QStringLiteral("记账日期"));
    // The text is typed but focus stays in the edit, so the search must read the typed text rather
    // than the edit's taken date.
    retype(bar().ComboCalendarFieldValue, QStringLiteral("2024-4-18"));
    ASSERT_NE(bar().ComboCalendarFieldValue->CalendarDate(), QDate(2024, 4, 18))
        << "the edit takes a typed date only when it loses the focus";
    click(bar().BtnSeek);
    EXPECT_EQ(foundRows(), QStringList{"M3"});

    // A month of 13 and a day of 45 cannot form a date, so the search is refused.
    retype(bar().ComboCalendarFieldValue, QStringLiteral("2024-13-45"));
    click(bar().BtnSeek);
    // value(0) gives an empty text when no message came, and the join prints whatever did come.
    EXPECT_EQ(messages().value(0), kSearchFailed) << messages().join("|").toStdString();
    EXPECT_EQ(statusText(), found(0));
    // Leaves a date the edit takes when it loses the focus.
    retype(bar().ComboCalendarFieldValue, QStringLiteral("2024-05-01"));
}

TEST_F(FilterBarTest, AKindWithoutASearchReportsNone) {
    openFilled(withBookEntries);
    // The bare plan calendar is a kind whose search builds no statement.
    select(controls().TreeCorvel, {kPlans});
    // Kept so the test can see the search left the view's statement untouched.
    const QString shown = rows().sql();
    search(QStringLiteral("项目名称"), QStringLiteral("相似"), QStringLiteral("项目"));
    EXPECT_EQ(statusText(), found(0));
    EXPECT_EQ(rows().sql(), shown);
    EXPECT_TRUE(workspace().LoginState.FilterText.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

struct RoleCase {
    // Names a failing case by user and tree path.
    friend void PrintTo(const RoleCase& c, std::ostream* out) {
        *out << c.user << " " << c.path.join(QLatin1Char('/')).toStdString();
    }
    const char* user;
    QStringList path;
    QStringList ids;
};

class PlanRoleTest : public FilterBarTest, public ::testing::WithParamInterface<RoleCase> {};

// c1 或 c2 和 c3 after the role's limit: P2 is the old project, P1, P3 and
// P4 are 张三's plans begun after new year. 李四 (role B) takes part in P1
// and P3 only.
TEST_P(PlanRoleTest, APlanSearchKeepsToThePlansTheUserTakesPartIn) {
    const RoleCase& c = GetParam();
    // Each case logs in as its own user, whose role sets the limits the search is held to.
    openFilled(withBookEntries, QString::fromUtf8(c.user));
    ASSERT_TRUE(select(controls().TreeCorvel, c.path));
    condition(QStringLiteral("项目名称"), QStringLiteral("等于"), QStringLiteral("旧项目"));
    click(bar().BtnOr);
    condition(QStringLiteral("项目负责"), QStringLiteral("等于"), QStringLiteral("张三"));
    click(bar().BtnAnd);
    // The filter is name or (leader and a start after the new year), evaluated inside the role's
    // limit.
    search(QStringLiteral("开始日期"), QStringLiteral("大于"), QStringLiteral("2024-01-01"));
    EXPECT_EQ(foundRows(), c.ids);
    EXPECT_TRUE(messages().isEmpty());
}

// The same user gets the same plans from a week view and from the project view.
INSTANTIATE_TEST_SUITE_P(
    Roles, PlanRoleTest,
    ::testing::Values(RoleCase{"李四", {kPlans, "本周任务"}, {"P1", "P3"}},
                      RoleCase{"李四", {kPlans, "项目管理"}, {"P1", "P3"}},
                      RoleCase{"张三", {kPlans, "本周任务"}, {"P1", "P2", "P3", "P4"}}));

class WorkRoleTest : public FilterBarTest, public ::testing::WithParamInterface<RoleCase> {};

// Outside the manager's role one sees one's own work rows, and in a
// project's view the rows of everyone in the projects one takes part in.
TEST_P(WorkRoleTest, AWorkSearchKeepsToTheRowsTheUserMaySee) {
    const RoleCase& c = GetParam();
    openFilled(withBookEntries, QString::fromUtf8(c.user));
    ASSERT_TRUE(select(controls().TreeCorvel, c.path));
    // 相似 with an empty value becomes a contains test with nothing to contain, so the rows found
    // are bounded only by the role's limits.
    search(QStringLiteral("完成内容"), QStringLiteral("相似"), QString());
    EXPECT_EQ(foundRows(), c.ids);
    EXPECT_TRUE(messages().isEmpty());
}

// A user with no work rows in the year view gets an empty list and found(0).
INSTANTIATE_TEST_SUITE_P(
    Roles, WorkRoleTest,
    ::testing::Values(RoleCase{"李四", {kWork, "今日安排"}, {"W2", "W3"}},
                      RoleCase{"张三", {kWork, "今日安排"}, {"W1", "W2", "W3"}},
                      RoleCase{"王五", {kWork, "本年安排"}, {}},
                      RoleCase{"李四", {kPlans, "项目管理", "岚舟项目"}, {"W1", "W2", "W3"}}));

TEST_F(FilterBarTest, TheAdministratorIsNeverAmongTheContacts) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kStaff, QStringLiteral("研发部")});
    // The contains test on names finds the one contact with the letter in it.
    search(QStringLiteral("姓名"), QStringLiteral("相似"), QStringLiteral("o"));
    EXPECT_EQ(foundRows(QStringLiteral("name")), QStringList{"O'Neil 赵"});
    // An empty contains value lists the department's six contacts, and tesmora is not among them.
    search(QStringLiteral("姓名"), QStringLiteral("相似"), QString());
    EXPECT_EQ(rows().recordCount(), 6);
    EXPECT_FALSE(foundRows(QStringLiteral("name")).contains("tesmora"));
}

TEST_F(FilterBarTest, AFileOfTheDocumentTreeIsSearchedAmongTheUsersDocumentFiles) {
    openFilled(withBookEntries, QStringLiteral("张三"));
    ASSERT_TRUE(
        select(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("附件.png")}));
    search(QStringLiteral("文件名称"), QStringLiteral("相似"), QStringLiteral("."));
    EXPECT_EQ(foundRows(), QStringList{"X3"});
    // A search from a picture node switches the stacked panel back to the file grid.
    EXPECT_EQ(controls().PanelGrids->currentWidget(), controls().grid(RecordGrid::File))
        << "the grid, not the picture, shows what was found";
}

TEST_F(FilterBarTest, ADateLabelShowsTheDateEditWhichKeepsItsDate) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, kToday);
    // Selecting the plan view shows the date edit, since the first label is a date.
    EXPECT_TRUE(bar().ComboCalendarFieldValue->isVisible()) << "开始日期 comes first";
    EXPECT_FALSE(bar().EditFieldValue->isVisible());
    retype(bar().ComboCalendarFieldValue, QStringLiteral("2024-05-01"));
    // Tab moves the focus away so the edit takes the typed date.
    QTest::keyClick(bar().ComboCalendarFieldValue, Qt::Key_Tab);

    choose(bar().ComboBoxFieldName, QStringLiteral("项目负责"));
    EXPECT_FALSE(bar().ComboCalendarFieldValue->isVisible());
    EXPECT_TRUE(bar().EditFieldValue->isVisible());
    retype(bar().EditFieldValue, QStringLiteral("张三"));
    // Moving to another text label empties the value edit.
    choose(bar().ComboBoxFieldName, QStringLiteral("项目参与人"));
    EXPECT_TRUE(bar().EditFieldValue->text().isEmpty()) << "a text label empties the value";

    choose(bar().ComboBoxFieldName, QStringLiteral("完成日期"));
    EXPECT_TRUE(bar().ComboCalendarFieldValue->isVisible());
    EXPECT_FALSE(bar().EditFieldValue->isVisible());
    // Coming back to a date label shows the date edit with the date it took before.
    EXPECT_EQ(bar().ComboCalendarFieldValue->text(), QStringLiteral("2024-05-01"));
}

TEST_F(FilterBarTest, TheProjectAndPersonLabelsTakeTheCurrentRow) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kPlans, QStringLiteral("本月任务")});
    // locate makes P3 the current row, so choosing the project label copies that row's project
    // name into the value.
    ASSERT_TRUE(rows().locate(QStringLiteral("id"), QStringLiteral("P3")));
    choose(bar().ComboBoxFieldName, QStringLiteral("项目名称"));
    EXPECT_EQ(bar().EditFieldValue->text(), QStringLiteral("子计划甲"));

    select(controls().TreeCorvel, {kWork, QStringLiteral("本周安排")});
    ASSERT_TRUE(rows().locate(QStringLiteral("id"), QStringLiteral("W2")));
    choose(bar().ComboBoxFieldName, QStringLiteral("项目名称"));
    EXPECT_EQ(bar().EditFieldValue->text(), QStringLiteral("岚舟项目"));
    // The person label copies the current work row's person in the same way.
    choose(bar().ComboBoxFieldName, QStringLiteral("完成人"));
    EXPECT_EQ(bar().EditFieldValue->text(), QStringLiteral("李四"));

    // Without rows there is nothing to take.
    select(controls().TreeCorvel, {kWork, QStringLiteral("今日安排")});
    // Searching with kHostile leaves the grid empty, so no current row exists to copy from.
    search(QStringLiteral("完成内容"), QStringLiteral("等于"), kHostile);
    ASSERT_EQ(rows().recordCount(), 0);
    choose(bar().ComboBoxFieldName, QStringLiteral("完成人"));
    EXPECT_TRUE(bar().EditFieldValue->text().isEmpty());
}

TEST_F(FilterBarTest, ASupportSearchHidesTheEditingStrip) {
    openFilled(withBookEntries);
    select(controls().TreeCorvel, {kSupport, QStringLiteral("服务器")});
    // An empty contains value finds every support item of the node, and the editing strip is
    // hidden afterwards.
    search(QStringLiteral("设备名称"), QStringLiteral("相似"), QString());
    EXPECT_EQ(foundRows(), (QStringList{"S1", "S2"}));
    EXPECT_FALSE(controls().PanelEdit->isVisible());
}

} // namespace

/*
 * Checks the statistics pie chart of the main window. It covers money grouped by subject, by
 * category or by month, and a department's open plans counted or weighed in person-days. Each test
 * fills a fresh file with rows chosen for exact sums and opens the window on 15 March 2024. The
 * test then selects a tree node, a subject and a radio button, and reads the chart's title, its
 * items as label-and-value lines, and the text that accessibility tools read. The radio buttons
 * are found by object name, and the window decides which of them are visible.
 */
#include "controls/kvx_dyna_buton.h"
#include "controls/pie_chart.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace core;
using platform::db::Connection;

namespace {

// Used as the subject of three income rows, so the quotes are tested in the subject list, the
// grouping query and the titles.
const QString kHostileSubject = QStringLiteral("兼职 ' or '1'='1");

// The values must come in order: id, subject, date, amount, expense category and income category.
// The note is always empty and the account always 现金账户.
void insertMoney(Connection& c, const QVariantList& values) {
    c.execute(QStringLiteral("insert into my_money (id,projectid,atdate,amount,categoryout,"
                             "categoryin,note,accountid) values (?,?,?,?,?,?,'','现金账户')"),
              values);
}

// March 2024 with expenses under three subjects, a withdrawal, a row without
// a category, a salary and a deposit; rows of other months and years; a
// side job paid in January, March (a few cents) and June.
void money(Connection& c) {
    // March expenses: 住房 2500, 餐饮 300 + 200 = 500 and 交通 150, 3150 in all. The withdrawal (M5) and
    // the row without a category (M6) are not expected in the chart.
    insertMoney(c, {"M1", "餐饮", "2024-03-02", -300.0, "早餐", ""});
    insertMoney(c, {"M2", "餐饮", "2024-03-20", -200.0, "午餐", ""});
    insertMoney(c, {"M3", "交通 ' or '1'='1", "2024-03-05", -150.0, "地铁", ""});
    insertMoney(c, {"M4", "住房", "2024-03-01", -2500.0, "房租", ""});
    insertMoney(c, {"M5", "现金", "2024-03-10", -1000.0, "取款", ""});
    insertMoney(c, {"M6", "杂项", "2024-03-11", -50.0, "", ""});
    insertMoney(c, {"M7", "工资", "2024-03-15", 8000.0, "", "工资"});
    insertMoney(c, {"M8", "银行", "2024-03-16", 500.0, "", "存款"});
    // The February row adds 100 to the year's 餐饮 (600) and to the month-by-month chart. The 2023
    // row must appear in no 2024 chart.
    insertMoney(c, {"M9", "餐饮", "2024-02-10", -100.0, "晚餐", ""});
    insertMoney(c, {"M10", "餐饮", "2023-03-02", -999.0, "早餐", ""});
    insertMoney(c, {"M11", kHostileSubject, "2024-01-20", 1000.0, "", "稿费"});
    // A 0.1 income between 1000 and 2000 tests that a very thin slice is still listed. The year's
    // 稿费 becomes 1000 + 0.1 = 1000.1.
    insertMoney(c, {"M12", kHostileSubject, "2024-03-20", 0.1, "", "稿费"});
    insertMoney(c, {"M13", kHostileSubject, "2024-06-20", 2000.0, "", "咨询"});
}

QString today() {
    // Titles end with the real clock date in the platform's short form, not the calendar date
    // given to openFilled.
    return platform::shortDate(QDate::currentDate());
}

class PieStatisticsTest : public FilledWindowFixture {
protected:
    controls::TPieChart& chart() { return *controls().PieChart; }

    // Values go through QString::arg with the default format, so whole numbers show no decimals.
    // For example, 2500 and 0.1, against 2500.00 in the accessible text.
    QStringList lines() {
        QStringList out;
        for (const controls::TLabelAndValue& item : chart().Items())
            out << QStringLiteral("%1 %2").arg(item.label).arg(item.value);
        return out;
    }

    void click(QRadioButton* button) {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        // The click lands 8 pixels from the left edge, at half the height, where the radio
        // indicator sits.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Chooses `subject` as a user does, with the arrow keys.
    void chooseSubject(const QString& subject) {
        QComboBox* box = controls().ComboBoxCategory;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        // Home goes to the first item and Down moves one item at a time, at most count() times. A
        // missing subject therefore stops the loop, and the ASSERT below fails.
        for (int i = 0; i < box->count() && box->currentText() != subject; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), subject);
    }

    void openMoneyRoot() {
        ASSERT_TRUE(select(controls().TreeCorvel,
                           {QStringLiteral("迷你财务－财务日历"), QStringLiteral("日常收支")}));
        // Lets events posted by the selection be handled before the test inspects the panels and
        // the chart.
        QApplication::processEvents();
    }
};

TEST_F(PieStatisticsTest, TheMoneyRootShowsTheMonthsExpensesBySubjectLargestFirst) {
    openFilled(money, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    openMoneyRoot();
    EXPECT_EQ(controls().PanelWork->currentWidget(), controls().PanelCorvel);
    EXPECT_EQ(controls().PanelCharts->currentWidget(), controls().PanelPieChart);
    EXPECT_FALSE(controls().PanelEdit->isVisible());
    EXPECT_TRUE(chart().isVisible());
    EXPECT_TRUE(controls().RBtnMoneyOutMonth->isVisible());
    EXPECT_FALSE(controls().RBtnPersonPlanMonth->isVisible());
    EXPECT_EQ(chart().Title(), QStringLiteral("2024年03月各类支出统计(报表日期：") + today() + ")");
    // The order is largest first, as the test name says.
    EXPECT_EQ(lines(), (QStringList{"住房 2500", "餐饮 500", "交通 ' or '1'='1 150"}))
        << "no withdrawal, no row without a category, no other month";
    EXPECT_DOUBLE_EQ(chart().Total(), 3150);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart());
    EXPECT_EQ(accessible->role(), QAccessible::Chart);
    EXPECT_EQ(accessible->text(QAccessible::Name), chart().Title());
    // Accessible values have two decimals and end with a 合计 line that gives the total.
    EXPECT_EQ(accessible->text(QAccessible::Description),
              QStringLiteral("住房 2500.00\n餐饮 500.00\n交通 ' or '1'='1 150.00\n合计 3150.00"));
}

struct MoneyCase {
    friend void PrintTo(const MoneyCase& c, std::ostream* out) { *out << c.button; }

    const char* button;
    // With a subject the chart is limited to that subject and groups its rows by category. Without
    // one, rows are grouped by subject.
    const char* subject; // null: "全部"
    const char* title;   // before "(报表日期："
    QStringList lines;
};

class MoneyPieTest : public PieStatisticsTest, public ::testing::WithParamInterface<MoneyCase> {
protected:
    QRadioButton* button(const char* name) {
        // Looks the button up by object name, so a case's button must match the widget's
        // objectName or the click's visibility check fails.
        return controls().PanelPieChartBar->findChild<QRadioButton*>(QString::fromLatin1(name));
    }
};

TEST_P(MoneyPieTest, EachChoiceGroupsItsRows) {
    const MoneyCase& c = GetParam();
    openFilled(money, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    openMoneyRoot();
    if (c.subject)
        chooseSubject(QString::fromUtf8(c.subject));
    click(button(c.button));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(chart().Title(), QString::fromUtf8(c.title) + "(报表日期：" + today() + ")");
    EXPECT_EQ(lines(), c.lines);
}

// Out-year 餐饮 600 adds February's 100. Per month gives 02月 100 and March's 3150. The subject's
// income by category adds 1000 and 0.1 into 稿费 1000.1. The 500 deposit is missing from the month's
// income.
INSTANTIATE_TEST_SUITE_P(
    Choices, MoneyPieTest,
    ::testing::Values(
        MoneyCase{"RBtnMoneyInMonth",
                  nullptr,
                  "2024年03月各类收入统计",
                  {"工资 8000", "兼职 ' or '1'='1 0.1"}},
        MoneyCase{"RBtnMoneyOutYear",
                  nullptr,
                  "2024年各类支出统计",
                  {"住房 2500", "餐饮 600", "交通 ' or '1'='1 150"}},
        MoneyCase{"RBtnMoneyOutPerMonth", nullptr, "2024年每月支出统计", {"02月 100", "03月 3150"}},
        MoneyCase{"RBtnMoneyOutMonth",
                  "餐饮",
                  "2024年03月\"餐饮\"各类支出统计",
                  {"早餐 300", "午餐 200"}},
        MoneyCase{"RBtnMoneyInYear",
                  "兼职 ' or '1'='1",
                  "2024年\"兼职 ' or '1'='1\"各类收入统计",
                  {"咨询 2000", "稿费 1000.1"}},
        // The few cents of March between two large months still get their slice.
        MoneyCase{"RBtnMoneyInPerMonth",
                  "兼职 ' or '1'='1",
                  "2024年\"兼职 ' or '1'='1\"每月收入统计",
                  {"01月 1000", "03月 0.1", "06月 2000"}}));

TEST_F(PieStatisticsTest, TheSubjectListHoldsEverySubjectAfterAll) {
    openFilled(money, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    QComboBox* box = controls().ComboBoxCategory;
    ASSERT_GE(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(box->currentIndex(), 0);
    // One 全部 item plus the eight subjects the money rows use, each listed once although 餐饮 and the
    // quote subject have several rows.
    EXPECT_EQ(box->count(), 1 + 8);
    QStringList subjects;
    for (int i = 1; i < box->count(); ++i)
        subjects << box->itemText(i);
    EXPECT_TRUE(subjects.contains(kHostileSubject));
}

TEST_F(PieStatisticsTest, AThinSliceAmongLargeOnesIsDrawnAndRead) {
    openFilled(money, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    openMoneyRoot();
    chooseSubject(kHostileSubject);
    click(controls().RBtnMoneyInPerMonth);
    // All three months must be present, including March's 0.1 between 1000 and 2000.
    ASSERT_EQ(chart().Items().size(), 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chart())->text(QAccessible::Description),
              QStringLiteral("01月 1000.00\n03月 0.10\n06月 2000.00\n合计 3000.10"));
}

// 研发部: 张三 and 李四. A plan from 20 February to 10 March with 40
// person-days for the two of them (20 each), a two-day review of 张三's in
// March, a finished plan of his, a plan of 王五 (another department) and an
// April plan of 李四's.
void staff(Connection& c) {
    c.execute("insert into my_friend (id,name,class) values ('F1','张三','A'),('F2','李四','B'),"
              "('F3','王五','C')");
    c.execute("insert into my_department (id,department) values ('D1','研发部'),"
              "('D2','财务部'),('D3','空部门')");
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM1','F1','D1'),('DM2','F2','D1'),('DM3','F3','D2')");
    const QString plan = QStringLiteral(
        "insert into my_plan (id,parentid,project,datebegin,dateend,status,persondays) values "
        "(?,'01',?,?,?,?,?)");
    // Every plan has parent '01'. Status F marks an open plan; PC has T and must be left out.
    c.execute(plan, {"PA", "迁移", "2024-02-20", "2024-03-10", "F", 40});
    c.execute(plan, {"PB", "评审", "2024-03-05", "2024-03-06", "F", 2});
    c.execute(plan, {"PC", "已完成", "2024-03-01", "2024-03-31", "T", 10});
    c.execute(plan, {"PD", "王五的", "2024-03-01", "2024-03-31", "F", 5});
    c.execute(plan, {"PE", "下月", "2024-04-01", "2024-04-30", "F", 30});
    // Both 研发部 members share PA, so each gets 20 of its 40 person-days. PD belongs to 王五 of 财务部
    // and never appears.
    c.execute("insert into my_project (id,projectid,friendid,departmentid) values "
              "('J1','PA','F1','D1'),('J2','PA','F2','D1'),('J3','PB','F1','D1'),"
              "('J4','PC','F1','D1'),('J5','PD','F3','D2'),('J6','PE','F2','D1')");
}

TEST_F(PieStatisticsTest, ThePersonPieSharesADepartmentsOpenPlans) {
    openFilled(staff, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    ASSERT_TRUE(select(controls().TreeCorvel,
                       {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")}));
    // The button switches the workspace into chart mode, and the pie replaces the usual chart
    // panel.
    QTest::mouseClick(controls().BtnGanttPie, Qt::LeftButton);
    EXPECT_TRUE(workspace().ChartMode);
    EXPECT_EQ(controls().PanelCharts->currentWidget(), controls().PanelPieChart);
    EXPECT_FALSE(controls().PanelEdit->isVisible());
    EXPECT_EQ(chart().Title(), QStringLiteral("“研发部”3月份工作项目数量统计(2024-03-15)"));
    // March plan counts: 张三 has PA and PB (PC is finished), and 李四 has PA only (PE starts in
    // April).
    EXPECT_EQ(lines(), (QStringList{"张三 2", "李四 1"})) << "open plans of March only";

    click(controls().RBtnPersonDaysMonth);
    EXPECT_EQ(chart().Title(), QStringLiteral("“研发部”3月份工作量统计(2024-03-15)"));
    // 张三 gets 10 + 2 = 12 and 李四 gets 10. In February both get the other 10 days of PA.
    EXPECT_EQ(lines(), (QStringList{"张三 12", "李四 10"}))
        << "10 of the plan's 20 days lie in March: half of 20 person-days, plus the review";

    // The calendar moves: the pie follows while chart mode lasts.
    QTest::mouseClick(controls().BtnPreMonth, Qt::LeftButton);
    EXPECT_EQ(controls().PanelCharts->currentWidget(), controls().PanelPieChart);
    EXPECT_EQ(chart().Title(), QStringLiteral("“研发部”2月份工作量统计(2024-02-15)"));
    EXPECT_EQ(lines(), (QStringList{"张三 10", "李四 10"}));

    click(controls().RBtnPersonDaysYear);
    EXPECT_EQ(chart().Title(), QStringLiteral("“研发部”2024年度工作量统计(2024-02-15)"));
    // Year: 张三 gets 20 + 2 = 22, and 李四 gets 20 + 30 = 50 from PE.
    EXPECT_EQ(lines(), (QStringList{"张三 22", "李四 50"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chart())->text(QAccessible::Description),
              QStringLiteral("张三 22.00\n李四 50.00\n合计 72.00"));

    click(controls().RBtnPersonPlanYear);
    EXPECT_EQ(chart().Title(), QStringLiteral("“研发部”2024年度工作项目数量统计(2024-02-15)"));
    // Year counts: 张三 has PA and PB, and 李四 has PA and PE.
    EXPECT_EQ(lines(), (QStringList{"张三 2", "李四 2"}));
}

TEST_F(PieStatisticsTest, ADepartmentWithoutOpenPlansShowsOnlyTheTitle) {
    openFilled(staff, QStringLiteral("tesmora"), QDate(2024, 3, 15));
    ASSERT_TRUE(select(controls().TreeCorvel,
                       {QStringLiteral("人力资源－生日日历"), QStringLiteral("空部门")}));
    QTest::mouseClick(controls().BtnGanttPie, Qt::LeftButton);
    EXPECT_EQ(chart().Title(), QStringLiteral("“空部门”3月份工作项目数量统计(2024-03-15)"));
    // 空部门 has no members, so the chart has a title but no items, and the accessible description is
    // empty, with no 合计 line.
    EXPECT_TRUE(chart().Items().isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chart())->text(QAccessible::Description),
              QString());
}

} // namespace

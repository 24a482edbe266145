#include "records/record_summaries.h"

#include "controls/cn_calendar.h"
#include "core/main_controls.h"
#include "core/view_dispatch.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/grid_column.h"
#include "support/money_rows.h"

#include <QLabel>
#include <QTest>

using platform::widgets::TreeNode;

namespace {

const QString kCash = QStringLiteral("现金账户");
const QString kAccount = QStringLiteral("6222' or '1'='1");

// A week of money around Wednesday 2024-05-15: a deposit into and a
// withdrawal from a term account (3.65 % a year, no tax), rows before and
// after that week, and a subject with a quote.
void fillMoney(platform::db::Connection& c) {
    insertMoneyRows(c, {
                           {"M1", "工资", "2024-05-15", 8000, "", "工资", kCash},
                           {"M2", "房租", "2024-05-12", -2500, "住房", "", kCash},
                           {"M3", "转存", "2024-05-14", 3000, "", "存款", "B1"},
                           {"M4", "取现", "2024-05-18", -500, "取款", "", "B1"},
                           {"M5", "餐饮", "2024-05-11", -100.25, "餐饮", "", kCash},
                           {"M6", "奖金", "2024-05-19", 1000.5, "", "奖金", kCash},
                           {"M7", "杂项", "2024-04-30", -50, "杂费", "", kCash},
                           {"M8", "O'Neil's 书", "2023-12-01", -88.5, "图书", "", kCash},
                       });
    c.execute("insert into my_bank (id,account,type,name,dateinput,dateexpire,interestrate,"
              "interesttaxrate) values (?,?,?,?,?,?,?,?)",
              {"B1", kAccount, "定期", "张三", "2024-01-01", "2025-01-01", 3.65, 0.0});
}

// Labels, figures and full-width separators of the finance line.
QString financeLine(const QStringList& totals, const QStringList& current) {
    const QStringList labels = {"总收入：",   "总支出：",   "总结余：",   "总存款：",  "总现金：",
                                "当前利息：", "当前收入：", "当前支出：", "当前结余："};
    const QStringList figures = totals + current;
    QStringList items;
    for (int i = 0; i < labels.size(); ++i)
        items << labels[i] + figures.value(i);
    return " " + items.join("　");
}

// Up to Wednesday 2024-05-15: 8000 in; 2500 + 100.25 + 50 + 88.5 out; the
// deposit saved, one day of interest on it.
const QStringList kTotalsOnWednesday = {"8000.00", "2738.75", "5261.25",
                                        "3000.00", "2261.25", "0.30"};

class FinanceSummaryTest : public FilledWindowFixture {
protected:
    void show(const QStringList& path, const QDate& date = QDate(2024, 5, 15)) {
        controls().CnCalendar->SetCalendarDate(date);
        TreeNode* node = nodeAt(controls().TreeCorvel, path);
        ASSERT_TRUE(node);
        form().viewDispatch().TreeChange(controls().TreeCorvel, node);
    }
};

struct FinanceCase {
    QStringList path;
    QStringList current;
};

void PrintTo(const FinanceCase& c, std::ostream* os) {
    *os << c.path.join(" / ").toStdString();
}

class FinanceNodeTest : public FinanceSummaryTest,
                        public ::testing::WithParamInterface<FinanceCase> {};

struct WeekCase {
    QDate date;
    QStringList current;
};

void PrintTo(const WeekCase& c, std::ostream* os) {
    *os << c.date.toString(Qt::ISODate).toStdString();
}

class FinanceWeekTest : public FinanceSummaryTest,
                        public ::testing::WithParamInterface<WeekCase> {};

} // namespace

TEST_F(FinanceSummaryTest, AnEmptyFileShowsNineZeroFigures) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection&) {}));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "今日账目"}));
    const QString zero = "0.00";
    EXPECT_EQ(controls().StatusBar->text(),
              financeLine({zero, zero, zero, zero, zero, zero}, {zero, zero, zero}));
}

TEST_P(FinanceNodeTest, TransfersAreNeitherIncomeNorExpense) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMoney));
    ASSERT_NO_FATAL_FAILURE(show(GetParam().path));
    EXPECT_EQ(controls().StatusBar->text(), financeLine(kTotalsOnWednesday, GetParam().current));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, FinanceNodeTest,
    ::testing::Values(
        FinanceCase{{"迷你财务－财务日历", "今日账目"}, {"8000.00", "0.00", "8000.00"}},
        FinanceCase{{"迷你财务－财务日历", "本周账目"}, {"8000.00", "2500.00", "5500.00"}},
        FinanceCase{{"迷你财务－财务日历", "本月账目"}, {"9000.50", "2600.25", "6400.25"}},
        FinanceCase{{"迷你财务－财务日历", "本年账目"}, {"9000.50", "2650.25", "6350.25"}},
        // Subjects sum up to the calendar date; the roots show no current figures.
        FinanceCase{{"迷你财务－财务日历", "日常收支", "O'Neil's 书"}, {"0.00", "88.50", "-88.50"}},
        FinanceCase{{"迷你财务－财务日历", "日常收支", "转存"}, {"0.00", "0.00", "0.00"}},
        FinanceCase{{"迷你财务－财务日历", "日常收支"}, {"0.00", "0.00", "0.00"}},
        FinanceCase{{"迷你财务－财务日历", "银行帐号"}, {"0.00", "0.00", "0.00"}},
        // An account's own rows count its deposit.
        FinanceCase{{"迷你财务－财务日历", "银行帐号", kAccount}, {"3000.00", "0.00", "3000.00"}}));

TEST_P(FinanceWeekTest, TheWeekRunsFromSundayToSaturday) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMoney));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "本周账目"}, GetParam().date));
    const QStringList& c = GetParam().current;
    EXPECT_TRUE(controls().StatusBar->text().endsWith("当前收入：" + c[0] + "　当前支出：" + c[1] +
                                                      "　当前结余：" + c[2]))
        << controls().StatusBar->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Days, FinanceWeekTest,
    ::testing::Values(WeekCase{QDate(2024, 5, 15), {"8000.00", "2500.00", "5500.00"}}, // Wednesday
                      WeekCase{QDate(2024, 5, 12), {"8000.00", "2500.00", "5500.00"}}, // Sunday
                      WeekCase{QDate(2024, 5, 11), {"0.00", "100.25", "-100.25"}},     // Saturday
                      WeekCase{QDate(2024, 5, 19), {"1000.50", "0.00", "1000.50"}}));  // Sunday

TEST_F(FinanceSummaryTest, AnAccountCountsItsWithdrawalOnceBooked) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMoney));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "银行帐号", kAccount}, QDate(2024, 5, 20)));
    // Saved 3000 - 500 by then; the withdrawal is no expense of the book.
    EXPECT_EQ(controls().StatusBar->text(),
              financeLine({"9000.50", "2738.75", "6261.75", "2500.00", "3761.75", "1.70"},
                          {"3000.00", "500.00", "2500.00"}));
    // The whole line fits the window at its designed width.
    form().resize(1004, 705);
    QTest::qWait(1);
    EXPECT_LE(controls().StatusBar->sizeHint().width(), controls().StatusBar->width());
    EXPECT_TRUE(form().grab().save(file.folder() + "/财务汇总.png"));
}

namespace {

// Income rows booked on 2024-05-01 in cash under 工资, in one go.
void addIncome(platform::db::Connection& c, const QList<double>& amounts) {
    platform::db::Transaction rows(c);
    for (int i = 0; i < amounts.size(); ++i)
        c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,"
                  "accountid) values (?,'工资','2024-05-01',?,'','工资','现金账户')",
                  {QStringLiteral("N%1").arg(i), amounts[i]});
    rows.commit();
}

struct TooLargeCase {
    const char* name;
    double amount;      // one row besides the week of money
    QStringList totals; // as shown up to Wednesday
};

void PrintTo(const TooLargeCase& c, std::ostream* os) {
    *os << c.name;
}

class FinanceTooLargeTest : public FinanceSummaryTest,
                            public ::testing::WithParamInterface<TooLargeCase> {};

const QString kNoSum = QStringLiteral("无法合计");

} // namespace

// Many rows at the largest amount add up to the cent: each is summed as
// the money it is, not through floating numbers.
TEST_F(FinanceSummaryTest, ManyRowsAtTheLargestAmountAddUpExactly) {
    ASSERT_NO_FATAL_FAILURE(openFilled(
        [](platform::db::Connection& c) { addIncome(c, QList<double>(100000, 89999999.99)); }));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "本月账目"}));
    const QString total = "8999999999000.00";
    EXPECT_EQ(controls().StatusBar->text(),
              financeLine({total, "0.00", total, "0.00", total, "0.00"}, {total, "0.00", total}));
}

// The largest money a figure holds is shown to the cent; beyond it the
// figure is named as one that cannot be summed.
TEST_F(FinanceSummaryTest, TheLargestMoneyIsShownAndBeyondItTheSumIsNamed) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        addIncome(c, {461168601842738.75, 461168601842738.75});
    }));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "本月账目"}));
    const QString largest = "922337203685477.50";
    EXPECT_EQ(controls().StatusBar->text(),
              financeLine({largest, "0.00", largest, "0.00", largest, "0.00"},
                          {largest, "0.00", largest}));
    platform::db::Connection& c = workspace().ADOConnection;
    c.execute("insert into my_money (id,atdate,amount,categoryout,categoryin,accountid) values "
              "('N9','2024-05-02',0.1,'','工资','现金账户')");
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "本月账目"}));
    EXPECT_EQ(
        controls().StatusBar->text(),
        financeLine({kNoSum, "0.00", kNoSum, "0.00", kNoSum, "0.00"}, {kNoSum, "0.00", kNoSum}));
}

// A file holding an amount beyond every range (pasted before there was
// one) shows each figure it enters as one that cannot be summed, and every
// other figure as before, never a wrapped number.
TEST_P(FinanceTooLargeTest, NamesTheFiguresItEnters) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        fillMoney(c);
        c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,"
                  "accountid) values ('M9','卡号','2024-05-13',?,?,?,'现金账户')",
                  {GetParam().amount, GetParam().amount < 0 ? "误填" : "",
                   GetParam().amount < 0 ? "" : "误填"});
    }));
    ASSERT_NO_FATAL_FAILURE(show({"迷你财务－财务日历", "本周账目"}));
    const bool income = GetParam().amount > 0;
    EXPECT_EQ(controls().StatusBar->text(),
              financeLine(GetParam().totals,
                          {income ? kNoSum : "8000.00", income ? "2500.00" : kNoSum, kNoSum}));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FinanceTooLargeTest,
    ::testing::Values(TooLargeCase{"cardNumberAsExpense",
                                   -6222021234567890,
                                   {"8000.00", kNoSum, kNoSum, "3000.00", kNoSum, "0.30"}},
                      TooLargeCase{"threeHundredDigitIncome",
                                   1e300,
                                   {kNoSum, "2738.75", kNoSum, "3000.00", kNoSum, "0.30"}},
                      TooLargeCase{"infiniteIncome",
                                   std::numeric_limits<double>::infinity(),
                                   {kNoSum, "2738.75", kNoSum, "3000.00", kNoSum, "0.30"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Stock of three materials, one of them without stock left and one whose
// category holds a quote, and requests in every state.
void fillMaterials(platform::db::Connection& c) {
    struct Material {
        const char* id;
        QString c1, c2, c3;
        int sl;
        double jg;
    };
    const QVector<Material> materials = {
        {"L1", "机械", "紧固件", "螺栓", 100, 1.5},
        {"L2", "电子", "芯片", "MCU", 5, 20},
        {"L3", "机械' or '1'='1", "轴承", "深沟", 10, 2.25},
        {"L4", "机械", "紧固件", "垫片", 7, 0.5},
    };
    for (const Material& m : materials)
        c.execute("insert into my_library (id,c1,c2,c3,mc,sl,jg) values (?,?,?,?,?,?,?)",
                  {m.id, m.c1, m.c2, m.c3, m.c3, m.sl, m.jg});
    c.execute("insert into my_application (id,bb,sl,sq,rqsq) values (?,?,?,?,?)",
              {"A1", "L1", 30, "李四", "2024-05-14"});
    c.execute("insert into my_application (id,bb,sl,sq,rqsq,sh,rqsh) values (?,?,?,?,?,?,?)",
              {"A2", "L1", 10, "张三", "2024-05-13", "张三", "2024-05-15"});
    c.execute("insert into my_application (id,bb,sl,sq,rqsq,sh,rqsh,ck,rqck) values "
              "(?,?,?,?,?,?,?,?,?)",
              {"A3", "L2", 5, "张三", "2024-05-01", "张三", "2024-05-02", "孙七", "2024-05-16"});
}

class MaterialSummaryTest : public FilledWindowFixture {};

struct MaterialCase {
    QStringList path;
    QString text;
};

void PrintTo(const MaterialCase& c, std::ostream* os) {
    *os << c.path.join(" / ").toStdString();
}

class MaterialNodeTest : public MaterialSummaryTest,
                         public ::testing::WithParamInterface<MaterialCase> {};

} // namespace

TEST_P(MaterialNodeTest, CountsQuantityAndValueOfTheList) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMaterials));
    ASSERT_TRUE(select(controls().TreeCorvel, GetParam().path));
    EXPECT_EQ(controls().StatusBar->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, MaterialNodeTest,
    ::testing::Values(
        MaterialCase{{"物料管理－采购日历", "当前库存"}, " 3种物料共计77件，价值116.00元。"},
        MaterialCase{{"物料管理－采购日历", "本月出库"}, " 1种物料共计5件，价值100.00元。"},
        MaterialCase{{"物料管理－采购日历", "出库审核"}, " 1种物料共计30件，价值45.00元。"},
        // Delivery lists every request not yet issued, approved or not.
        MaterialCase{{"物料管理－采购日历", "出库交付"}, " 2种物料共计40件，价值60.00元。"},
        MaterialCase{{"物料管理－采购日历", "当前库存", "机械"}, " 2种物料共计67件，价值93.50元。"},
        MaterialCase{{"物料管理－采购日历", "当前库存", "机械", "紧固件"},
                     " 2种物料共计67件，价值93.50元。"},
        MaterialCase{{"物料管理－采购日历", "当前库存", "机械", "紧固件", "螺栓"},
                     " 1种物料共计60件，价值90.00元。"},
        MaterialCase{{"物料管理－采购日历", "当前库存", "机械' or '1'='1"},
                     " 1种物料共计10件，价值22.50元。"},
        MaterialCase{{"物料管理－采购日历", "当前库存", "电子"}, " 0种物料共计0件，价值0.00元。"}));

TEST_F(MaterialSummaryTest, AnEmptyFileHasNothingInStock) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection&) {}));
    ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "当前库存"}));
    EXPECT_EQ(controls().StatusBar->text(), " 0种物料共计0件，价值0.00元。");
}

TEST_F(MaterialSummaryTest, IssuesOfTheCalendarMonthOnly) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMaterials, "tesmora", QDate(2024, 6, 1)));
    ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "本月出库"}));
    EXPECT_EQ(controls().StatusBar->text(), " 0种物料共计0件，价值0.00元。");
}

TEST_F(MaterialSummaryTest, CategoryTextsComeFromTheSelectedNode) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillMaterials));
    TreeNode* other = nodeAt(controls().TreeCorvel,
                             {"物料管理－采购日历", "当前库存", "机械' or '1'='1", "轴承", "深沟"});
    ASSERT_TRUE(other);
    ASSERT_TRUE(select(controls().TreeCorvel,
                       {"物料管理－采购日历", "当前库存", "机械", "紧固件", "螺栓"}));
    form().records().ShowMaterialSummary(other);
    EXPECT_EQ(controls().StatusBar->text(), " 1种物料共计60件，价值90.00元。");
}

// Quantities too large to be summed in 64 bits (an older file's) are named;
// the value, a sum of exact products, is shown.
TEST_F(MaterialSummaryTest, AQuantityThatCannotBeSummedIsNamed) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        fillMaterials(c);
        c.execute("update my_library set sl=9223372036854775807,jg=0 where id in ('L1','L4')");
    }));
    ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "当前库存"}));
    EXPECT_EQ(controls().StatusBar->text(), " 3种物料数量无法合计，价值22.50元。");
}

// A material's value is its price, as the money it stands for, times its
// quantity, each product exact: prices and quantities within the editors'
// ranges make values that floating products would miss by cents.
TEST_F(MaterialSummaryTest, TheValueIsExactToTheCent) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        c.execute("insert into my_library (id,c1,c2,c3,mc,sl,jg) values "
                  "('L1','电子','元件','电阻','电阻器',7,12.34567),"
                  "('L2','机械','整机','大型','大件',999999999,89999999.99)");
    }));
    ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "当前库存"}));
    EXPECT_EQ(controls().StatusBar->text(),
              QStringLiteral(" 2种物料共计1000000006件，价值89999999900000086.43元。"));
}

// Requests that 64 bits cannot sum (an older file's): their quantity is
// named as one that cannot be summed, their value is exact, and the grid
// shows the stock left as the true negative it is.
TEST_F(MaterialSummaryTest, RequestsPastSixtyFourBitsLeaveAnExactStock) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        c.execute("insert into my_library (id,c1,c2,c3,mc,sl,jg) values "
                  "('L1','机械','紧固件','螺栓','螺栓',9223372036854775807,1)");
        c.execute("insert into my_application (id,bb,sl,sq,rqsq) values "
                  "('A1','L1',9223372036854775807,'李四','2024-05-14'),"
                  "('A2','L1',5,'张三 '' or ''1''=''1','2024-05-13')");
    }));
    ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "出库审核"}));
    EXPECT_EQ(controls().StatusBar->text(),
              QStringLiteral(" 2种物料数量无法合计，价值9223372036854775812.00元。"));
    EXPECT_EQ(columnTexts(controls().grid(core::RecordGrid::Application), "库存余量"),
              (QStringList{"-5", "-5"}));
}

#include "controls/combo_calculator.h"
#include "platform/db/connection.h"
#include "records/material_editor.h"
#include "records/money_editor.h"
#include "records/plan_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"
#include "support/older_views.h"
#include "support/sample_data.h"

#include <QTest>

namespace {

const QString kPlans = QStringLiteral("计划安排－计划日历");
const QString kFinance = QStringLiteral("迷你财务－财务日历");
const QString kMaterials = QStringLiteral("物料管理－采购日历");

// A file of an older version: its views with plain sums, and numbers beyond
// their fields' ranges in the days of a sub-plan of 岚舟项目 (which has
// another), in the quantities of two materials in stock and in an expense.
void olderFile(platform::db::Connection& c) {
    fillSampleData(c);
    makeOlderViews(c);
    c.execute("update my_plan set persondays=9223372036854775807 where id='P3'");
    c.execute("insert into my_plan (id,parentid,project,person,datebegin,dateend,status,"
              "persondays) values ('P5','P1','子计划乙','李四','2024-05-20','2024-05-21','F',1)");
    c.execute("update my_library set sl=9223372036854775807 where id='L1'");
    c.execute("update my_library set sl=100 where id='L2'");
    c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,note,"
              "accountid) values ('M9','房租','2024-05-15',-6222021234567890,'住房','','卡号',"
              "'现金账户')");
}

class OversizedValuesTest : public EditorFixture {
protected:
    static void enter(controls::TFlatComboCalculator* calculator, const char* number) {
        calculator->setFocus();
        calculator->selectAll();
        QTest::keyClicks(calculator, QString::fromLatin1(number));
    }
    void visit(const QList<QStringList>& paths) {
        for (const QStringList& path : paths) {
            ASSERT_TRUE(select(controls().TreeCorvel, path)) << path.join('/').toStdString();
            EXPECT_TRUE(messages().isEmpty())
                << path.join('/').toStdString() << ": " << messages().join(u'|').toStdString();
        }
    }
};

} // namespace

// Every plan view opens; the sub-plan's days are weighed exactly against
// the parent's, so they can be corrected to what fits and no further.
TEST_F(OversizedValuesTest, PlanViewsOpenAndTheDaysCanBeCorrected) {
    openFilled(olderFile);
    visit({{kPlans}, {kPlans, "本年任务"}, {kPlans, "项目管理"}, {kPlans, "项目管理", "岚舟项目"}});
    moveTo(QStringLiteral("P3"));
    controls::TFlatComboCalculator* days = records().planEditor().ComboCalculatorPersondays;
    EXPECT_EQ(days->text(), QStringLiteral("9223372036854775807"));
    enter(days, "20");
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！申报工作量超出预给定工作量！"})
        << "20 with the other sub-plan's 1 is more than the parent's 20";
    dialogs.asked.clear();
    enter(days, "19");
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(stored("my_plan", "P3", "persondays").toLongLong(), 19);
}

// The stock opens with its summary naming the quantity it cannot sum; the
// quantity is corrected in the editor, and the summary adds up again.
TEST_F(OversizedValuesTest, TheStockOpensAndItsQuantityCanBeCorrected) {
    openFilled(olderFile);
    visit({{kMaterials}, {kMaterials, "当前库存"}, {kMaterials, "出库交付"}});
    ASSERT_TRUE(select(controls().TreeCorvel, {kMaterials, "当前库存"}));
    EXPECT_TRUE(statusText().startsWith(QStringLiteral(" 2种物料数量无法合计，价值")))
        << statusText().toStdString();
    moveTo(QStringLiteral("L1"));
    controls::TFlatComboCalculator* bought = records().materialEditor().ComboCalculatorBookSL;
    EXPECT_EQ(bought->text(), QStringLiteral("9223372036854775807"));
    enter(bought, "100");
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(stored("my_library", "L1", "sl").toLongLong(), 100);
    ASSERT_TRUE(select(controls().TreeCorvel, {kMaterials, "当前库存"}));
    // 100 - 40 requested at 1.50, and 100 - 5 at 20.00.
    EXPECT_EQ(statusText(), QStringLiteral(" 2种物料共计155件，价值1990.00元。"));
}

// The money views open, the figures the expense enters are named as ones
// that cannot be summed, and the expense is corrected in the editor.
TEST_F(OversizedValuesTest, MoneyViewsOpenAndTheAmountCanBeCorrected) {
    openFilled(olderFile);
    visit({{kFinance},
           {kFinance, "今日账目"},
           {kFinance, "本年账目"},
           {kFinance, "日常收支"},
           {kFinance, "银行帐号"},
           {kFinance, "日常收支", "房租"}});
    EXPECT_TRUE(statusText().contains(QStringLiteral("总支出：无法合计")))
        << statusText().toStdString();
    EXPECT_FALSE(statusText().contains(u'-')) << statusText().toStdString();
    moveTo(QStringLiteral("M9"));
    controls::TFlatComboCalculator* amount = records().moneyEditor().ComboCalculatorAmount;
    EXPECT_EQ(amount->text(), QStringLiteral("6222021234567890.00"));
    enter(amount, "2500");
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(stored("my_money", "M9", "amount").toDouble(), -2500.0);
    // Up to the calendar date: 2500 in April and today, and the book's 88.50.
    EXPECT_TRUE(statusText().contains(QStringLiteral("总支出：5088.50")))
        << statusText().toStdString();
}

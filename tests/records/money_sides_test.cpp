#include "controls/pie_chart.h"
#include "core/calendar_panel.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "support/filled_window_fixture.h"
#include "support/grid_column.h"
#include "support/money_rows.h"

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

using platform::db::Connection;

namespace {

const QString kFinance = QStringLiteral("迷你财务－财务日历");
const QString kCash = QStringLiteral("现金账户");
const QString kAccount = QStringLiteral("6222' or '1'='1");

// May 2024 as an older file may hold it: an expense and a refund booked
// under its expense category with a positive amount, a salary and its
// correction booked under the income category with a negative amount, a row
// naming both categories, one naming none, and a deposit. The refund went
// back onto the bank account.
void olderRows(Connection& c) {
    insertMoneyRows(c, {
                           {"R1", "餐饮", "2024-05-03", -100, "午餐", "", kCash},
                           {"R2", "餐饮", "2024-05-04", 30, "午餐", "", "B1"},
                           {"R3", "工资", "2024-05-05", 8000, "", "工资", kCash},
                           {"R4", "工资", "2024-05-06", -500, "", "工资", kCash},
                           {"R5", "餐饮", "2024-05-07", 12, "晚餐", "奖金", kCash},
                           {"R6", "杂项", "2024-05-08", 7, "", "", kCash},
                           {"R7", "转存", "2024-05-09", 1000, "", "存款", "B1"},
                       });
    c.execute("insert into my_bank (id,account,type,name,dateinput,dateexpire,interestrate,"
              "interesttaxrate) values ('B1',?,'活期','张三','2024-01-01','2024-01-01',0,0)",
              {kAccount});
}

class MoneySidesTest : public FilledWindowFixture {
protected:
    controls::TPieChart& chart() { return *controls().PieChart; }

    // The pie's legend, one "label value" a line, the total last.
    QString legend() {
        return QAccessible::queryAccessibleInterface(&chart())->text(QAccessible::Description);
    }
    void showPie(QRadioButton* button) {
        ASSERT_TRUE(select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支")}));
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // What the finance calendar writes into the day cell of `date`.
    QStringList dayCell(const QDate& date) {
        select(controls().TreeCorvel, {kFinance});
        QStringList texts;
        for (const core::CalendarPanel::CellEntry& e : form().calendarPanel().CellEntries(date))
            texts << e.text;
        return texts;
    }
    static QStringList balance(const char* figure) {
        return {QStringLiteral("今日收支:"),
                QString::fromLatin1(figure).rightJustified(12) + QStringLiteral("(元)")};
    }
    // The figure after `label` on the status line.
    QString figure(const QString& label) {
        const QString text = statusText();
        const qsizetype at = text.indexOf(label);
        if (at < 0)
            return QStringLiteral("(no ") + label + u')';
        const qsizetype start = at + label.size();
        const qsizetype end = text.indexOf(u'　', start);
        return text.mid(start, end < 0 ? -1 : end - start);
    }
};

} // namespace

// Every figure reads a row by its category: the refund lowers the expenses,
// the correction the incomes; the row naming both categories is an
// expense, the one naming none neither. So the month's pies add up to the
// status line's figures, and no row counts on both sides.
TEST_F(MoneySidesTest, EveryFigureCountsARowOnItsCategorysSide) {
    ASSERT_NO_FATAL_FAILURE(openFilled(olderRows));
    ASSERT_TRUE(select(controls().TreeCorvel, {kFinance, QStringLiteral("本月账目")}));
    EXPECT_EQ(figure(QStringLiteral("当前收入：")), QStringLiteral("7500.00"));
    EXPECT_EQ(figure(QStringLiteral("当前支出：")), QStringLiteral("58.00"));
    EXPECT_EQ(figure(QStringLiteral("总收入：")), QStringLiteral("7500.00"));
    EXPECT_EQ(figure(QStringLiteral("总支出：")), QStringLiteral("58.00"));
    // The deposit is saved, the rest of the balance is cash.
    EXPECT_EQ(figure(QStringLiteral("总存款：")), QStringLiteral("1030.00"));
    EXPECT_EQ(figure(QStringLiteral("总现金：")), QStringLiteral("6412.00"));

    ASSERT_NO_FATAL_FAILURE(showPie(controls().RBtnMoneyOutMonth));
    EXPECT_EQ(legend(), QStringLiteral("餐饮 58.00\n合计 58.00"));
    ASSERT_NO_FATAL_FAILURE(showPie(controls().RBtnMoneyInMonth));
    EXPECT_EQ(legend(), QStringLiteral("工资 7500.00\n合计 7500.00"));

    // The account's own figures read the refund the same way: money came
    // back onto it as less expense, beside its deposit.
    ASSERT_TRUE(select(controls().TreeCorvel, {kFinance, QStringLiteral("银行帐号"), kAccount}));
    EXPECT_EQ(figure(QStringLiteral("当前收入：")), QStringLiteral("1000.00"));
    EXPECT_EQ(figure(QStringLiteral("当前支出：")), QStringLiteral("-30.00"));
    EXPECT_EQ(figure(QStringLiteral("当前结余：")), QStringLiteral("1030.00"));

    // The calendar's days balance the same rows: the refund, the row naming
    // both categories, none for the row naming none or the deposit.
    EXPECT_EQ(dayCell(QDate(2024, 5, 4)), balance("30.00"));
    EXPECT_EQ(dayCell(QDate(2024, 5, 6)), balance("-500.00"));
    EXPECT_EQ(dayCell(QDate(2024, 5, 7)), balance("12.00"));
    EXPECT_TRUE(dayCell(QDate(2024, 5, 8)).isEmpty());
    EXPECT_TRUE(dayCell(QDate(2024, 5, 9)).isEmpty());
}

// The pie's legend rounds money as the status line does: from the four
// decimals the amount stands for, half away from zero.
TEST_F(MoneySidesTest, ThePieAndTheStatusLineRoundAlike) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](Connection& c) {
        c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,"
                  "accountid) values ('E1','甲','2024-05-02',-1.005,'文具','','现金账户'),"
                  "('E2','乙','2024-05-03',-2.675,'文具','','现金账户')");
    }));
    ASSERT_NO_FATAL_FAILURE(showPie(controls().RBtnMoneyOutMonth));
    EXPECT_EQ(legend(), QStringLiteral("乙 2.68\n甲 1.01\n合计 3.68"));
    for (const char* subject : {"甲", "乙"}) {
        ASSERT_TRUE(select(controls().TreeCorvel,
                           {kFinance, QStringLiteral("日常收支"), QString::fromUtf8(subject)}));
        EXPECT_EQ(figure(QStringLiteral("当前支出：")),
                  QString::fromUtf8(subject) == QStringLiteral("甲") ? QStringLiteral("1.01")
                                                                     : QStringLiteral("2.68"));
    }
    // The calendar and the grid show the amounts the same way.
    EXPECT_EQ(dayCell(QDate(2024, 5, 2)), balance("-1.01"));
    ASSERT_TRUE(select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), "乙"}));
    EXPECT_EQ(columnTexts(controls().grid(core::RecordGrid::Money), QStringLiteral("金额(元)")),
              QStringList{QStringLiteral("-2.68")});
}

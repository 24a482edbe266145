#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "controls/flat_screen_calculator.h"
#include "controls/pie_chart.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "records/money_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace core;
using platform::db::Connection;
using records::MoneyEditor;

namespace {

const QString kFinance = QStringLiteral("迷你财务－财务日历");
const QString kCash = QStringLiteral("现金账户");

// The sample entries and an entry that names neither category.
void entries(Connection& c) {
    fillSampleData(c);
    c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,accountid) "
              "values ('M5','房租','2024-05-01',-10,'','','现金账户')");
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class MoneyEditorTest : public EditorFixture {
protected:
    MoneyEditor& editor() { return records().moneyEditor(); }

    void openSubject(const QString& subject = QStringLiteral("房租")) {
        openFilled(entries);
        select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), subject});
    }

    // A category typed by the user, key by key.
    void typeCategory(QComboBox* box, const QString& category) {
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        type(box->lineEdit(), category);
    }
    void chooseAccount(const QString& account) {
        editor().ComboBoxAccount->setCurrentIndex(editor().ComboBoxAccount->findText(account));
    }
    // Opens the amount's keypad and clicks `keys` on it.
    void clickKeypad(const QString& keys) {
        controls::TFlatComboCalculator* amount = editor().ComboCalculatorAmount;
        QTest::mouseClick(amount->buttonImage(), Qt::LeftButton);
        ASSERT_TRUE(amount->isDroppedDown());
        controls::TFlatScreenCalculator* keypad = amount->keypad();
        for (const QChar key : keys)
            for (int row = 0; row < controls::TFlatScreenCalculator::kRows; ++row)
                for (int col = 0; col < controls::TFlatScreenCalculator::kColumns; ++col)
                    if (controls::TFlatScreenCalculator::keyAt(col, row) == key)
                        QTest::mouseClick(keypad, Qt::LeftButton, {},
                                          keypad->cellRect(col, row).center());
    }
    QString pieLegend() {
        return QAccessible::queryAccessibleInterface(controls().PieChart)
            ->text(QAccessible::Description);
    }
};

// Sample entries and a meal of 20 on 2024-05-10.
void meal(Connection& c) {
    fillSampleData(c);
    c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,accountid) "
              "values ('M6','餐饮','2024-05-10',-20,'餐饮','','现金账户')");
}

TEST_F(MoneyEditorTest, TheSignFollowsTheCategory) {
    openSubject();
    moveTo(QStringLiteral("M3"));
    ASSERT_TRUE(controls().panel(EditPanel::Money)->isVisible());
    EXPECT_EQ(editor().ComboCalculatorAmount->text(), QStringLiteral("2500.00"));
    EXPECT_EQ(editor().ComboBoxCategoryOut->currentText(), QStringLiteral("住房"));

    editor().ComboCalculatorAmount->setValue(100);
    typeCategory(editor().ComboBoxCategoryIn, QStringLiteral("退款 ' or '1'='1"));
    EXPECT_TRUE(editor().ComboBoxCategoryOut->currentText().isEmpty())
        << "an income category given empties the expense category";
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_money", "M3", "amount").toDouble(), 100.0);
    EXPECT_EQ(stored("my_money", "M3", "categoryin").toString(),
              QStringLiteral("退款 ' or '1'='1"));
    EXPECT_EQ(stored("my_money", "M3", "categoryout").toString(), QString());
    EXPECT_EQ(stored("my_money", "M3", "accountid").toString(), kCash);

    typeCategory(editor().ComboBoxCategoryOut, QStringLiteral("住房"));
    EXPECT_TRUE(editor().ComboBoxCategoryIn->currentText().isEmpty());
    save();
    EXPECT_EQ(stored("my_money", "M3", "amount").toDouble(), -100.0);
    EXPECT_EQ(stored("my_money", "M3", "categoryin").toString(), QString());

    moveTo(QStringLiteral("M3"));
    moveTo(QStringLiteral("M3"));
    EXPECT_EQ(editor().ComboCalculatorAmount->text(), QStringLiteral("100.00"));
    EXPECT_EQ(editor().ComboBoxCategoryOut->currentText(), QStringLiteral("住房"));
    EXPECT_TRUE(editor().ComboBoxCategoryIn->currentText().isEmpty());
}

TEST_F(MoneyEditorTest, ChoosingACategoryFromTheListEmptiesTheOther) {
    openSubject();
    moveTo(QStringLiteral("M3"));
    QComboBox* in = editor().ComboBoxCategoryIn;
    in->setFocus();
    QTest::keyClick(in, Qt::Key_Down); // from no choice to the first item
    QTest::keyClick(in, Qt::Key_Down);
    EXPECT_EQ(in->currentText(), QStringLiteral("利息"));
    EXPECT_TRUE(editor().ComboBoxCategoryOut->currentText().isEmpty());
}

struct Refusal {
    friend void PrintTo(const Refusal& r, std::ostream* out) {
        *out << r.out << "|" << r.in << "|" << (r.account ? r.account : "-");
    }
    const char* out;
    const char* in;
    const char* account; // null: no account chosen
    const char* message; // null: stored
};

class MoneyRefusalTest : public MoneyEditorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MoneyRefusalTest, ChecksCategoriesAndAccounts) {
    const Refusal& r = GetParam();
    openSubject();
    moveTo(QStringLiteral("M3"));
    editor().ComboBoxCategoryOut->setEditText(QString::fromUtf8(r.out));
    editor().ComboBoxCategoryIn->setEditText(QString::fromUtf8(r.in));
    if (r.account)
        chooseAccount(QString::fromUtf8(r.account));
    else
        editor().ComboBoxAccount->setCurrentIndex(-1);
    save();
    if (r.message) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
        EXPECT_EQ(stored("my_money", "M3", "categoryout").toString(), QStringLiteral("住房"));
        EXPECT_EQ(stored("my_money", "M3", "accountid").toString(), kCash);
    } else {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(stored("my_money", "M3", "categoryout").toString(), QString::fromUtf8(r.out));
        EXPECT_EQ(stored("my_money", "M3", "categoryin").toString(), QString::fromUtf8(r.in));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MoneyRefusalTest,
    ::testing::Values(
        Refusal{"住房", "利息", "现金账户", "保存失败！收入类别和支出类别仅允许其中之一不为空！"},
        Refusal{"", "", "现金账户", "保存失败！收入类别和支出类别仅允许其中之一不为空！"},
        Refusal{"住房", "", nullptr, "保存失败！支付账号不能为空。"},
        Refusal{"取款", "", "现金账户", "保存失败！支出类别为取款时不能选择现金账户。"},
        Refusal{"", "存款", "现金账户", "保存失败！收入类别为存款时不能选择现金账户。"},
        Refusal{"取款", "", "6222 工资卡", nullptr}, Refusal{"", "利息", "现金账户", nullptr},
        Refusal{"", "存款", "6222 工资卡", nullptr}));

TEST_F(MoneyEditorTest, ABankAccountIsStoredByItsId) {
    openSubject();
    moveTo(QStringLiteral("M3"));
    chooseAccount(QStringLiteral("6222 工资卡"));
    save();
    EXPECT_EQ(stored("my_money", "M3", "accountid").toString(), QStringLiteral("B1"));
    EXPECT_EQ(stored("my_money", "M3", "projectid").toString(), QStringLiteral("房租"));
}

TEST_F(MoneyEditorTest, ThePickListsFollowTheNode) {
    openSubject(QStringLiteral("O'Neil's 书"));
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryOut), (QStringList{"取款", "图书"}));
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryIn), (QStringList{"存款", "利息"}));
    EXPECT_EQ(itemsOf(editor().ComboBoxAccount), (QStringList{"现金账户", "6222 工资卡"}));
    EXPECT_EQ(itemsOf(editor().ComboBoxAccountId), (QStringList{"现金账户", "B1"}));
    EXPECT_EQ(itemsOf(editor().ComboBoxProjectId), (QStringList{"O'Neil's 书", "工资", "房租"}));
    EXPECT_FALSE(editor().ComboBoxProjectId->isEnabled());
    EXPECT_FALSE(editor().ComboBoxAccountId->isVisible());

    select(controls().TreeCorvel,
           {kFinance, QStringLiteral("银行帐号"), QStringLiteral("6222 工资卡")});
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryIn), (QStringList{"存款", "利息", "工资"}));
}

TEST_F(MoneyEditorTest, ACategoryOutsideThePickListIsShown) {
    openFilled(entries);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("本年账目")});
    moveTo(QStringLiteral("M1"));
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryOut), QStringList{"取款"});
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryIn), (QStringList{"存款", "利息", "工资"}));
    EXPECT_EQ(editor().ComboBoxCategoryIn->currentText(), QStringLiteral("工资"));
    moveTo(QStringLiteral("M2"));
    EXPECT_EQ(itemsOf(editor().ComboBoxCategoryIn), (QStringList{"存款", "利息"}));
    EXPECT_EQ(editor().ComboBoxCategoryOut->currentText(), QStringLiteral("住房"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_money", "M2", "categoryout").toString(), QStringLiteral("住房"));
    EXPECT_EQ(stored("my_money", "M2", "amount").toDouble(), -2500.0);
}

TEST_F(MoneyEditorTest, AnEntryWithoutCategoriesDoesNotTakeThePreviousOnes) {
    openSubject();
    moveTo(QStringLiteral("M3"));
    moveTo(QStringLiteral("M5"));
    EXPECT_TRUE(editor().ComboBoxCategoryOut->currentText().isEmpty());
    EXPECT_TRUE(editor().ComboBoxCategoryIn->currentText().isEmpty());
    save();
    EXPECT_EQ(messages(), QStringList{"保存失败！收入类别和支出类别仅允许其中之一不为空！"});
    EXPECT_EQ(stored("my_money", "M5", "categoryout").toString(), QString());
}

// A refund typed on the keypad as a negative expense (the edit itself takes
// no minus) is stored +5 under its expense category and shown as -5.00
// again; the status line and the month's pie both count it as 5 less
// expense, neither as an income.
TEST_F(MoneyEditorTest, ARefundTypedOnTheKeypadIsALowerExpenseEverywhere) {
    openFilled(meal);
    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), QStringLiteral("餐饮")});
    moveTo(QStringLiteral("M6"));
    controls::TFlatComboCalculator* amount = editor().ComboCalculatorAmount;
    EXPECT_EQ(amount->text(), QStringLiteral("20.00"));
    amount->setFocus();
    amount->selectAll();
    QTest::keyClick(amount, Qt::Key_Minus);
    EXPECT_EQ(amount->text(), QStringLiteral("20.00")) << "a typed minus is dropped";
    ASSERT_NO_FATAL_FAILURE(clickKeypad(QStringLiteral("5!=")));
    EXPECT_EQ(amount->text(), QStringLiteral("-5.00"));
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
    EXPECT_EQ(stored("my_money", "M6", "amount").toDouble(), 5.0);
    EXPECT_EQ(stored("my_money", "M6", "categoryout").toString(), QStringLiteral("餐饮"));

    select(controls().TreeCorvel, {kFinance, QStringLiteral("本月账目")});
    EXPECT_TRUE(statusText().endsWith(
        QStringLiteral("当前收入：8000.00　当前支出：2495.00　当前结余：5505.00")))
        << statusText().toStdString();
    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支")});
    QApplication::processEvents();
    EXPECT_EQ(pieLegend(), QStringLiteral("房租 2500.00\n合计 2500.00"))
        << "the refund is no slice of its own";

    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), QStringLiteral("餐饮")});
    moveTo(QStringLiteral("M6"));
    EXPECT_EQ(amount->text(), QStringLiteral("-5.00"));
    EXPECT_EQ(editor().ComboBoxCategoryOut->currentText(), QStringLiteral("餐饮"));
}

// An older file's expense stored with a positive amount shows as the
// negative expense it counts as; a save that changes only the note keeps
// the amount, sign and all.
TEST_F(MoneyEditorTest, AnAmountLeftAloneKeepsItsSign) {
    openFilled([](Connection& c) {
        meal(c);
        c.execute("update my_money set amount=5.5 where id='M6'");
    });
    select(controls().TreeCorvel, {kFinance, QStringLiteral("日常收支"), QStringLiteral("餐饮")});
    moveTo(QStringLiteral("M6"));
    EXPECT_EQ(editor().ComboCalculatorAmount->text(), QStringLiteral("-5.50"));
    type(editor().EditMoneyNote, QStringLiteral("退款 ' or '1'='1"));
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
    EXPECT_EQ(stored("my_money", "M6", "amount").toDouble(), 5.5);
    EXPECT_EQ(stored("my_money", "M6", "note").toString(), QStringLiteral("退款 ' or '1'='1"));

    // Another category of the same entry keeps the amount shown as it shows.
    typeCategory(editor().ComboBoxCategoryIn, QStringLiteral("退款"));
    save();
    EXPECT_EQ(stored("my_money", "M6", "amount").toDouble(), -5.5);
    EXPECT_EQ(stored("my_money", "M6", "categoryout").toString(), QString());
}

TEST_F(MoneyEditorTest, TheDateCaptionSetsToday) {
    openSubject();
    QTest::mouseClick(editor().LblMoneyAtDate, Qt::LeftButton);
    EXPECT_EQ(editor().ComboCalendarMoneyAtDate->CalendarDate(), QDate::currentDate());
}

} // namespace

/*
 * Checks that record editors write back only what the user changed. Three parameterised suites
 * follow one pattern: open the sample file with a single cell set to a chosen value, select a tree
 * path and a row, act on the editor, save, and read the cell back. One suite stores numbers with
 * more precision than the editor shows and then changes another field. One empties a date and
 * expects either a refusal with focus returned to the edit, or a stored null. One covers other
 * values an editor cannot show as stored. Accessor lambdas pick the edit, or the change to make,
 * for each case through RecordBehaviours.
 */
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "platform/db/connection.h"
#include "records/bank_editor.h"
#include "records/friend_editor.h"
#include "records/material_editor.h"
#include "records/money_editor.h"
#include "records/plan_editor.h"
#include "records/record_behaviours.h"
#include "records/support_editor.h"
#include "records/work_editor.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"
#include "support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

using platform::db::Connection;
using records::RecordBehaviours;

namespace {

// Tree paths from the root down to the node whose view lists the rows under test; several cases
// share each path.
const QStringList kPlans = {"计划安排－计划日历", "项目管理"};
const QStringList kProject = {"计划安排－计划日历", "项目管理", "岚舟项目"};
const QStringList kRent = {"迷你财务－财务日历", "日常收支", "房租"};
const QStringList kWages = {"迷你财务－财务日历", "日常收支", "工资"};
const QStringList kAccounts = {"迷你财务－财务日历", "银行帐号"};
const QStringList kStock = {"物料管理－采购日历", "当前库存"};
const QStringList kSupport = {"保障条件－保障日历"};
const QStringList kDepartment = {"人力资源－生日日历", "研发部"};

using Calculator = std::function<controls::TFlatComboCalculator*(RecordBehaviours&)>;
using DateEdit = std::function<controls::TFlatComboCalendar*(RecordBehaviours&)>;
// Changes a field of the editor other than the one under test.
using OtherChange = std::function<void(RecordBehaviours&)>;

// One case: the view and user to open with, the table, row and column to seed, the value stored,
// and the field to change before saving.
struct StoredValue {
    friend void PrintTo(const StoredValue& c, std::ostream* out) { *out << c.name; }
    const char* name;
    QStringList path;
    const char* user;
    const char* table;
    const char* id;
    const char* column;
    QVariant value;        // as the file holds it; null for a null
    Calculator calculator; // the number's edit; none for another field
    // Edits a field other than the seeded column, so the save has something to write while the
    // column itself is left untouched.
    OtherChange change;
};

// The sample file with one value of a row set as the test needs it.
class StoredValueFixture : public EditorFixture {
protected:
    // Opens the file with `value` in `column` of row `id` of `table`, as
    // `user`, on the row in the view of `path`.
    void openWith(const QStringList& path, const char* user, const char* table, const char* id,
                  const char* column, const QVariant& value) {
        // Kept in members so that savedAfter reads back the same cell that openWith seeded.
        m_table = QString::fromLatin1(table);
        m_id = QString::fromLatin1(id);
        m_column = QString::fromLatin1(column);
        openFilled(
            [&](Connection& file) {
                fillSampleData(file);
                // The value is bound as a parameter, so a double keeps all its digits and a null
                // QVariant stores a null. Only the table and column names, which come from the
                // case lists, are formatted into the statement.
                file.execute(QStringLiteral("update %1 set %2=? where id=?").arg(m_table, m_column),
                             {value, m_id});
            },
            QString::fromUtf8(user));
        // The view is selected before moving, so moveTo looks for the row among the rows this view
        // lists.
        select(controls().TreeCorvel, path);
        moveTo(m_id);
    }
    // The value as the file holds it after `change` and a save of the row,
    // which refuses nothing.
    QVariant savedAfter(const OtherChange& change) {
        change(records());
        save();
        // EXPECT rather than ASSERT, so the stored value is still read back and compared when a
        // message appears.
        EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
        return stored(m_table, m_id, m_column);
    }

private:
    QString m_table, m_id, m_column;
};

class UntouchedNumbers : public StoredValueFixture,
                         public ::testing::WithParamInterface<StoredValue> {};

// The editor shows fewer decimals than the file holds; a save that changes
// another field writes the number back as it was, not as it shows.
TEST_P(UntouchedNumbers, AreStoredBackExactly) {
    const StoredValue& c = GetParam();
    openWith(c.path, c.user, c.table, c.id, c.column, c.value);
    // The number's edit must be on screen, which shows that the path brought up the editor the
    // case names.
    ASSERT_TRUE(c.calculator(records())->isVisible());
    const QVariant stored = savedAfter(c.change);
    // Cases given as LongLong are compared as 64-bit integers; all others are compared as doubles
    // with exact equality. On a mismatch, 17 significant digits are printed, which is enough to
    // tell any two doubles apart, so a value such as -123456.78912345678 is shown in full.
    if (c.value.typeId() == QMetaType::LongLong)
        EXPECT_EQ(stored.toLongLong(), c.value.toLongLong());
    else
        EXPECT_EQ(stored.toDouble(), c.value.toDouble())
            << QString::number(stored.toDouble(), 'g', 17).toStdString();
}

// Each accessor returns one number's edit from the editor the case's path shows.
Calculator persondays = [](RecordBehaviours& r) {
    return r.planEditor().ComboCalculatorPersondays;
};
Calculator amount = [](RecordBehaviours& r) { return r.moneyEditor().ComboCalculatorAmount; };
Calculator interestRate = [](RecordBehaviours& r) {
    return r.bankEditor().ComboCalculatorInterestRate;
};
Calculator taxRate = [](RecordBehaviours& r) { return r.bankEditor().ComboCalendarInerestTaxRate; };
Calculator unitPrice = [](RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookJG; };
Calculator freight = [](RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookYF; };
Calculator pieces = [](RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookJS; };
Calculator quantity = [](RecordBehaviours& r) { return r.supportEditor().ComboCalculatorQuantity; };
Calculator exchange = [](RecordBehaviours& r) { return r.supportEditor().ComboCalculatorExchange; };
Calculator supportPrice = [](RecordBehaviours& r) {
    return r.supportEditor().ComboCalculatorPrice;
};

// Each change sets text in a text field of the same editor as the number under test.
OtherChange planNote = [](RecordBehaviours& r) {
    r.planEditor().EditPlanInput->setText(QStringLiteral("备注 ' or '1'='1"));
};
OtherChange moneyNote = [](RecordBehaviours& r) {
    r.moneyEditor().EditMoneyNote->setText(QStringLiteral("只改备注"));
};
OtherChange holder = [](RecordBehaviours& r) {
    r.bankEditor().EditBankName->setText(QStringLiteral("张三丰"));
};
OtherChange logistics = [](RecordBehaviours& r) {
    r.materialEditor().EditBookWL->setText(QStringLiteral("物流 ' or '1'='1"));
};
OtherChange supportMemo = [](RecordBehaviours& r) {
    r.supportEditor().EditSupportMemo->setText(QStringLiteral("只改备注"));
};

// Values carry more decimals than the edits show. For example, -123456.78912345678 survives only
// if the save does not write back the shown text. The two integer cases are LongLong so that they
// take the integer branch of the comparison.
INSTANTIATE_TEST_SUITE_P(
    Fields, UntouchedNumbers,
    ::testing::Values(StoredValue{"personDays", kPlans, "tesmora", "my_plan", "P2", "persondays",
                                  QVariant(123456789LL), persondays, planNote},
                      StoredValue{"anExpense", kRent, "tesmora", "my_money", "M3", "amount",
                                  -12.345, amount, moneyNote},
                      StoredValue{"aLongExpense", kRent, "tesmora", "my_money", "M3", "amount",
                                  -123456.78912345678, amount, moneyNote},
                      StoredValue{"anIncome", kWages, "tesmora", "my_money", "M1", "amount", 0.125,
                                  amount, moneyNote},
                      StoredValue{"interestRate", kAccounts, "tesmora", "my_bank", "B1",
                                  "interestrate", 1.755, interestRate, holder},
                      StoredValue{"interestTaxRate", kAccounts, "tesmora", "my_bank", "B1",
                                  "interesttaxrate", 20.123456789012345, taxRate, holder},
                      StoredValue{"unitPrice", kStock, "tesmora", "my_library", "L1", "jg", 1.23456,
                                  unitPrice, logistics},
                      StoredValue{"freight", kStock, "tesmora", "my_library", "L1", "yf",
                                  98765.432109876, freight, logistics},
                      StoredValue{"piecesPerUnit", kStock, "tesmora", "my_library", "L1", "js",
                                  QVariant(987654321LL), pieces, logistics},
                      StoredValue{"quantity", kSupport, "tesmora", "my_support", "S1", "quantity",
                                  2.123456789, quantity, supportMemo},
                      StoredValue{"exchangeRate", kSupport, "tesmora", "my_support", "S1",
                                  "exchange", 7.123456789, exchange, supportMemo},
                      StoredValue{"homePrice", kSupport, "tesmora", "my_support", "S1", "price_rmb",
                                  30000.123456789, supportPrice, supportMemo}),
    [](const auto& info) { return std::string(info.param.name); });

// One case: where the date sits, the date edit to empty, and the exact refusal message expected,
// if any.
struct EmptiedDate {
    friend void PrintTo(const EmptiedDate& c, std::ostream* out) { *out << c.name; }
    const char* name;
    QStringList path;
    const char* user;
    const char* table;
    const char* id;
    const char* column;
    DateEdit edit;
    const char* refusal; // null: the empty date is stored
};

// Has no seeding helper of its own; each case seeds its date inline before opening.
class EmptiedDates : public EditorFixture, public ::testing::WithParamInterface<EmptiedDate> {};

// Where the views select the row by the date, an emptied date is refused;
// elsewhere it is stored empty and the row stays listed.
TEST_P(EmptiedDates, AreRefusedWhereTheViewsNeedThem) {
    const EmptiedDate& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const QString id = QString::fromLatin1(c.id);
    const QString column = QString::fromLatin1(c.column);
    openFilled(
        [&](Connection& file) {
            fillSampleData(file);
            file.execute(
                QStringLiteral("update %1 set %2='2024-05-12' where id=?").arg(table, column),
                {id});
        },
        QString::fromUtf8(c.user));
    select(controls().TreeCorvel, c.path);
    moveTo(id);
    controls::TFlatComboCalendar* edit = c.edit(records());
    ASSERT_TRUE(edit->isVisible());
    // Leaving the edit takes its text only in the active window.
    form().activateWindow();
    // Activation is only a request; waiting until the window is really active ensures the focus
    // change caused by Tab reaches the edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // Focus, select all and Backspace empty the text as a user would; Tab then moves focus away,
    // so the edit takes its text.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Tab);
    // The emptied edit reports this fixed text rather than an empty string, and the save sees that
    // state.
    ASSERT_EQ(edit->text(), QStringLiteral("1899-12-30"));
    save();
    // On refusal: exactly one message, the last dialog's caption, focus back in the date edit, and
    // the cell still holding the seeded date.
    if (c.refusal) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
        EXPECT_EQ(form().focusWidget(), edit);
        EXPECT_EQ(stored(table, id, column).toString(), QStringLiteral("2024-05-12"));
    } else {
        EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
        // Where an empty date is allowed, the cell becomes null rather than holding the edit's
        // fixed text.
        EXPECT_TRUE(stored(table, id, column).isNull());
    }
    // Going to another view and back rebuilds the list, and the row must still be found in the
    // rebuilt list.
    select(controls().TreeCorvel, kSupport);
    select(controls().TreeCorvel, c.path);
    EXPECT_GE(recordRow(id), 0) << "the row is still listed";
}

// The first five cases expect a refusal message; the other five pass null and expect a stored
// null. The work case opens as a different user, who owns that row.
INSTANTIATE_TEST_SUITE_P(
    Fields, EmptiedDates,
    ::testing::Values(
        EmptiedDate{"planBegin", kPlans, "tesmora", "my_plan", "P2", "datebegin",
                    [](RecordBehaviours& r) { return r.planEditor().ComboCalendarBegin; },
                    "输入或修改失败！必须输入开始日期。"},
        EmptiedDate{"planEnd", kPlans, "tesmora", "my_plan", "P2", "dateend",
                    [](RecordBehaviours& r) { return r.planEditor().ComboCalendarEnd; },
                    "输入或修改失败！必须输入结束日期。"},
        EmptiedDate{"workDay", kProject, "李四", "my_work", "W2", "atdate",
                    [](RecordBehaviours& r) { return r.workEditor().ComboCalendarWorkAtDate; },
                    "输入或修改失败！必须输入日期。"},
        EmptiedDate{"incomeDay", kWages, "tesmora", "my_money", "M1", "atdate",
                    [](RecordBehaviours& r) { return r.moneyEditor().ComboCalendarMoneyAtDate; },
                    "输入或修改失败！必须输入记账日期。"},
        EmptiedDate{"purchaseDay", kStock, "tesmora", "my_library", "L1", "rqcg",
                    [](RecordBehaviours& r) { return r.materialEditor().ComboCalendarCG; },
                    "输入或修改失败！必须输入采购日期。"},
        EmptiedDate{"storageDay", kStock, "tesmora", "my_library", "L1", "rqrk",
                    [](RecordBehaviours& r) { return r.materialEditor().ComboCalendarRK; },
                    nullptr},
        EmptiedDate{"accountOpened", kAccounts, "tesmora", "my_bank", "B1", "dateinput",
                    [](RecordBehaviours& r) { return r.bankEditor().ComboCalendarDateInput; },
                    nullptr},
        EmptiedDate{"accountExpires", kAccounts, "tesmora", "my_bank", "B1", "dateexpire",
                    [](RecordBehaviours& r) { return r.bankEditor().ComboCalendarDateExpire; },
                    nullptr},
        EmptiedDate{"birthday", kDepartment, "tesmora", "my_friend", "F1", "birthday",
                    [](RecordBehaviours& r) { return r.friendEditor().ComboCalendarBirthday; },
                    nullptr},
        EmptiedDate{"employed", kDepartment, "tesmora", "my_friend", "F1", "employeedate",
                    [](RecordBehaviours& r) { return r.friendEditor().ComboCalendarEmployeeDate; },
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class UntouchedFields : public StoredValueFixture,
                        public ::testing::WithParamInterface<StoredValue> {};

// 300 copies of one character: a note longer than the editor's edit can hold.
const QString kLongText = QString(300, QChar(u'注'));

// Whatever a field holds, a save that changes another field leaves it as
// the file holds it: the editor shows it as it can, and writes only what
// the user changed.
TEST_P(UntouchedFields, KeepWhatTheFileHolds) {
    const StoredValue& c = GetParam();
    openWith(c.path, c.user, c.table, c.id, c.column, c.value);
    const QVariant stored = savedAfter(c.change);
    // Null must stay null. A non-null value must then come back equal in both type-converted value
    // and content; for example, 3.7 in the pieces column must not return as a whole number.
    EXPECT_EQ(stored.isNull(), c.value.isNull()) << stored.toString().toStdString();
    if (!c.value.isNull())
        EXPECT_EQ(stored, c.value) << stored.toString().toStdString();
}

// Typing helpers change a field through key events rather than setText.
OtherChange typedName = [](RecordBehaviours& r) {
    typeText(r.materialEditor().EditBookMC, QStringLiteral("乙"));
};
// Replaces the whole amount with 12.5 by selecting all and typing over it.
OtherChange typedAmount = [](RecordBehaviours& r) {
    r.moneyEditor().ComboCalculatorAmount->selectAll();
    QTest::keyClicks(r.moneyEditor().ComboCalculatorAmount, QStringLiteral("12.5"));
};
OtherChange typedMoneyNote = [](RecordBehaviours& r) {
    typeText(r.moneyEditor().EditMoneyNote, QStringLiteral("改"));
};
OtherChange typedPost = [](RecordBehaviours& r) {
    typeText(r.friendEditor().EditFriendPost, QStringLiteral("组长"));
};
// The work case's change is a click on the date's caption label rather than typing.
OtherChange todayClicked = [](RecordBehaviours& r) {
    QTest::mouseClick(r.workEditor().LblWorkAtDate, Qt::LeftButton);
};
OtherChange typedSupportMemo = [](RecordBehaviours& r) {
    typeText(r.supportEditor().EditSupportMemo, QStringLiteral("改 ' or '1'='1"));
};
OtherChange typedPlanNote = [](RecordBehaviours& r) {
    typeText(r.planEditor().EditPlanInput, QStringLiteral("；"));
};

// Calculator is null in these cases because no number edit is checked. Each change sits in the
// same editor as the seeded column, and the values are ones the editor cannot show as stored: a
// fraction, overlong text, a time part, or a null.
INSTANTIATE_TEST_SUITE_P(
    Fields, UntouchedFields,
    ::testing::Values(StoredValue{"piecesWithAFraction", kStock, "tesmora", "my_library", "L1",
                                  "js", 3.7, nullptr, typedName},
                      StoredValue{"aNoteLongerThanItsEdit", kRent, "tesmora", "my_money", "M3",
                                  "note", kLongText, nullptr, typedAmount},
                      StoredValue{"aDayWithItsTime", kRent, "tesmora", "my_money", "M3", "atdate",
                                  QStringLiteral("2024-04-18 10:30:00"), nullptr, typedMoneyNote},
                      StoredValue{"noMobile", kDepartment, "tesmora", "my_friend", "F1", "mobile",
                                  QVariant(), nullptr, typedPost},
                      StoredValue{"aWorkNoteLongerThanTheMemo", kProject, "李四", "my_work", "W2",
                                  "note", kLongText, nullptr, todayClicked},
                      StoredValue{"anAmountNotFromThePrices", kSupport, "tesmora", "my_support",
                                  "S1", "amount_rmb", 12345.6789, nullptr, typedSupportMemo},
                      StoredValue{"aPlanStartWithItsTime", kPlans, "tesmora", "my_plan", "P2",
                                  "datebegin", QStringLiteral("2024-01-01 09:00:00"), nullptr,
                                  typedPlanNote}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Drives the bank account editor through EditorFixture. Each test opens a data file filled by
 * accounts, selects the bank account node in the tree, and moves to a record by id. It then edits
 * controls, saves, and checks the stored columns and any messages. The last test also closes and
 * reopens the main window on the same file to see what survives a restart.
 */
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/database_settings.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "records/bank_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace core;
using platform::db::Connection;

namespace {

// The sample account and one whose type an older file wrote outside the list.
void accounts(Connection& c) {
    // B2's type is not one of the choices the type combo offers, and its date columns are left
    // unset.
    fillSampleData(c);
    c.execute(
        "insert into my_bank (id,account,type,name) values ('B2','9558 外币户','外币','李四')");
}

class BankEditorTest : public EditorFixture {
protected:
    records::BankEditor& editor() { return records().bankEditor(); }

    // Selects the bank account page under its parent node in the tree, which the tests expect to
    // show the bank edit panel.
    void openAccounts() {
        select(controls().TreeCorvel,
               {QStringLiteral("迷你财务－财务日历"), QStringLiteral("银行帐号")});
    }
};

// Loads B1's values, changes several fields, then saves with Return in the note field. No message
// means the save passed. The account column is never edited and must stay as it was.
TEST_F(BankEditorTest, AnAccountIsLoadedAndStored) {
    openFilled(accounts);
    openAccounts();
    moveTo(QStringLiteral("B1"));
    ASSERT_TRUE(controls().panel(EditPanel::Bank)->isVisible());
    EXPECT_EQ(editor().ComboBoxType->currentText(), QStringLiteral("活期"));
    EXPECT_EQ(editor().EditBankName->text(), QStringLiteral("张三"));
    EXPECT_EQ(editor().ComboCalculatorInterestRate->text(), QStringLiteral("0.35"));

    editor().ComboBoxType->setCurrentText(QStringLiteral("定期"));
    editor().EditBankNote->setFocus();
    type(editor().EditBankNote, QStringLiteral("工行 ' or '1'='1"));
    editor().ComboCalendarDateExpire->setCalendarDate(QDate(2027, 1, 1));
    editor().ComboCalculatorInterestRate->setValue(2.75);
    editor().ComboCalendarInerestTaxRate->setValue(20);
    // Sets a yes answer for a dialog the save may ask.
    dialogs.answer(true);
    QTest::keyClick(editor().EditBankNote, Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_bank", "B1", "type").toString(), QStringLiteral("定期"));
    EXPECT_EQ(stored("my_bank", "B1", "bankname").toString(), QStringLiteral("工行 ' or '1'='1"));
    EXPECT_EQ(stored("my_bank", "B1", "dateexpire").toString(), QStringLiteral("2027-01-01"));
    EXPECT_EQ(stored("my_bank", "B1", "interestrate").toDouble(), 2.75);
    EXPECT_EQ(stored("my_bank", "B1", "interesttaxrate").toDouble(), 20.0);
    EXPECT_EQ(stored("my_bank", "B1", "account").toString(), QStringLiteral("6222 工资卡"));
}

// A type outside the combo's choices is shown and written back as it is, and a date that was never
// set stays null.
TEST_F(BankEditorTest, ATypeOutsideTheListIsKept) {
    openFilled(accounts);
    openAccounts();
    moveTo(QStringLiteral("B2"));
    EXPECT_EQ(editor().ComboBoxType->currentText(), QStringLiteral("外币"));
    editor().EditBankName->setText(QStringLiteral("李四 O'Neil"));
    save();
    EXPECT_EQ(stored("my_bank", "B2", "type").toString(), QStringLiteral("外币"));
    EXPECT_EQ(stored("my_bank", "B2", "name").toString(), QStringLiteral("李四 O'Neil"));
    EXPECT_TRUE(stored("my_bank", "B2", "dateinput").isNull()) << "an empty date stays empty";
    moveTo(QStringLiteral("B1"));
    EXPECT_EQ(editor().ComboBoxType->count(), 5);
}

// An empty holder name is refused with a message under a failure caption. The stored name keeps
// its old value.
TEST_F(BankEditorTest, AnAccountWithoutHolderIsRefused) {
    openFilled(accounts);
    openAccounts();
    moveTo(QStringLiteral("B1"));
    editor().EditBankName->clear();
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！帐号姓名不能为空。！"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(stored("my_bank", "B1", "name").toString(), QStringLiteral("张三"));
}

// Clicking either date caption sets its calendar to today's date.
TEST_F(BankEditorTest, TheDateCaptionsSetToday) {
    openFilled(accounts);
    openAccounts();
    QTest::mouseClick(editor().LblBankDateInput, Qt::LeftButton);
    QTest::mouseClick(editor().LblBankDateExpire, Qt::LeftButton);
    EXPECT_EQ(editor().ComboCalendarDateInput->CalendarDate(), QDate::currentDate());
    EXPECT_EQ(editor().ComboCalendarDateExpire->CalendarDate(), QDate::currentDate());
}

// The rate text shown before the restart must show the same afterwards. The stored value must stay
// exactly 1.456, whatever the display rounds it to.
TEST_F(BankEditorTest, TheFileHoldsTheValuesWrittenAfterARestart) {
    openFilled(accounts);
    openAccounts();
    moveTo(QStringLiteral("B1"));
    editor().ComboBoxType->setCurrentText(QStringLiteral("保险"));
    editor().ComboCalendarDateInput->setCalendarDate(QDate(2023, 3, 8));
    editor().ComboCalculatorInterestRate->setValue(1.456);
    save();
    const QString rateShown = editor().ComboCalculatorInterestRate->text();

    // Closing the main form and opening it again with the initial password reloads everything from
    // the file.
    mainForm.reset();
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
    openAccounts();
    moveTo(QStringLiteral("B1"));
    EXPECT_EQ(editor().ComboBoxType->currentText(), QStringLiteral("保险"));
    EXPECT_EQ(editor().ComboCalendarDateInput->CalendarDate(), QDate(2023, 3, 8));
    EXPECT_EQ(editor().ComboCalculatorInterestRate->text(), rateShown);
    EXPECT_EQ(stored("my_bank", "B1", "interestrate").toDouble(), 1.456) << "not as it shows";
}

} // namespace

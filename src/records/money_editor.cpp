/*
 * Builds the money entry editor's widgets on a panel, fills its pick lists for a tree node, shows
 * the current row of rsCorvel in them and writes them back to that row. The pick lists and the
 * account list are read through the shared rsTemp query, which each fill closes and reopens.
 * ShowMoneyRecord depends on LoadMoneyPickLists having filled the hidden id list, because it finds
 * the stored account by its position there. The two category handlers keep at most one category
 * filled while the user edits.
 */
#include "records/money_editor.h"

#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/money_sides.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"
#include "records/field_lengths.h"
#include "records/number_ranges.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace records {

using core::moneySide;
using core::sideAmount;
using core::sideValue;
using platform::db::sqlText;

namespace {

// Offered as the first expense choice; kSelectCategoriesOut leaves the same text out of its rows
// so it is not listed twice.
const QString kWithdrawal = QStringLiteral("取款");
// Offered first among the income choices with kInterest; kSelectCategoriesIn leaves this text out
// of its rows.
const QString kDeposit = QStringLiteral("存款");
const QString kInterest = QStringLiteral("利息");

// The categories used with the node's subject (its text) or account (its key).
const QString kSelectCategoriesOut = QStringLiteral(
    "Select distinct CategoryOut From my_Money Where CategoryOut<>'' And CategoryOut<>'取款' And "
    "(ProjectId=%1 or AccountID=%2) Order by CategoryOut");
const QString kSelectCategoriesIn = QStringLiteral(
    "Select distinct CategoryIn From my_Money Where CategoryIn<>'' And CategoryIn<>'存款' And "
    "(ProjectId=%1 or AccountID=%2) Order by CategoryIn");
// Both columns are read into two lists filled item for item, so the Id list lines up with the
// Account list by index.
const QString kSelectAccounts = QStringLiteral("Select Id,Account From my_Bank Order by Account");
const QString kSelectSubjects =
    QStringLiteral("Select distinct ProjectId From my_Money Order by ProjectId");

// Refusals shown by SaveMoneyRecord, one per check, in the order the checks run.
const QString kOneCategory = QStringLiteral("保存失败！收入类别和支出类别仅允许其中之一不为空！");
const QString kNoAccount = QStringLiteral("保存失败！支付账号不能为空。");
const QString kWithdrawalFromCash = QStringLiteral("保存失败！支出类别为取款时不能选择现金账户。");
const QString kDepositIntoCash = QStringLiteral("保存失败！收入类别为存款时不能选择现金账户。");

// Index -1 removes the selection only; an editable combo keeps its typed text, so the edit text is
// cleared as well.
void clearChoice(QComboBox* box) {
    box->setCurrentIndex(-1);
    box->clearEditText();
}

} // namespace

// EditorLayout places each widget by row and column; the amount calculator starts at "0.00".
MoneyEditor::MoneyEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : m_workspace(workspace), m_window(window) {
    EditorLayout layout(panel);
    ComboCalendarMoneyAtDate = layout.addDate("ComboCalendarMoneyAtDate", "记账日期", 0, 0);
    ComboCalculatorAmount = layout.addNumber("ComboCalculatorAmount", "收支金额", 1, 0, "0.00");

    ComboBoxCategoryOut = newPickList(true);
    ComboBoxCategoryOut->setToolTip(QStringLiteral("选择或输入支出类别"));
    layout.addCaptioned(ComboBoxCategoryOut, QStringLiteral("ComboBoxCategoryOut"),
                        QStringLiteral("支出类别"), 0, 1);
    ComboBoxCategoryIn = newPickList(true);
    ComboBoxCategoryIn->setToolTip(QStringLiteral("选择或输入收入类别"));
    layout.addCaptioned(ComboBoxCategoryIn, QStringLiteral("ComboBoxCategoryIn"),
                        QStringLiteral("收入类别"), 1, 1);
    ComboBoxAccount = newPickList(false);
    layout.addCaptioned(ComboBoxAccount, QStringLiteral("ComboBoxAccount"),
                        QStringLiteral("支付帐号"), 0, 2);
    // The id list is never laid out, so it is parented to the panel directly, hidden and kept out
    // of the focus chain.
    ComboBoxAccountId = newPickList(false);
    ComboBoxAccountId->setParent(panel);
    ComboBoxAccountId->setObjectName(QStringLiteral("ComboBoxAccountId"));
    ComboBoxAccountId->setFocusPolicy(Qt::NoFocus);
    ComboBoxAccountId->hide();
    // The subject is shown but cannot be changed here, since the combo is disabled.
    ComboBoxProjectId = newPickList(true);
    ComboBoxProjectId->setToolTip(QStringLiteral("选择项目类别"));
    ComboBoxProjectId->lineEdit()->setMaxLength(kTextLength);
    ComboBoxProjectId->setEnabled(false);
    layout.addCaptioned(ComboBoxProjectId, QStringLiteral("ComboBoxProjectId"),
                        QStringLiteral("收支科目"), 1, 2);
    EditMoneyNote = layout.addEdit("EditMoneyNote", "明细备注", 2, 0, 3);
    EditMoneyNote->setMaxLength(kTextLength);
    LblMoneyAtDate = ComboCalendarMoneyAtDate->Ticket();

    // Only the user's own choices and typing clear the other category.
    QObject::connect(ComboBoxCategoryOut->lineEdit(), &QLineEdit::textEdited, panel,
                     [this] { ComboBoxCategoryOutChange(); });
    // activated and textEdited fire only for the user's actions, so ShowMoneyRecord's programmatic
    // selections never clear the other category.
    QObject::connect(ComboBoxCategoryOut, &QComboBox::activated, panel,
                     [this] { ComboBoxCategoryOutChange(); });
    QObject::connect(ComboBoxCategoryIn->lineEdit(), &QLineEdit::textEdited, panel,
                     [this] { ComboBoxCategoryInChange(); });
    QObject::connect(ComboBoxCategoryIn, &QComboBox::activated, panel,
                     [this] { ComboBoxCategoryInChange(); });
}

QList<QWidget*> MoneyEditor::SavingFields() const {
    return {EditMoneyNote, ComboBoxProjectId};
}

QList<RecordEditor::DateLabel> MoneyEditor::DateLabels() const {
    return {{LblMoneyAtDate, ComboCalendarMoneyAtDate}};
}

// rsTemp is closed before use, so whatever it held for another caller is gone afterwards. The
// first item is selected, or nothing when the list ends up empty, as the subject list does when
// the table has no rows.
void MoneyEditor::fillList(QComboBox* box, const QStringList& fixed, const QString& sql) {
    box->clear();
    box->addItems(fixed);
    platform::db::Query& rows = m_workspace.rsTemp;
    rows.close();
    rows.setSql(sql);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        box->addItem(rows.field(0).asString());
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// For a node of any other kind, or no node, every list keeps its previous contents.
void MoneyEditor::LoadMoneyPickLists(const platform::widgets::TreeNode* node) {
    using namespace core;
    if (!node || !isKindOf(node->imageIndex(), {nkMoneyToday, nkMoneyWeek, nkMoneyMonth,
                                                nkMoneyYear, nkMoneySubject, nkBankAccount}))
        return;
    // The node's text fills %1 (ProjectId) and its dataText fills %2 (AccountID), both passed
    // through sqlText first.
    const QString subject = sqlText(node->text());
    const QString account = sqlText(node->dataText());
    fillList(ComboBoxCategoryOut, {kWithdrawal}, kSelectCategoriesOut.arg(subject, account));
    fillList(ComboBoxCategoryIn, {kDeposit, kInterest}, kSelectCategoriesIn.arg(subject, account));

    // Cash sits at index 0 in both lists, ahead of the table's accounts, so the two lists stay
    // aligned item for item and a new entry defaults to cash.
    ComboBoxAccountId->clear();
    ComboBoxAccount->clear();
    ComboBoxAccountId->addItem(kCashAccount);
    ComboBoxAccount->addItem(kCashAccount);
    platform::db::Query& rows = m_workspace.rsTemp;
    rows.close();
    rows.setSql(kSelectAccounts);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        ComboBoxAccountId->addItem(rows.field(QStringLiteral("Id")).asString());
        ComboBoxAccount->addItem(rows.field(QStringLiteral("Account")).asString());
    }
    ComboBoxAccountId->setCurrentIndex(0);
    ComboBoxAccount->setCurrentIndex(0);

    fillList(ComboBoxProjectId, {}, kSelectSubjects);
}

void MoneyEditor::ShowMoneyRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // Rows without an entry's columns (sums of a statement of its own) show nothing.
    if (!row.isActive() || row.isEmpty() || !row.hasField(QStringLiteral("CategoryOut")))
        return;
    loadStoredDate(ComboCalendarMoneyAtDate, row.field(QStringLiteral("AtDate")));
    const QString out = row.field(QStringLiteral("CategoryOut")).asString();
    const QString in = row.field(QStringLiteral("CategoryIn")).asString();
    // sideValue turns the stored amount into the one shown, using the side that moneySide derives
    // from the two categories.
    ComboCalculatorAmount->setValue(
        sideValue(row.field(QStringLiteral("Amount")).asFloat(), moneySide(out, in)));
    // An entry without either category shows none, rather than keeping the
    // previous entry's, which saving would then write into this one.
    selectStoredValue(ComboBoxCategoryOut, out);
    // When both categories are stored, only the expense is shown, so the editor never displays
    // two.
    selectStoredValue(ComboBoxCategoryIn, out.isEmpty() ? in : QString());
    // If the stored id is not in the id list, findText gives -1 and no account is selected, so a
    // later save is refused with kNoAccount.
    ComboBoxAccount->setCurrentIndex(
        ComboBoxAccountId->findText(row.field(QStringLiteral("AccountId")).asString()));
    EditMoneyNote->setText(row.field(QStringLiteral("Note")).asString());
    // setEditText shows the stored subject even when the list does not contain it.
    ComboBoxProjectId->setEditText(row.field(QStringLiteral("ProjectId")).asString());
}

void MoneyEditor::ComboBoxCategoryOutChange() {
    clearChoice(ComboBoxCategoryIn);
}

void MoneyEditor::ComboBoxCategoryInChange() {
    clearChoice(ComboBoxCategoryOut);
}

// Always returns true, so it can end an && condition: the message is shown only when everything
// before it holds.
bool MoneyEditor::refused(const QString& message) {
    showRefusal(&m_window, message);
    return true;
}

void MoneyEditor::SaveMoneyRecord() {
    const QString out = ComboBoxCategoryOut->currentText();
    const QString in = ComboBoxCategoryIn->currentText();
    // The two emptiness flags match when both categories are empty or both are filled; either case
    // is refused.
    if (out.isEmpty() == in.isEmpty() && refused(kOneCategory))
        return;
    if (ComboBoxAccount->currentText().isEmpty() && refused(kNoAccount))
        return;
    // The account's index picks the id at the same position in the hidden list, so index 0 gives
    // kCashAccount.
    const QString accountId = ComboBoxAccountId->itemText(ComboBoxAccount->currentIndex());
    const bool cash = accountId == kCashAccount;
    // A withdrawal or a deposit is refused on cash, since either one has to move money through a
    // bank account.
    if (cash && out == kWithdrawal && refused(kWithdrawalFromCash))
        return;
    if (cash && in == kDeposit && refused(kDepositIntoCash))
        return;
    // Every list of entries, the totals and the accounts' balances select
    // an entry by its day.
    if (!dateGiven(&m_window, ComboCalendarMoneyAtDate))
        return;
    platform::db::Query& row = m_workspace.rsCorvel;
    // The amount is checked against kAmount; when no values come back, the save stops before the
    // row is put into edit.
    const std::optional<QList<double>> values =
        calculatorValues(&m_window, {{ComboCalculatorAmount, &kAmount}});
    if (!values)
        return;
    // Every field is written between edit and post, so a refusal above leaves the row untouched.
    row.edit();
    saveStoredDate(ComboCalendarMoneyAtDate, row.field(QStringLiteral("AtDate")));
    // The amount shown counts on the side the category gives it; the sign
    // stored follows from both, and stays as it is while neither changes.
    saveChanged(row.field(QStringLiteral("Amount")),
                {ComboCalculatorAmount, ComboBoxCategoryOut, ComboBoxCategoryIn},
                sideAmount(values->at(0), moneySide(out, in)));
    saveText(row.field(QStringLiteral("CategoryOut")), ComboBoxCategoryOut);
    saveText(row.field(QStringLiteral("CategoryIn")), ComboBoxCategoryIn);
    saveText(row.field(QStringLiteral("Note")), EditMoneyNote);
    // As with Amount, the id is written only when the account choice changed.
    saveChanged(row.field(QStringLiteral("AccountId")), {ComboBoxAccount}, accountId);
    saveText(row.field(QStringLiteral("ProjectId")), ComboBoxProjectId);
    row.post();
}

} // namespace records

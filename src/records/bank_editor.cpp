/*
 * Builds the bank-account fields into the panel and moves one account row between the workspace's
 * record query and those fields. ShowBankRecord copies the query's current row into the fields.
 * SaveBankRecord checks the holder's name and both rates, then edits, writes back and posts that
 * row. Both act on whatever row rsCorvel stands on, so the caller must position it first.
 */
#include "records/bank_editor.h"

#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/workspace.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"
#include "records/number_ranges.h"

#include <QComboBox>
#include <QLabel>

namespace records {

namespace {

// This message is shown, and the save dropped, when the holder's name field is empty.
const QString kNoHolder = QStringLiteral("输入或修改失败！帐号姓名不能为空。！");

} // namespace

BankEditor::BankEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : m_workspace(workspace), m_window(window) {
    EditorLayout layout(panel);
    ComboBoxType = newPickList(false);
    ComboBoxType->addItems({"定期", "活期", "零整", "保险", "其它"});
    layout.addCaptioned(ComboBoxType, QStringLiteral("ComboBoxType"), QStringLiteral("类型"), 0, 0);
    EditBankName = layout.addEdit("EditBankName", "姓名", 1, 0);
    ComboCalendarDateInput = layout.addDate("ComboCalendarDateInput", "开户", 0, 1);
    ComboCalendarDateExpire = layout.addDate("ComboCalendarDateExpire", "到期", 1, 1);
    ComboCalculatorInterestRate =
        layout.addNumber("ComboCalculatorInterestRate", "利率", 0, 2, "0.00");
    ComboCalendarInerestTaxRate =
        layout.addNumber("ComboCalendarInerestTaxRate", "税率", 1, 2, "0.00");
    EditBankNote = layout.addEdit("EditBankNote", "备注", 2, 0);
    LblBankComment = new QLabel(QStringLiteral("在日常收支功能中，通过选择支付账号改变此账号金额"));
    // The hint label takes the note edit's font so it reads at the same size as the fields.
    LblBankComment->setFont(EditBankNote->font());
    layout.addCaptioned(LblBankComment, QStringLiteral("LblBankComment"), QString(), 2, 1, 2);
    // The date captions come from the calendars themselves, and DateLabels pairs each with its
    // calendar so that a click on a caption sets that calendar to today.
    LblBankDateInput = ComboCalendarDateInput->Ticket();
    LblBankDateExpire = ComboCalendarDateExpire->Ticket();
}

// EditingPanel watches these fields so that Enter in either one saves the row.
QList<QWidget*> BankEditor::SavingFields() const {
    return {EditBankName, EditBankNote};
}

QList<RecordEditor::DateLabel> BankEditor::DateLabels() const {
    return {{LblBankDateInput, ComboCalendarDateInput},
            {LblBankDateExpire, ComboCalendarDateExpire}};
}

void BankEditor::ShowBankRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // An inactive or empty query leaves the fields showing whatever they held before.
    if (!row.isActive() || row.isEmpty())
        return;
    selectStoredValue(ComboBoxType, row.field(QStringLiteral("Type")).asString());
    EditBankName->setText(row.field(QStringLiteral("Name")).asString());
    loadStoredDate(ComboCalendarDateInput, row.field(QStringLiteral("DateInput")));
    loadStoredDate(ComboCalendarDateExpire, row.field(QStringLiteral("DateExpire")));
    ComboCalculatorInterestRate->setValue(row.field(QStringLiteral("InterestRate")).asFloat());
    ComboCalendarInerestTaxRate->setValue(row.field(QStringLiteral("InterestTaxRate")).asFloat());
    // The note is kept in the BankName column, and the save writes it back there.
    EditBankNote->setText(row.field(QStringLiteral("BankName")).asString());
}

void BankEditor::SaveBankRecord() {
    // The holder's name is required, and the query is left untouched when it is missing.
    if (EditBankName->text().isEmpty()) {
        showRefusal(&m_window, kNoHolder);
        return;
    }
    // When no rates come back, the save ends here, before the row is put into edit.
    const std::optional<QList<double>> rates =
        calculatorValues(&m_window, {{ComboCalculatorInterestRate, &kInterestRate},
                                     {ComboCalendarInerestTaxRate, &kInterestTaxRate}});
    if (!rates)
        return;
    platform::db::Query& row = m_workspace.rsCorvel;
    row.edit();
    saveText(row.field(QStringLiteral("Type")), ComboBoxType);
    saveText(row.field(QStringLiteral("Name")), EditBankName);
    saveStoredDate(ComboCalendarDateInput, row.field(QStringLiteral("DateInput")));
    saveStoredDate(ComboCalendarDateExpire, row.field(QStringLiteral("DateExpire")));
    // at(0) is the interest rate and at(1) the tax rate, in the order they were listed above.
    saveChanged(row.field(QStringLiteral("InterestRate")), {ComboCalculatorInterestRate},
                rates->at(0));
    saveChanged(row.field(QStringLiteral("InterestTaxRate")), {ComboCalendarInerestTaxRate},
                rates->at(1));
    saveText(row.field(QStringLiteral("BankName")), EditBankNote);
    row.post();
}

} // namespace records

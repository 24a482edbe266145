#pragma once

#include "records/record_editor.h"

class QComboBox;
class QLabel;
class QWidget;

namespace controls {
class TDefineEdit;
class TFlatComboCalculator;
} // namespace controls

namespace core {
class Workspace;
}

namespace records {

// The bank-account editor of the account list: type, holder, dates and
// rates of an account; its number is the account node's text.
class BankEditor final : public RecordEditor {
public:
    BankEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    QComboBox* ComboBoxType;
    controls::TDefineEdit* EditBankName;
    QLabel* LblBankDateInput;
    controls::TFlatComboCalendar* ComboCalendarDateInput;
    QLabel* LblBankDateExpire;
    controls::TFlatComboCalendar* ComboCalendarDateExpire;
    controls::TFlatComboCalculator* ComboCalculatorInterestRate;
    controls::TFlatComboCalculator* ComboCalendarInerestTaxRate;
    controls::TDefineEdit* EditBankNote;
    QLabel* LblBankComment;

    void Show() override { ShowBankRecord(); }
    void Save() override { SaveBankRecord(); }
    QList<QWidget*> SavingFields() const override;
    QList<DateLabel> DateLabels() const override;

    void ShowBankRecord();
    void SaveBankRecord();

private:
    core::Workspace& m_workspace;
    QWidget& m_window;
};

} // namespace records

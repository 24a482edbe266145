/*
 * Declares the material editor. Its RecordEditor hooks Show and Save forward to ShowMaterialRecord
 * and SaveMaterialRecord, and its date and supplier labels are taken from the controls' Ticket, so
 * DateLabels and the supplier dialog can reach them.
 */
#pragma once

#include "records/record_editor.h"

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

class MaterialEditor;

// The material editor of the stock: a material's names, counts, prices and
// dates, stored with its purchase total.
class MaterialEditor final : public RecordEditor {
public:
    MaterialEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    controls::TDefineEdit* EditBookMC;
    controls::TDefineEdit* EditBookPH;
    controls::TDefineEdit* EditBookTH;
    controls::TDefineEdit* EditBookWL;
    // JS and SL hold whole counts. JG and YF hold amounts with decimals.
    controls::TFlatComboCalculator* ComboCalculatorBookJS;
    controls::TFlatComboCalculator* ComboCalculatorBookSL;
    controls::TFlatComboCalculator* ComboCalculatorBookJG;
    controls::TFlatComboCalculator* ComboCalculatorBookYF;
    QLabel* LblBookCalendarCG;
    controls::TFlatComboCalendar* ComboCalendarCG;
    QLabel* LblBookCalendarRK;
    controls::TFlatComboCalendar* ComboCalendarRK;
    // Clicking any of these three labels opens the supplier list, and the read-only edits beside
    // them take the chosen supplier.
    QLabel* LblBookDW;
    controls::TDefineEdit* EditBookDW;
    QLabel* LblBookLX;
    controls::TDefineEdit* EditBookLX;
    QLabel* LblBookDH;
    controls::TDefineEdit* EditBookDH;

    void Show() override { ShowMaterialRecord(); }
    void Save() override { SaveMaterialRecord(); }
    QList<QWidget*> SavingFields() const override;
    QList<DateLabel> DateLabels() const override;

    void ShowMaterialRecord();
    // The purchase total is price × quantity + freight.
    void SaveMaterialRecord();

private:
    core::Workspace& m_workspace;
    QWidget& m_window;
};

} // namespace records

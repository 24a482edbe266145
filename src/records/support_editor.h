#pragma once

#include "records/record_editor.h"

class QWidget;

namespace controls {
class TDefineEdit;
class TFlatComboCalculator;
} // namespace controls

namespace core {
class Workspace;
}

namespace records {

// The support-item editor: an item's texts, quantity and price, the price
// in the foreign currency when an exchange rate is given, from which the
// home-currency price and the amounts follow.
class SupportEditor final : public RecordEditor {
public:
    SupportEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    controls::TDefineEdit* EditSupportBH;
    controls::TDefineEdit* EditSupportMC;
    controls::TDefineEdit* EditSupportPH;
    controls::TDefineEdit* EditSupportTaitao;
    controls::TDefineEdit* EditSupportSupplier;
    controls::TDefineEdit* EditSupportPriority;
    controls::TDefineEdit* EditSupportResponsible;
    controls::TDefineEdit* EditSupportPerformance;
    controls::TDefineEdit* EditSupportTender;
    controls::TDefineEdit* EditSupportMemo;
    controls::TFlatComboCalculator* ComboCalculatorQuantity;
    controls::TFlatComboCalculator* ComboCalculatorExchange;
    controls::TFlatComboCalculator* ComboCalculatorPrice;

    void Show() override { ShowSupportRecord(); }
    void Save() override { SaveSupportRecord(); }
    QList<QWidget*> SavingFields() const override;

    void ShowSupportRecord();
    // Stores the item and renames its node; the sets above it follow when
    // the status line is written.
    void SaveSupportRecord();

private:
    core::Workspace& m_workspace;
    QWidget& m_window;
};

} // namespace records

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

namespace platform::widgets {
class TreeNode;
}

namespace records {

// The money editor: an entry is an expense or an income, never both; its
// amount is shown and stored by the one rule of core/money_sides.h, so a
// refund typed as a negative expense counts as one everywhere; cash moves
// to or from a bank account only through "取款" and "存款" on that account.
class MoneyEditor final : public RecordEditor {
public:
    // The fixed cash account, stored as its own id.
    static inline const QString kCashAccount = QStringLiteral("现金账户");

    MoneyEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    QLabel* LblMoneyAtDate;
    controls::TFlatComboCalendar* ComboCalendarMoneyAtDate;
    controls::TFlatComboCalculator* ComboCalculatorAmount;
    QComboBox* ComboBoxCategoryOut;
    QComboBox* ComboBoxCategoryIn;
    QComboBox* ComboBoxAccount;
    // The account ids, item for item beside the account numbers.
    QComboBox* ComboBoxAccountId;
    QComboBox* ComboBoxProjectId;
    controls::TDefineEdit* EditMoneyNote;

    void Show() override { ShowMoneyRecord(); }
    void Save() override { SaveMoneyRecord(); }
    QList<QWidget*> SavingFields() const override;
    QList<DateLabel> DateLabels() const override;

    // The categories, accounts and subjects offered in the view of `node`.
    void LoadMoneyPickLists(const platform::widgets::TreeNode* node);
    void ShowMoneyRecord();
    void SaveMoneyRecord();
    // A category the user gives empties the other one.
    void ComboBoxCategoryOutChange();
    void ComboBoxCategoryInChange();

private:
    // Fills `box` with `fixed` and then the first column of `sql`'s rows.
    void fillList(QComboBox* box, const QStringList& fixed, const QString& sql);
    bool refused(const QString& message);

    core::Workspace& m_workspace;
    QWidget& m_window;
};

} // namespace records

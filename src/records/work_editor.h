#pragma once

#include "records/record_editor.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace core {
class Workspace;
}

namespace records {

// The work-log editor of a participant's project: the date and what was
// done, stamped with the project shown and the user who saves it.
class WorkEditor final : public RecordEditor {
public:
    WorkEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    QLabel* LblWorkAtDate;
    controls::TFlatComboCalendar* ComboCalendarWorkAtDate;
    QLabel* LblWorkNote;
    QPlainTextEdit* MemoWorkNote;

    void Show() override { ShowWorkRecord(); }
    void Save() override { SaveWorkRecord(); }
    QList<QWidget*> SavingFields() const override;
    QList<DateLabel> DateLabels() const override;

    void ShowWorkRecord();
    // Only managers store another person's row, which then becomes theirs.
    void SaveWorkRecord();

private:
    core::Workspace& m_workspace;
    QWidget& m_window;
};

} // namespace records

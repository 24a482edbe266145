#pragma once

#include "records/record_editor.h"

class QLabel;
class QWidget;

namespace controls {
class TDefineEdit;
class TFlatComboCalculator;
class TFlatComboCalendar;
} // namespace controls

namespace core {
class StatusLine;
class Workspace;
} // namespace core
namespace platform::db {
class Query;
}

namespace records {

class PlanBars;

// The plan editor: a plan checked against its parent plan (the sub-plans'
// person-days fit into the parent's, their dates lie within it) and stored,
// the plan's child node renamed with it; in chart mode also the dates of
// its dragged bar.
class PlanEditor final : public RecordEditor {
public:
    // `bars` is the Gantt chart's, or null while there is no chart.
    PlanEditor(core::Workspace& workspace, QWidget& window, QWidget* panel,
               core::StatusLine& statusLine, const PlanBars* bars);

    QLabel* LblPlanBegin;
    controls::TFlatComboCalendar* ComboCalendarBegin;
    QLabel* LblPlanEnd;
    controls::TFlatComboCalendar* ComboCalendarEnd;
    controls::TDefineEdit* EditPlanProject;
    controls::TDefineEdit* EditPlanPerson;
    controls::TDefineEdit* EditPlanInput;
    controls::TFlatComboCalculator* ComboCalculatorPersondays;

    void Show() override { ShowPlanRecord(); }
    void Save() override { SavePlanRecord(); }
    QList<QWidget*> SavingFields() const override;

    void ShowPlanRecord();
    void SavePlanRecord();
    // Both date edits take the parent plan's dates, or today for a top-level plan.
    void LblPlanBeginClick();

private:
    void LoadFields();
    bool fieldsUnchanged();
    bool refused(const QString& message);
    // The person-days of the sub-plans of the `parent` row, exact.
    __int128 usedDays(platform::db::Query& parent);
    void SaveDraggedBar(bool hasParent);

    core::Workspace& m_workspace;
    QWidget& m_window;
    core::StatusLine& m_statusLine;
    const PlanBars* m_bars;
};

} // namespace records

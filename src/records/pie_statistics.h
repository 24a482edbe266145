#pragma once

#include "records/pie_statements.h"

class QWidget;

namespace core {
class Workspace;
struct CalendarControls;
struct EditPanelControls;
struct FilterBarControls;
struct RecordGridControls;
} // namespace core

namespace records {

// The money pie of the finance root and the person pie of a department, for
// the calendar's month or year, as the pie bar's choices ask: a grouped
// query turned into the pie chart's lines, the pie then shown in place of
// the grid and the editor strip hidden. A failing query leaves the chart as
// it was.
class PieStatistics {
public:
    PieStatistics(core::Workspace& workspace, QWidget& window,
                  const core::RecordGridControls& grids, const core::FilterBarControls& choices,
                  const core::CalendarControls& calendar,
                  const core::EditPanelControls& editPanels);

    void ShowMoneyPie();
    void ShowPersonPie();
    // The subject choice: "全部", then every subject of the money rows.
    void FillPieCategories();

    void RBtnMoneyInMonthClick() { ShowMoneyPie(); }
    void ComboBoxCategoryChange() { ShowMoneyPie(); }
    void RBtnPersonDaysMonthClick() { ShowPersonPie(); }

private:
    MoneyPie chosenMoneyPie() const;
    PersonPie chosenPersonPie() const;
    void showPie(const PieQuery& query);

    core::Workspace& m_workspace;
    const core::RecordGridControls& m_grids;
    const core::FilterBarControls& m_choices;
    const core::CalendarControls& m_calendar;
    const core::EditPanelControls& m_editPanels;
};

} // namespace records

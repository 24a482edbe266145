/*
 * Connects the pie bar's radio buttons and subject list to redraw handlers and draws the chosen
 * pie. Each statement comes from pie_statements and runs on the shared rsTemp query. Its rows
 * become chart slices, and then the chart panel is raised and the edit panel hidden. Every money
 * button is bound to one handler and every person button to another, so which pie is drawn comes
 * from the checked button, read by chosenMoneyPie or chosenPersonPie.
 */
#include "records/pie_statistics.h"

#include "controls/cn_calendar.h"
#include "controls/pie_chart.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/money.h"

#include <QComboBox>
#include <QRadioButton>

namespace records {

namespace {

const QString kSelectSubjects =
    QStringLiteral("Select Distinct ProjectId From my_Money Order By ProjectId");
// Always item 0 of the subject list, and ShowMoneyPie treats index 0 as no subject.
const QString kAllSubjects = QStringLiteral("全部");

// A slice's value: the money pies' exact_sum of ten-thousandths (floating
// where it could not be held), the person pies' counts and days.
controls::TLabelAndValue slice(const QString& label, const QVariant& amount, bool inUnits) {
    // An integer sum is kept exact: money pies' values are already in units and become Money
    // directly, while counts and days go through moneyOf.
    if (amount.typeId() == QMetaType::LongLong || amount.typeId() == QMetaType::Int) {
        const platform::Money money =
            inUnits ? platform::Money(amount.toLongLong()) : platform::moneyOf(amount.toLongLong());
        return {label, double(money) / double(platform::kMoneyScale), money};
    }
    // A floating value is scaled down for money pies and gets no exact Money; a floating count or
    // day total gets one through moneyOf.
    const double value = amount.toDouble() / (inUnits ? double(platform::kMoneyScale) : 1.0);
    return {label, value, inUnits ? std::nullopt : platform::moneyOf(value)};
}

} // namespace

PieStatistics::PieStatistics(core::Workspace& workspace, QWidget& window,
                             const core::RecordGridControls& grids,
                             const core::FilterBarControls& choices,
                             const core::CalendarControls& calendar,
                             const core::EditPanelControls& editPanels)
    : m_workspace(workspace), m_grids(grids), m_choices(choices), m_calendar(calendar),
      m_editPanels(editPanels) {
    // Each click runs the handler inside core::reportErrors with the window. Using the window as
    // context ends the connection when the window is destroyed.
    const auto bind = [&window, this](QRadioButton* button, void (PieStatistics::*handler)()) {
        QObject::connect(button, &QRadioButton::clicked, &window, [&window, this, handler] {
            core::reportErrors(&window, [&] { (this->*handler)(); });
        });
    };
    for (QRadioButton* b :
         {choices.RBtnMoneyOutMonth, choices.RBtnMoneyOutYear, choices.RBtnMoneyOutPerMonth,
          choices.RBtnMoneyInMonth, choices.RBtnMoneyInYear, choices.RBtnMoneyInPerMonth})
        bind(b, &PieStatistics::RBtnMoneyInMonthClick);
    for (QRadioButton* b : {choices.RBtnPersonPlanMonth, choices.RBtnPersonPlanYear,
                            choices.RBtnPersonDaysMonth, choices.RBtnPersonDaysYear})
        bind(b, &PieStatistics::RBtnPersonDaysMonthClick);
    // Only a choice made by the user redraws; filling the list does not.
    QObject::connect(choices.ComboBoxCategory, &QComboBox::activated, &window, [&window, this] {
        core::reportErrors(&window, [this] { ComboBoxCategoryChange(); });
    });
}

// OutMonth is the result both when its own button is checked and when no money button is.
MoneyPie PieStatistics::chosenMoneyPie() const {
    const core::FilterBarControls& c = m_choices;
    if (c.RBtnMoneyOutYear->isChecked())
        return MoneyPie::OutYear;
    if (c.RBtnMoneyOutPerMonth->isChecked())
        return MoneyPie::OutPerMonth;
    if (c.RBtnMoneyInMonth->isChecked())
        return MoneyPie::InMonth;
    if (c.RBtnMoneyInYear->isChecked())
        return MoneyPie::InYear;
    if (c.RBtnMoneyInPerMonth->isChecked())
        return MoneyPie::InPerMonth;
    return MoneyPie::OutMonth;
}

PersonPie PieStatistics::chosenPersonPie() const {
    const core::FilterBarControls& c = m_choices;
    if (c.RBtnPersonPlanYear->isChecked())
        return PersonPie::PlanYear;
    if (c.RBtnPersonDaysMonth->isChecked())
        return PersonPie::DaysMonth;
    if (c.RBtnPersonDaysYear->isChecked())
        return PersonPie::DaysYear;
    return PersonPie::PlanMonth;
}

void PieStatistics::ShowMoneyPie() {
    const QComboBox* subjects = m_choices.ComboBoxCategory;
    // Index 0 (all subjects) and -1 (an empty list) both give no subject.
    const std::optional<QString> subject =
        subjects->currentIndex() > 0 ? std::optional(subjects->currentText()) : std::nullopt;
    showPie(moneyPieQuery(chosenMoneyPie(), subject, m_calendar.CnCalendar->CalendarDate(),
                          QDate::currentDate()));
}

void PieStatistics::ShowPersonPie() {
    // The current tree node is taken as the department: its dataText is the id and its text is the
    // name. With no current node, nothing is drawn.
    const platform::widgets::TreeNode* department = m_workspace.FCurrentNode;
    if (!department)
        return;
    showPie(personPieQuery(chosenPersonPie(), department->dataText(), department->text(),
                           m_calendar.CnCalendar->CalendarDate()));
}

void PieStatistics::showPie(const PieQuery& query) {
    platform::db::Query& rows = m_workspace.rsTemp;
    rows.close();
    rows.setSql(query.sql);
    rows.open();
    QVector<controls::TLabelAndValue> items;
    for (rows.first(); !rows.eof(); rows.next()) {
        const platform::db::Field label = rows.field(u"mylabel");
        // With month labels, a stored 3 shows as "03月".
        items << slice(query.monthLabels
                           ? QStringLiteral("%1月").arg(label.asInteger(), 2, 10, QLatin1Char('0'))
                           : label.asString(),
                       rows.field(u"amount").value(), query.moneyUnits);
    }
    controls::TPieChart* chart = m_grids.PieChart;
    chart->SetTitle(query.title);
    chart->SetItems(items);
    // The record panel is raised first and the chart second, so the chart ends up on top.
    core::BringToFront(m_grids.PanelCorvel);
    core::BringToFront(m_grids.PanelPieChart);
    m_editPanels.PanelEdit->hide();
}

// The list is enabled and refilled with all subjects first, and that item is selected, so the next
// money pie covers every subject.
void PieStatistics::FillPieCategories() {
    QComboBox* subjects = m_choices.ComboBoxCategory;
    subjects->setEnabled(true);
    subjects->clear();
    subjects->addItem(kAllSubjects);
    platform::db::Query& rows = m_workspace.rsTemp;
    rows.close();
    rows.setSql(kSelectSubjects);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        subjects->addItem(rows.field(0).asString());
    subjects->setCurrentIndex(0);
}

} // namespace records

/*
 * Edits one plan row of the record query. The constructor builds six labelled fields, LoadFields
 * copies the current row into them, and SavePlanRecord validates them and writes them back.
 * Validation loads the parent plan into the scratch query rsTemp, then checks that the person-days
 * still fit the parent's budget and that the dates lie inside the parent's dates. The fields are
 * then stored through saveChanged and saveText, and the plan's child node is renamed. In chart
 * mode SaveDraggedBar runs afterwards and reads the same parent row from rsTemp, so it must follow
 * the parent query made by SavePlanRecord.
 */
#include "records/plan_editor.h"

#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/status_line.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"
#include "records/field_lengths.h"
#include "records/number_ranges.h"
#include "records/plan_bars.h"

#include <QLabel>

namespace records {

using platform::db::sqlText;

namespace {

// Besides the parent's dates, this reads its person-day budget and, in workdays, the sub-plans'
// person-days that usedDays takes.
const QString kSelectParent =
    QStringLiteral("Select id,datebegin,dateend,persondays,workdays From qs_Plan Where id=%1");
const QString kSelectParentDates =
    QStringLiteral("Select id,datebegin,dateend From qs_Plan Where id=%1");
const QString kSelectSubPlanDays =
    QStringLiteral("Select persondays From my_plan Where parentid=%1");

const QString kNoProject = QStringLiteral("输入或修改失败！必须输入或选择项目名称！");
const QString kNoPerson = QStringLiteral("输入或修改失败！必须输入或选择项目负责人！");
const QString kTooManyDays = QStringLiteral("输入或修改失败！申报工作量超出预给定工作量！");
const QString kOutsideParent = QStringLiteral("输入或修改失败！指定时间区段与父级计划不匹配A！");
const QString kBarOutsideParent = QStringLiteral("输入或修改失败！指定时间区段与父级计划不匹配B！");

} // namespace

PlanEditor::PlanEditor(core::Workspace& workspace, QWidget& window, QWidget* panel,
                       core::StatusLine& statusLine, const PlanBars* bars)
    : m_workspace(workspace), m_window(window), m_statusLine(statusLine), m_bars(bars) {
    EditorLayout layout(panel);
    ComboCalendarBegin =
        layout.add(new controls::TFlatComboCalendar, QStringLiteral("ComboCalendarBegin"),
                   QStringLiteral("开始日期"), 0, 0);
    ComboCalendarEnd =
        layout.add(new controls::TFlatComboCalendar, QStringLiteral("ComboCalendarEnd"),
                   QStringLiteral("结束日期"), 1, 0);
    EditPlanProject = layout.add(new controls::TDefineEdit, QStringLiteral("EditPlanProject"),
                                 QStringLiteral("项目名称"), 0, 1);
    EditPlanPerson = layout.add(new controls::TDefineEdit, QStringLiteral("EditPlanPerson"),
                                QStringLiteral("项目负责"), 1, 1);
    ComboCalculatorPersondays =
        layout.add(new controls::TFlatComboCalculator, QStringLiteral("ComboCalculatorPersondays"),
                   QStringLiteral("人月神话"), 0, 2);
    EditPlanInput = layout.add(new controls::TDefineEdit, QStringLiteral("EditPlanInput"),
                               QStringLiteral("备注说明"), 1, 2);
    EditPlanProject->setMaxLength(kShortTextLength);
    EditPlanPerson->setMaxLength(kPlanPersonLength);
    EditPlanInput->setMaxLength(kTextLength);
    EditPlanInput->setText(QStringLiteral("摘要"));
    ComboCalculatorPersondays->setDisplayFormat(QStringLiteral("0"));

    // The date edits' captions copy the parent plan's dates.
    LblPlanBegin = ComboCalendarBegin->Ticket();
    LblPlanEnd = ComboCalendarEnd->Ticket();
    // Clicking either caption resets both dates, not only its own.
    for (QLabel* label : {LblPlanBegin, LblPlanEnd})
        whenClicked(label, [this] { LblPlanBeginClick(); });
}

// Only the three text edits are listed here; the dates and person-days are not.
QList<QWidget*> PlanEditor::SavingFields() const {
    return {EditPlanProject, EditPlanPerson, EditPlanInput};
}

void PlanEditor::ShowPlanRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // A closed or empty query leaves the fields as they were, but the status line is still
    // redrawn.
    if (row.isActive() && !row.isEmpty())
        LoadFields();
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

void PlanEditor::LoadFields() {
    platform::db::Query& row = m_workspace.rsCorvel;
    ComboCalendarBegin->setCalendarDate(row.field(QStringLiteral("DateBegin")).asDate());
    ComboCalendarEnd->setCalendarDate(row.field(QStringLiteral("DateEnd")).asDate());
    EditPlanProject->setText(row.field(QStringLiteral("Project")).asString());
    EditPlanPerson->setText(row.field(QStringLiteral("Person")).asString());
    EditPlanInput->setText(row.field(QStringLiteral("Input")).asString());
    // Person-days are loaded as a whole number, matching the whole-number check on save.
    ComboCalculatorPersondays->setWholeValue(row.field(QStringLiteral("PersonDays")).asInteger());
}

bool PlanEditor::refused(const QString& message) {
    showRefusal(&m_window, message);
    return true;
}

bool PlanEditor::fieldsUnchanged() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // Each date edit is compared as midnight of its day, so a stored value with a time of day
    // counts as changed. Person-days are compared as text.
    return row.field(QStringLiteral("DateEnd")).asDateTime() ==
               QDateTime(ComboCalendarEnd->CalendarDate(), QTime(0, 0)) &&
           row.field(QStringLiteral("DateBegin")).asDateTime() ==
               QDateTime(ComboCalendarBegin->CalendarDate(), QTime(0, 0)) &&
           EditPlanProject->text() == row.field(QStringLiteral("Project")).asString() &&
           EditPlanPerson->text() == row.field(QStringLiteral("Person")).asString() &&
           EditPlanInput->text() == row.field(QStringLiteral("Input")).asString() &&
           ComboCalculatorPersondays->text() == row.field(QStringLiteral("PersonDays")).asString();
}

void PlanEditor::SavePlanRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // refused always returns true, so each test returns only after its message has been shown. The
    // project is checked before the person.
    if (EditPlanProject->text().isEmpty() && refused(kNoProject))
        return;
    if (EditPlanPerson->text().isEmpty() && refused(kNoPerson))
        return;
    // The parent row stays in rsTemp for the rest of the save, including SaveDraggedBar.
    platform::db::Query& parent = m_workspace.rsTemp;
    parent.close();
    parent.setSql(kSelectParent.arg(sqlText(row.field(QStringLiteral("parentid")).asString())));
    parent.open();
    // An empty result, as for a top-level plan, skips both parent checks.
    const bool hasParent = !parent.isEmpty();

    // A plan whose fields show what was loaded, or what the row holds, has no change.
    if (!fieldsUnchanged() &&
        changedSinceLoad({ComboCalendarBegin, ComboCalendarEnd, EditPlanProject, EditPlanPerson,
                          EditPlanInput, ComboCalculatorPersondays})) {
        // The plan lists and the Gantt chart place a plan by both its dates.
        if (!dateGiven(&m_window, ComboCalendarBegin) || !dateGiven(&m_window, ComboCalendarEnd))
            return;
        const QDate begin = ComboCalendarBegin->CalendarDate();
        const QDate end = ComboCalendarEnd->CalendarDate();
        const std::optional<qlonglong> shownDays =
            shownWholeNumber(&m_window, ComboCalculatorPersondays, kPersonDays);
        if (!shownDays)
            return;
        const qlonglong days = *shownDays;
        if (hasParent) {
            const qlonglong planned = parent.field(QStringLiteral("persondays")).asInteger();
            const __int128 used = usedDays(parent);
            // The plan's own stored days are added back because the used sum includes them.
            // Example: planned 100 and used 80, of which this plan's stored days are 30. Asking 40
            // gives 100 − 80 + 30 − 40 = 10, which is saved; asking 60 gives −10, which is
            // refused.
            const qlonglong own = row.field(QStringLiteral("persondays")).asInteger();
            // In 128 bits the balance is exact for any days the column holds.
            const __int128 left = __int128(planned) - used + own - days;
            if (left < 0 && refused(kTooManyDays))
                return;
            // A begin after the end is refused here as well, with the same message as a range
            // outside the parent.
            if ((parent.field(QStringLiteral("datebegin")).asDate() > begin ||
                 parent.field(QStringLiteral("dateend")).asDate() < end || begin > end) &&
                refused(kOutsideParent))
                return;
        }
        const QString id = row.field(QStringLiteral("ID")).asString();
        const QString oldProject = row.field(QStringLiteral("Project")).asString();
        // The old name is read before edit and post, because after them it would equal the new
        // one.
        const bool renamed =
            changedSinceLoad({EditPlanProject}) && EditPlanProject->text() != oldProject;
        // Dates are written as short-date strings, and person-days as the checked whole number.
        row.edit();
        saveChanged(row.field(QStringLiteral("DateBegin")), {ComboCalendarBegin},
                    platform::shortDate(begin));
        saveChanged(row.field(QStringLiteral("DateEnd")), {ComboCalendarEnd},
                    platform::shortDate(end));
        saveText(row.field(QStringLiteral("Project")), EditPlanProject);
        saveText(row.field(QStringLiteral("Person")), EditPlanPerson);
        saveText(row.field(QStringLiteral("Input")), EditPlanInput);
        saveChanged(row.field(QStringLiteral("PersonDays")), {ComboCalculatorPersondays}, days);
        row.post();
        // The tree follows the file only once the row is stored.
        if (renamed)
            renameChildNode(m_workspace.FCurrentNode, id, EditPlanProject->text());
        // The row is refreshed before the chart-mode step, which compares the bar against the
        // stored dates.
        row.refresh();
    }
    // This runs even when no field changed, so a drag on its own can be saved.
    if (m_workspace.ChartMode)
        SaveDraggedBar(hasParent);
}

__int128 PlanEditor::usedDays(platform::db::Query& parent) {
    const QVariant sum = parent.field(QStringLiteral("workdays")).value();
    // A sum the view returns as a 32- or 64-bit integer is used as it is. Any other type leads to
    // a new sum over the sub-plans.
    if (sum.typeId() == QMetaType::LongLong || sum.typeId() == QMetaType::Int)
        return sum.toLongLong();
    // Days beyond their range, in an older file, make a sum the view cannot
    // hold: it is made here in 128 bits, so that the plan can be corrected.
    platform::db::Query days(m_workspace.ADOConnection);
    days.setSql(kSelectSubPlanDays.arg(sqlText(parent.field(QStringLiteral("id")).asString())));
    days.open();
    __int128 total = 0;
    // Each term is a 64-bit value and the total is kept in 128 bits, so the sum of up to 2^63 such
    // terms fits.
    for (days.first(); !days.eof(); days.next())
        total += days.field(0).asInteger();
    return total;
}

void PlanEditor::SaveDraggedBar(bool hasParent) {
    platform::db::Query& row = m_workspace.rsCorvel;
    // recNo counts from 1 for the first row, as barOf expects. Without a chart there is no bar,
    // and nothing is saved.
    const std::optional<PlanBars::Dates> bar = m_bars ? m_bars->barOf(row.recNo()) : std::nullopt;
    if (!bar)
        return;
    // The comparison uses the short-date strings the file stores, so a bar that was not moved
    // writes nothing.
    if (row.field(QStringLiteral("datebegin")).asString() == platform::shortDate(bar->begin) &&
        row.field(QStringLiteral("dateend")).asString() == platform::shortDate(bar->end))
        return;
    // This is the parent row SavePlanRecord opened. It is read only when hasParent is true.
    platform::db::Query& parent = m_workspace.rsTemp;
    // A bar's end dragged before its start is no plan, with a parent or without.
    if (bar->begin > bar->end && refused(kOutsideParent))
        return;
    if (hasParent &&
        (parent.field(QStringLiteral("datebegin")).asDate() > bar->begin ||
         parent.field(QStringLiteral("dateend")).asDate() < bar->end) &&
        refused(kBarOutsideParent))
        return;
    // Both dates are rewritten together from the bar.
    row.edit();
    row.field(QStringLiteral("datebegin")).setString(platform::shortDate(bar->begin));
    row.field(QStringLiteral("dateend")).setString(platform::shortDate(bar->end));
    row.post();
}

void PlanEditor::LblPlanBeginClick() {
    platform::db::Query& row = m_workspace.rsCorvel;
    platform::db::Query& parent = m_workspace.rsTemp;
    // Without a current row, the parent id is left empty.
    const QString parentId = row.isActive() && !row.isEmpty()
                                 ? row.field(QStringLiteral("parentid")).asString()
                                 : QString();
    parent.close();
    parent.setSql(kSelectParentDates.arg(sqlText(parentId)));
    parent.open();
    // When no parent row is found, as for a top-level plan, both dates are set to today.
    if (parent.isEmpty()) {
        ComboCalendarBegin->setCalendarDate(QDate::currentDate());
        ComboCalendarEnd->setCalendarDate(QDate::currentDate());
        return;
    }
    ComboCalendarBegin->setCalendarDate(parent.field(QStringLiteral("datebegin")).asDate());
    ComboCalendarEnd->setCalendarDate(parent.field(QStringLiteral("dateend")).asDate());
}

} // namespace records

/*
 * Builds and runs the work-log form. The constructor lays out a date picker and a note memo,
 * ShowWorkRecord copies the current row of the workspace's rsCorvel query into them, and
 * SaveWorkRecord writes them back after the role and date checks. SavingFields and DateLabels hand
 * the memo, and the pair of date label and calendar, to the RecordEditor base.
 */
#include "records/work_editor.h"

#include "controls/combo_calendar.h"
#include "core/account_name.h"
#include "core/workspace.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace records {

namespace {

const QString kNotOwnWork = QStringLiteral("保存失败！非管理员用户只能修改本人的工作记录。");
const QString kToday = QStringLiteral("今天");

} // namespace

WorkEditor::WorkEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : m_workspace(workspace), m_window(window) {
    EditorLayout layout(panel);
    ComboCalendarWorkAtDate = layout.addDate("ComboCalendarWorkAtDate", "日期", 0, 0);
    MemoWorkNote = newMemo();
    LblWorkNote = layout.addCaptioned(MemoWorkNote, QStringLiteral("MemoWorkNote"),
                                      QStringLiteral("内容"), 0, 1, 3, EditorLayout::kRows);
    limitLength(MemoWorkNote, 255);
    // The date label is the one the calendar control itself provides, so both labels get the same
    // tooltip below.
    LblWorkAtDate = ComboCalendarWorkAtDate->Ticket();
    LblWorkAtDate->setToolTip(kToday);
    LblWorkNote->setToolTip(kToday);
}

QList<QWidget*> WorkEditor::SavingFields() const {
    return {MemoWorkNote};
}

QList<RecordEditor::DateLabel> WorkEditor::DateLabels() const {
    return {{LblWorkAtDate, ComboCalendarWorkAtDate}};
}

void WorkEditor::ShowWorkRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // With no open query or no current row, the form keeps whatever it showed before.
    if (!row.isActive() || row.isEmpty())
        return;
    loadStoredDate(ComboCalendarWorkAtDate, row.field(QStringLiteral("AtDate")));
    MemoWorkNote->setPlainText(row.field(QStringLiteral("Note")).asString());
}

void WorkEditor::SaveWorkRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    const core::TLoginState& state = m_workspace.LoginState;
    // Role "A" skips the ownership check; any other user may save only a row whose Person matches
    // their account name.
    if (state.CurrentRole != QLatin1String("A") &&
        !core::isAccountName(row.field(QStringLiteral("Person")).asString(), state.CurrentUser)) {
        showFailure(&m_window, kNotOwnWork);
        return;
    }
    // The work lists and the work calendar select a row by its day.
    if (!dateGiven(&m_window, ComboCalendarWorkAtDate))
        return;
    // With no current tree node, ProjectId is stored empty.
    const platform::widgets::TreeNode* project = m_workspace.FCurrentNode;
    row.edit();
    saveStoredDate(ComboCalendarWorkAtDate, row.field(QStringLiteral("AtDate")));
    row.field(QStringLiteral("ProjectId")).setString(project ? project->dataText() : QString());
    row.field(QStringLiteral("Person")).setString(state.CurrentUser);
    saveText(row.field(QStringLiteral("Note")), MemoWorkNote);
    row.post();
    row.refresh();
}

} // namespace records

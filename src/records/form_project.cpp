/*
 * A dialog that manages the participants of one plan, named by PlanId, which the caller sets
 * before showing it. Three grids each show one of the dialog's queries: all departments, the
 * chosen department's members who are not yet participants, and the plan's participant rows from
 * my_project. Moving to another department reloads the candidates. The arrow buttons, or a
 * double-click in a grid, move the chosen rows across by appending participant rows or removing
 * them, and the candidates are requeried after every move so both lists agree.
 */
#include "records/form_project.h"
#include "records/editor_fields.h"

#include "controls/db_grid_ten.h"
#include "core/record_ids.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "records/dialog_controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace records {

using platform::db::Query;
using platform::db::sqlText;

namespace {

// The friend's name stands in the row as it would in a look-up column.
const QString kSelectParticipants = QStringLiteral(
    "Select a.*, b.name As friendname From my_project As a Left Join my_friend As b On "
    "a.friendid=b.id Where a.projectid=%1");
// All departments by name; each move to one reloads its candidates.
const QString kSelectDepartments =
    QStringLiteral("Select * From my_department Order By department");
// %1 is the department id and %2 the plan id: the department's members who are not already
// participants of the plan.
const QString kSelectCandidates = QStringLiteral(
    "Select * From my_friend Where id In (Select friendid From my_department_menber Where "
    "departmentid=%1) And id Not In (Select friendid From my_project Where projectid = %2) "
    "Order By name");

// A one-column grid with multiple selection and a vertical scroll bar; the title also serves as
// the accessible name.
controls::DBGridTen* personGrid(QWidget* parent, const QString& field, const QString& title,
                                int width) {
    auto* grid = new controls::DBGridTen(parent);
    grid->setAccessibleName(title);
    controls::GridColumn column;
    column.fieldName = field;
    column.title = title;
    column.width = width;
    grid->setColumns({column});
    grid->setDefaultRowHeight(18);
    grid->setTitleHeight(25);
    grid->setShowIndicator(true);
    grid->setMultiSelect(true);
    grid->setScrollBarShow(controls::ShowScrollBar::sbVert);
    return grid;
}

// The icon comes from the parent's style; the hint serves as both tooltip and accessible name.
QToolButton* arrowButton(QWidget* parent, QStyle::StandardPixmap arrow, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(arrow));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

// The ids of the chosen rows, which stay valid while rows come and go.
QStringList idsOf(const Query& rows, const QList<int>& chosen) {
    // The id column is looked up once by name; each chosen position is then read directly.
    const int id = rows.fieldIndex(QStringLiteral("id"));
    QStringList ids;
    for (int row : chosen)
        ids << rows.value(row, id).toString();
    return ids;
}

} // namespace

// The three queries share the workspace connection and exist before FormCreate binds them to the
// grids.
TFormProject::TFormProject(core::Workspace& workspace, QWidget* owner)
    : RecordDialog(QStringLiteral("项目参与人管理"), QSize(660, 340), owner),
      rsAuthorized(workspace.ADOConnection), rsDepartment(workspace.ADOConnection),
      rsUnAuthorized(workspace.ADOConnection), m_workspace(workspace) {
    FormCreate();
}

void TFormProject::FormCreate() {
    DBGridDepartment =
        personGrid(PanelBkGnd, QStringLiteral("department"), QStringLiteral("选择部门"), 200);
    DBGridUnAuthorized =
        personGrid(PanelBkGnd, QStringLiteral("name"), QStringLiteral("未参与人"), 150);
    DBGridAuthorized =
        personGrid(PanelBkGnd, QStringLiteral("friendname"), QStringLiteral("参与人"), 150);
    // Each grid's single column names a field of its own query: department, name and friendname.
    DBGridDepartment->setQuery(&rsDepartment);
    DBGridUnAuthorized->setQuery(&rsUnAuthorized);
    DBGridAuthorized->setQuery(&rsAuthorized);
    BtnAuthorized = arrowButton(PanelBkGnd, QStyle::SP_ArrowRight, QStringLiteral("添加参与人"));
    BtnUnAuthorized = arrowButton(PanelBkGnd, QStyle::SP_ArrowLeft, QStringLiteral("移除参与人"));
    BtnClose = flatButton(PanelBkGnd, QStringLiteral("返        回"));

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(BtnAuthorized);
    moves->addSpacing(12);
    moves->addWidget(BtnUnAuthorized);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(DBGridDepartment, 4);
    lists->addWidget(DBGridUnAuthorized, 3);
    lists->addLayout(moves);
    lists->addWidget(DBGridAuthorized, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    // This binding makes moving through the departments reload the candidate grid.
    bindEvent(&rsDepartment, &Query::afterScroll, this, &TFormProject::rsDepartmentAfterScroll);
    bindEvent(BtnAuthorized, &QToolButton::clicked, this, &TFormProject::BtnAuthorizedClick);
    // A double-click in a grid does what its arrow button does.
    bindEvent(DBGridUnAuthorized, &controls::DBGridTen::doubleClicked, this,
              &TFormProject::BtnAuthorizedClick);
    bindEvent(BtnUnAuthorized, &QToolButton::clicked, this, &TFormProject::BtnUnAuthorizedClick);
    bindEvent(DBGridAuthorized, &controls::DBGridTen::doubleClicked, this,
              &TFormProject::BtnUnAuthorizedClick);
    bindEvent(BtnClose, &QPushButton::clicked, this, &TFormProject::BtnCloseClick);
}

void TFormProject::FormShow() {
    // The plan's participants, each with friendname from the joined friend row.
    rsAuthorized.setSql(kSelectParticipants.arg(sqlText(PlanId)));
    rsAuthorized.open();
    // Opening moves to the first department, which fills its candidates.
    rsDepartment.setSql(kSelectDepartments);
    rsDepartment.open();
}

// Reads the current department's id, so the candidates always follow the row under the department
// cursor.
void TFormProject::rsDepartmentAfterScroll() {
    rsUnAuthorized.setSql(kSelectCandidates.arg(
        sqlText(rsDepartment.field(QStringLiteral("id")).asString()), sqlText(PlanId)));
    rsUnAuthorized.open();
}

void TFormProject::AddCandidate() {
    // Builds the row from the current candidate and department rows, so callers move those cursors
    // first; friendname is set too, so the grid shows the name without a requery.
    rsAuthorized.append();
    rsAuthorized.field(QStringLiteral("id")).setString(core::newRecordId());
    rsAuthorized.field(QStringLiteral("projectid")).setString(PlanId);
    rsAuthorized.field(QStringLiteral("friendid"))
        .setString(rsUnAuthorized.field(QStringLiteral("id")).asString());
    rsAuthorized.field(QStringLiteral("departmentid"))
        .setString(rsDepartment.field(QStringLiteral("id")).asString());
    rsAuthorized.field(QStringLiteral("friendname"))
        .setString(rsUnAuthorized.field(QStringLiteral("name")).asString());
    postOrCancel(rsAuthorized);
}

void TFormProject::BtnAuthorizedClick() {
    // With no candidates there is nothing to add.
    if (rsUnAuthorized.isEmpty())
        return;
    const QList<int> chosen = DBGridUnAuthorized->selectedRows();
    // With none or one row chosen, the row under the cursor is added.
    if (chosen.size() < 2) {
        AddCandidate();
    } else {
        // A candidate the file refuses is reported; the others are still added.
        for (const QString& id : idsOf(rsUnAuthorized, chosen))
            if (rsUnAuthorized.locate(QStringLiteral("id"), id))
                core::reportErrors(this, [this] { AddCandidate(); });
        DBGridUnAuthorized->clearSelectedRows();
    }
    // The requery drops the new participants from the candidates through the query's "Not In"
    // clause.
    rsUnAuthorized.requery();
}

void TFormProject::BtnUnAuthorizedClick() {
    if (rsAuthorized.isEmpty())
        return;
    const QList<int> chosen = DBGridAuthorized->selectedRows();
    if (chosen.size() < 2) {
        // With none or one row chosen, the current participant row is removed.
        rsAuthorized.remove();
    } else {
        // Ids are gathered first because removing rows shifts the positions the grid reported.
        for (const QString& id : idsOf(rsAuthorized, chosen))
            if (rsAuthorized.locate(QStringLiteral("id"), id) &&
                // The built-in administrator stays when several are removed at once.
                !core::isAdministrator(rsAuthorized.field(QStringLiteral("friendname")).asString()))
                rsAuthorized.remove();
        DBGridAuthorized->clearSelectedRows();
    }
    // The requery shows removed people again as candidates of the current department.
    rsUnAuthorized.requery();
}

void TFormProject::BtnCloseClick() {
    close();
}

} // namespace records

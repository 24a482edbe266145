/*
 * Moves people, and the plan participations they hold for a department, from one department to
 * another, and adds single memberships. Moves run as one transaction that first drops the source
 * memberships the target already has, then retargets the remaining memberships and participations,
 * so a person still belongs to the target department once.
 */
#include "core/department_members.h"

#include "core/record_ids.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"

namespace core {

using platform::db::sqlText;

namespace {

// Whoever belongs to the target already keeps only that membership.
const QString kDropDoubleMemberships =
    QStringLiteral("Delete From my_department_menber Where departmentid=%1 And friendid In "
                   "(Select friendid From my_department_menber Where departmentid=%2)%3");
// %1 is the source, %2 the target, and %3 the optional person condition.
const QString kMoveMemberships =
    QStringLiteral("Update my_department_menber Set departmentid=%2 Where departmentid=%1%3");
const QString kMoveParticipations =
    QStringLiteral("Update my_project Set departmentid=%2 Where departmentid=%1%3");
// Appended as %3, so each statement touches only that person's rows.
const QString kOfFriend = QStringLiteral(" And friendid=%1");

const QString kSelectMembership =
    QStringLiteral("Select id From my_department_menber Where friendid=%1 And departmentid=%2");
const QString kInsertMembership = QStringLiteral(
    "Insert Into my_department_menber(id,friendid,departmentid) Values(%1,%2,%3)");

} // namespace

DepartmentMembers::DepartmentMembers(Workspace& workspace) : m_workspace(workspace) {
}

void DepartmentMembers::MoveMembers(const QString& from, const QString& to) {
    move(from, to, QString());
}

void DepartmentMembers::MoveMember(const QString& friendId, const QString& from,
                                   const QString& to) {
    move(from, to, kOfFriend.arg(sqlText(friendId)));
}

void DepartmentMembers::move(const QString& from, const QString& to, const QString& onlyOf) {
    // Keys compare without letter case in the file: onto itself, the
    // double memberships would be every membership.
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    // Each key is quoted for SQL text once and used in all three statements.
    const QString source = sqlText(from);
    const QString target = sqlText(to);
    // The three statements commit together or not at all, so memberships and participations never
    // point at different departments.
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    // The order matters. For example, if person 5 is in departments 1 and 2 and moves from 1 to 2,
    // the row for 1 is deleted first. Updating first would leave two rows for department 2.
    for (const QString& statement : {kDropDoubleMemberships, kMoveMemberships, kMoveParticipations})
        m_workspace.ADOCommand.execute(statement.arg(source, target, onlyOf));
    transaction.commit();
}

bool DepartmentMembers::AddMember(const QString& friendId, const QString& departmentId) {
    const QString person = sqlText(friendId);
    const QString department = sqlText(departmentId);
    // A row with this person and department already exists, so nothing is inserted.
    if (!m_workspace.ADOConnection.scalar(kSelectMembership.arg(person, department)).isNull())
        return false;
    // Each membership row gets a fresh key from newRecordId.
    m_workspace.ADOCommand.execute(kInsertMembership.arg(sqlText(newRecordId()), person, department));
    return true;
}

} // namespace core

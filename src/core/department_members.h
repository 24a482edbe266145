#pragma once

#include <QString>

namespace core {

class Workspace;

// Who belongs to which department. A person's plan participations are kept
// under the department they take part for (`my_project.departmentid`), so
// they move along with the membership; and a person belongs to a department
// once.
class DepartmentMembers {
public:
    explicit DepartmentMembers(Workspace& workspace);

    // Every member of `from` joins `to`, with the participations for `from`.
    void MoveMembers(const QString& from, const QString& to);
    // One person leaves `from` for `to`, with their participations for `from`.
    void MoveMember(const QString& friendId, const QString& from, const QString& to);
    // The person joins the department; false, adding nothing, when they
    // belong to it already.
    bool AddMember(const QString& friendId, const QString& departmentId);

private:
    // Moves the memberships and participations of `from` that `onlyOf` (a
    // condition, or empty for all) picks.
    void move(const QString& from, const QString& to, const QString& onlyOf);

    Workspace& m_workspace;
};

} // namespace core

/*
 * Builds the statement and settings of each plan node of the information-management tree. planView
 * picks a date range, or the node's sub-plans, by the node's kind. Every statement starts with
 * kSelectPlans over qs_Plan and is ordered by project. For users whose role is not "A",
 * participantsOnly narrows each dated view to the plans whose participants include the user;
 * plansWithParticipant finds these through my_project and my_friend. The calendar kind goes to a
 * calendar surface in a fixed grey, and every other kind goes to the plan grid.
 */
#include "core/account_name.h"
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

const QColor kPlanCalendarColour(235, 235, 235);

const QString kSelectPlans = QStringLiteral("Select * From qs_Plan Where ");
const QString kByProject = QStringLiteral(" Order By Project");
// The plans the user takes part in.
QString theirPlans(const ViewContext& c) {
    // sqlIsAccount(c.user) supplies the comparison that follows the name column, so the sub-select
    // keeps the plans linked to my_friend rows that pass that test for the user.
    return plansWithParticipant(sqlIsAccount(c.user));
}

// Users without the manager's role see the plans they take part in.
QString participantsOnly(const ViewContext& c) {
    // Empty for the manager role, which leaves the condition as it is. Otherwise it appends an
    // "and Id in (...)" clause that keeps only the plans the user takes part in.
    return hasManagerRole(c) ? QString() : QStringLiteral(" and Id in ") + theirPlans(c);
}

// The plans overlapping first..last.
QString plansIn(const ViewContext& c, const QDate& first, const QDate& last) {
    // Two ranges overlap when the plan ends on or after first and begins on or before last. For
    // the single day D..D this keeps every plan running on D: one from the 1st to the 10th shows
    // when D is the 5th.
    return kSelectPlans + QStringLiteral("DateEnd>=") + sqlDate(first) +
           QStringLiteral(" and DateBegin<=") + sqlDate(last) + participantsOnly(c) + kByProject;
}

} // namespace

RecordView planView(const ViewContext& c) {
    const QDate& D = c.date;
    switch (c.kind) {
    case nkPlanCalendar:
        // The same overlap test as plansIn, over every visible day cell of the month calendar,
        // including the cells of the neighbouring months.
        return calendarView(kSelectPlans + QStringLiteral("DateBegin<=") + sqlDate(c.lastCell) +
                                QStringLiteral(" and DateEnd>=") + sqlDate(c.firstCell) +
                                participantsOnly(c) + kByProject,
                            kPlanCalendarColour);
    case nkPlanOverdue:
        // A plan shows here when it ended before today and its status is still 'F'.
        return gridView(kSelectPlans + QStringLiteral("DateEnd<") + sqlDate(c.today) +
                            QStringLiteral(" and Status='F'") + participantsOnly(c) + kByProject,
                        RecordGrid::Plan);
    case nkPlanToday:
        return gridView(plansIn(c, D, D), RecordGrid::Plan);
    case nkPlanWeek:
        // weekFirst and weekLast give the Sunday..Saturday week that holds D.
        return gridView(plansIn(c, weekFirst(D), weekLast(D)), RecordGrid::Plan);
    case nkPlanMonth:
        return gridView(plansIn(c, monthFirst(D), monthLast(D)), RecordGrid::Plan);
    case nkPlanYear:
        return gridView(plansIn(c, QDate(D.year(), 1, 1), QDate(D.year(), 12, 31)),
                        RecordGrid::Plan);
    // The manager sees the node's direct children through parentid. Any other user sees, whatever
    // the node, the plans they take part in whose status is 'F'.
    default: { // the project root and a plan: the sub-plans
        RecordView v =
            gridView(hasManagerRole(c)
                         ? kSelectPlans + QStringLiteral("parentid=") + sqlText(c.key) + kByProject
                         : kSelectPlans + QStringLiteral("id in ") + theirPlans(c) +
                               QStringLiteral(" and status='F' Order By project"),
                     RecordGrid::Plan);
        // The project root's list stays read-only. A plan's sub-plans can be edited, and several
        // rows can be selected at once.
        v.readOnly = c.kind == nkProjectRoot;
        v.multiSelect = c.kind == nkPlan;
        return v;
    }
    }
}

} // namespace core::record_views

namespace core {

// my_project links a plan (projectid) to a person (friendid, a my_friend id). nameTest completes
// "name", so "='x'" gives "name='x'".
QString plansWithParticipant(const QString& nameTest) {
    return QStringLiteral("(Select projectid From my_project Where friendid in (Select id From "
                          "my_friend Where name") +
           nameTest + QStringLiteral("))");
}

} // namespace core

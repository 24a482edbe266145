/*
 * Builds the RecordView for work nodes, in one of three forms. The work-calendar node gets the
 * work rows between the calendar's first and last cells. A project node gets that project's work.
 * Dated nodes get work joined with its project name, for the day, week, month or year of the
 * calendar date. Users without the manager role see only their own rows in the calendar and dated
 * views.
 */
#include "core/account_name.h"
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

// Passed to calendarView as the background colour of the work calendar.
const QColor kWorkCalendarColour(235, 235, 235);

const QString kSelectWorkWithProject =
    QStringLiteral("Select a.*,b.project From my_work As a Left Join my_plan As b On "
                   "a.projectid=b.id Where ");
// Both endings sort by project name, then newest date first. Managers' rows only need a non-empty
// person; everyone else's must match their own account.
const QString kEveryonesWork = QStringLiteral(" and a.person<>'' Order By b.project,a.atdate DESC");
const QString kOnesWork = QStringLiteral(" and a.person%1 Order By b.project,a.atdate DESC");
const QString kSelectProjectWork =
    QStringLiteral("Select * From my_work Where projectid=%1 And person<>'' Order By atdate DESC");

// Managers see everyone's work rows, the others only their own.
QString workEnding(const ViewContext& c) {
    // The user's name goes through sqlIsAccount, which supplies the comparison that completes
    // "a.person".
    return hasManagerRole(c) ? kEveryonesWork : kOnesWork.arg(sqlIsAccount(c.user));
}

QString workDates(const ViewContext& c) {
    const QDate& D = c.date;
    switch (c.kind) {
    case nkWorkToday:
        return QStringLiteral("a.atdate=") + sqlDate(D);
    case nkWorkWeek:
        return QStringLiteral("a.atdate>=") + sqlDate(weekFirst(D)) +
               QStringLiteral(" and a.atdate<=") + sqlDate(weekLast(D));
    case nkWorkMonth:
        return QStringLiteral("Year(a.atdate)=") + yearOf(D) +
               QStringLiteral(" and Month(a.atdate)=") + monthOf(D);
    // nkWorkYear, and any other kind that reaches here, filters on the calendar date's year alone.
    default:
        return QStringLiteral("Year(a.atdate)=") + yearOf(D);
    }
}

} // namespace

RecordView workView(const ViewContext& c) {
    if (c.kind == nkWorkCalendar) {
        QString sql = QStringLiteral("Select * From my_Work Where AtDate<=") + sqlDate(c.lastCell) +
                      QStringLiteral(" and AtDate>=") + sqlDate(c.firstCell);
        if (!hasManagerRole(c))
            sql += QStringLiteral(" and Person") + sqlIsAccount(c.user);
        return calendarView(sql + QStringLiteral(" Order By AtDate"), kWorkCalendarColour);
    }
    // A project node always lists every person's work on that project, whatever the user's role.
    if (c.kind == nkMyProject) {
        RecordView v = gridView(kSelectProjectWork.arg(sqlText(c.key)), RecordGrid::Work);
        // The project column is hidden here because every row belongs to the same project; the
        // dated views below show it.
        v.columns.append({QStringLiteral("project"), 0, {}});
        // Rows can be edited only by a manager, and only when the project node's parent is not the
        // plan calendar node.
        v.readOnly = !(hasManagerRole(c) && c.parentKind != nkPlanCalendar);
        return v;
    }
    RecordView v =
        gridView(kSelectWorkWithProject + workDates(c) + workEnding(c), RecordGrid::Work);
    v.columns.append({QStringLiteral("project"), 1, {}});
    return v;
}

} // namespace core::record_views

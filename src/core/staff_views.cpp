/*
 * Builds the record view for staff nodes: a birthday calendar, a grid of staff whose employment
 * date falls on a given day, and a department's member grid. All three queries exclude the
 * built-in administrator.
 */
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

// Background colour handed to calendarView for the birthday calendar.
const QColor kBirthdayCalendarColour(255, 255, 230);

// The built-in administrator is never listed among the staff.
const QString kSelectBirthdays =
    QStringLiteral("Select * From my_Friend Where Name<>'tesmora' And Month(Birthday)<=%1 And "
                   "Month(Birthday)>=%2 Order By Month(Birthday),Day(Birthday)");
// Only the month and day of the employment date are compared, so every year's anniversary matches.
const QString kSelectAnniversaries =
    QStringLiteral("Select * From my_Friend Where Name<>'tesmora' and Month(employeedate)=%1 and "
                   "Day(employeedate)=%2 Order By name");
const QString kSelectMembers =
    QStringLiteral("Select * From my_Friend Where Name<>'tesmora' and id in (Select friendid From "
                   "my_department_menber Where departmentid=%1) Order By Name");

} // namespace

RecordView staffView(const ViewContext& c) {
    switch (c.kind) {
    case nkBirthdayCalendar:
        // The months of the first and last visible cells bound the query; with cells from 29 March
        // to 9 May, birthdays in March through May are selected.
        return calendarView(kSelectBirthdays.arg(monthOf(c.lastCell), monthOf(c.firstCell)),
                            kBirthdayCalendarColour);
    case nkAnniversary:
        return gridView(
            kSelectAnniversaries.arg(monthOf(c.date), sqlNumber(qlonglong(c.date.day()))),
            RecordGrid::Friend);
    // Any other kind is treated as a department, whose key is the department id, and its grid is
    // read-only unless adminOr passes for "B".
    default: { // a department
        RecordView v = gridView(kSelectMembers.arg(sqlText(c.key)), RecordGrid::Friend);
        v.readOnly = !adminOr(c, "B");
        return v;
    }
    }
}

} // namespace core::record_views

/*
 * Gathers the helpers shared by the record views and dispatches a node's kind to its area's view
 * builder. recordView groups the node kinds by area and hands the context on unchanged to
 * planView, workView and the other builders. gridView and calendarView make the two surfaces with
 * RecordView's defaults, so a grid view is read-only and single-select until its builder changes
 * that.
 */
#include "core/record_view.h"

#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "core/user_role.h"
#include "platform/db/sql_text.h"

namespace core {

namespace record_views {

QString yearOf(const QDate& d) {
    // Year and month go into statements as plain numbers through sqlNumber; December gives 12.
    return platform::db::sqlNumber(qlonglong(d.year()));
}
QString monthOf(const QDate& d) {
    return platform::db::sqlNumber(qlonglong(d.month()));
}

bool adminOr(const ViewContext& c, const char* letter) {
    // The administrator check comes first; otherwise the role must equal the letter exactly.
    return isAdministrator(c.user) || c.role == QLatin1String(letter);
}

RecordView gridView(const QString& sql, RecordGrid grid) {
    RecordView v;
    v.sql = sql;
    // readOnly stays true and multiSelect false, as RecordView's defaults set them.
    v.surface = RecordView::Surface::Grid;
    v.grid = grid;
    return v;
}

RecordView calendarView(const QString& sql, const QColor& colour) {
    RecordView v;
    v.sql = sql;
    v.surface = RecordView::Surface::Calendar;
    v.calendarColour = colour;
    return v;
}

void addFormats(RecordView& v, std::initializer_list<const char*> fields, const QString& format) {
    // Every field gets the same display format, appended after any formats already present.
    for (const char* field : fields)
        v.formats.append({QString::fromLatin1(field), format});
}

} // namespace record_views

QDate weekFirst(const QDate& d) {
    // weekday counts Sunday as 1, so for a Wednesday (4) this goes back 3 days to Sunday, and
    // weekLast adds 3 to reach Saturday.
    return d.addDays(1 - record_views::weekday(d));
}
QDate weekLast(const QDate& d) {
    return d.addDays(7 - record_views::weekday(d));
}

RecordView recordView(const ViewContext& c) {
    using namespace record_views;
    switch (c.kind) {
    case nkPlanCalendar:
    case nkPlanOverdue:
    case nkPlanToday:
    case nkPlanWeek:
    case nkPlanMonth:
    case nkPlanYear:
    case nkProjectRoot:
    case nkPlan:
        return planView(c);
    case nkWorkCalendar:
    case nkWorkToday:
    case nkWorkWeek:
    case nkWorkMonth:
    case nkWorkYear:
    case nkMyProject:
        return workView(c);
    case nkBirthdayCalendar:
    case nkAnniversary:
    case nkDepartment:
        return staffView(c);
    case nkFinanceCalendar:
    case nkMoneyToday:
    case nkMoneyWeek:
    case nkMoneyMonth:
    case nkMoneyYear:
    case nkMoneySubject:
    case nkBankRoot:
    case nkBankAccount:
        return moneyView(c);
    case nkPurchaseCalendar:
    case nkStock:
    case nkIssuedThisMonth:
    case nkIssueApproval:
    case nkIssueDelivery:
    case nkCategory1:
    case nkCategory2:
    case nkCategory3:
        return materialView(c);
    case nkUploadCalendar:
    case nkUploadToday:
    case nkUploadWeek:
    case nkUploadMonth:
    case nkUploadYear:
    case nkFolderRoot:
    case nkFolder:
    case nkFile:
        return fileView(c);
    case nkSupportRoot:
    case nkSupportItem:
        return supportView(c);
    // An empty statement with Surface::None.
    default: // the money root shows a pie; the others have no record view
        return RecordView{};
    }
}

} // namespace core

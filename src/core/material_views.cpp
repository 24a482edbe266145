/*
 * Chooses the record view for each node of the materials tree: the purchase calendar, the stock
 * list, three lists of requests and, for every other kind, a category's stock. Each branch fills a
 * fixed SQL template from the node's ViewContext, then adds display formats to the grid or
 * calendar view it builds.
 */
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

const QColor kPurchaseCalendarColour(231, 237, 245);

// %1 is the upper bound and %2 the lower bound, so materialView passes the calendar's last cell
// before its first. A calendar whose cells run from d1 to d2 selects purchases with RQCG from d1
// to d2, both days included.
const QString kSelectPurchases =
    QStringLiteral("Select * From qs_Library Where RQCG<=%1 and RQCG>=%2 Order By RQCG");
// Stock means rows with SY above zero, so a row at 0 drops out of both stock lists.
const QString kSelectStock =
    QStringLiteral("Select * From qs_Library Where SY>0 Order By C1,C2,C3,MC");
const QString kSelectCategoryStock =
    QStringLiteral("Select * From qs_Library Where SY>0 and %1 Order By C1,C2,C3,MC");
const QString kSelectIssuedInMonth =
    QStringLiteral("Select * From qs_Application Where CK is not null And Year(rqck)=%1 and "
                   "Month(rqck)=%2 Order By rqck");
const QString kSelectAwaitingApproval = QStringLiteral(
    "Select * From qs_Application Where SQ is not null And SH is null Order By RQSQ");
const QString kSelectAwaitingIssue = QStringLiteral(
    "Select * From qs_Application Where SH is not null And CK is null Order By RQSH");

void libraryFormats(RecordView& v) {
    addFormats(v, {"JG", "YF", "ZJ"}, QStringLiteral("0.00"));
    addFormats(v, {"RQCG", "RQRK"}, QStringLiteral("yyyy-mm-dd"));
}

// The three request lists share this builder. The issued flag only switches the SLSQ column's
// caption and the second field of the SY column; the number and date formats are the same for all
// three.
RecordView requestView(const QString& sql, bool issued) {
    RecordView v = gridView(sql, RecordGrid::Application);
    v.columns.append({QStringLiteral("SLSQ"), -1,
                      issued ? QStringLiteral("出库数量") : QStringLiteral("申领数量")});
    v.columns.append({QStringLiteral("SY"), issued ? 0 : 1, {}});
    addFormats(v, {"SY"}, QStringLiteral("0"));
    addFormats(v, {"RQSQ", "RQSH", "RQCK"}, QStringLiteral("yyyy-mm-dd"));
    return v;
}

// The category nodes: only their keepers may rename and multi-select them.
RecordView categoryView(const ViewContext& c) {
    // The node's level sets how many ancestors bound the filter. A level-one node matches C1
    // alone, and a level-two node matches its parent's text as C1 and its own as C2. Any other
    // kind matches all three levels, with C1 taken from the grandparent's text. Each text passes
    // through sqlText before it enters the SQL.
    QString where;
    if (c.kind == nkCategory1)
        where = QStringLiteral("C1=") + sqlText(c.text);
    else if (c.kind == nkCategory2)
        where = QStringLiteral("C1=") + sqlText(c.parentText) + QStringLiteral(" And C2=") +
                sqlText(c.text);
    else
        where = QStringLiteral("C1=") + sqlText(c.grandText) + QStringLiteral(" And C2=") +
                sqlText(c.parentText) + QStringLiteral(" And C3=") + sqlText(c.text);
    RecordView v = gridView(kSelectCategoryStock.arg(where), RecordGrid::Library);
    libraryFormats(v);
    // Both flags rest on the same adminOr test, so a category grid is editable exactly when it
    // also allows selecting several rows.
    v.readOnly = !adminOr(c, "D");
    v.multiSelect = adminOr(c, "D");
    return v;
}

} // namespace

RecordView materialView(const ViewContext& c) {
    switch (c.kind) {
    case nkPurchaseCalendar:
        return calendarView(kSelectPurchases.arg(sqlDate(c.lastCell), sqlDate(c.firstCell)),
                            kPurchaseCalendarColour);
    case nkStock: {
        RecordView v = gridView(kSelectStock, RecordGrid::Library);
        libraryFormats(v);
        return v;
    }
    case nkIssuedThisMonth:
        return requestView(kSelectIssuedInMonth.arg(yearOf(c.date), monthOf(c.date)), true);
    case nkIssueApproval:
        return requestView(kSelectAwaitingApproval, false);
    case nkIssueDelivery:
        return requestView(kSelectAwaitingIssue, false);
    // Any kind not listed above lands here and is filtered as a category node, a kind added later
    // included.
    default:
        return categoryView(c);
    }
}

} // namespace core::record_views

/*
 * Chooses the record view for each node kind that lists stored files: the upload calendar, folder
 * grids, one file, and uploads by day, week, month or year. Most queries join qs_docxscore with
 * the login user's own review in my_reader. On a file node, its uploader, its parent folder's
 * keeper and managers get one row per review instead. The ViewContext decides which columns total,
 * which grids are read-only and which allow selecting several rows.
 */
#include "core/account_name.h"
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "core/user_role.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

const QColor kUploadCalendarColour(255, 255, 230);

// Every stored file with the user's own review beside it, or empty review
// columns. The review columns are named: the engine would otherwise keep
// their qualifier ("b.reader").
const QString kSelectFilesWithOwnReview = QStringLiteral(
    "Select a.*,b.reader As reader,b.score As score,b.remark As remark,b.atdate As atdate From "
    "qs_docxscore As a Left Join (Select "
    "id,bb,reader,score,remark,atdate From my_reader Where reader%1) As b On a.id=b.bb Where ");
// One row per review of a file.
const QString kSelectFileWithAllReviews = QStringLiteral(
    "Select a.*,b.reader As reader,b.score As score,b.remark As remark,b.atdate As atdate From "
    "qs_docxscore As a Left Join (Select "
    "id,bb,reader,score,remark,atdate From my_reader) As b On a.id=b.bb Where a.id=%1 Order By "
    "b.reader");
// The upload-date views list only files uploaded in the TreeCorvel tree.
const QString kUploadedInTree = QStringLiteral(" And a.filet='TreeCorvel'");
const QString kByName = QStringLiteral(" Order By a.filen");

QString filesWithOwnReview(const ViewContext& c) {
    return storedFilesWithOwnReview(c.user);
}

// Week bounds come from weekFirst and weekLast of the context date. The default case matches the
// upload year alone.
QString uploadDates(const ViewContext& c) {
    const QDate& D = c.date;
    switch (c.kind) {
    case nkUploadToday:
        return QStringLiteral("a.sdate=") + sqlDate(D) + kUploadedInTree;
    case nkUploadWeek:
        return QStringLiteral("a.sdate>=") + sqlDate(weekFirst(D)) +
               QStringLiteral(" and a.sdate<=") + sqlDate(weekLast(D)) + kUploadedInTree;
    case nkUploadMonth:
        return QStringLiteral("Year(a.sdate)=") + yearOf(D) +
               QStringLiteral(" and Month(a.sdate)=") + monthOf(D) + kUploadedInTree;
    default:
        return QStringLiteral("Year(a.sdate)=") + yearOf(D) +
               QStringLiteral(" and a.filet='TreeCorvel'");
    }
}

void reviewColumns(RecordView& v, bool showTotals, const QString& scoreCaption,
                   const QString& remarkCaption) {
    v.columns.append({QStringLiteral("sumreader"), showTotals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("sumscore"), showTotals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("reader"), 0, {}});
    v.columns.append({QStringLiteral("score"), 1, scoreCaption});
    v.columns.append({QStringLiteral("remark"), -1, remarkCaption});
}

// The user's own review beside each file.
void ownReviewColumns(RecordView& v, bool showTotals) {
    reviewColumns(v, showTotals, QStringLiteral("我的评分"), QStringLiteral("我的评语"));
}

// A file node: the uploader, the keeper of its folder and managers see every
// review of it, the others their own.
RecordView storedFileView(const ViewContext& c) {
    // Totals show only when the file sits in an ordinary folder, not the root, and the viewer sees
    // every review.
    const bool seesAll = hasManagerRole(c) || c.isUploader || c.ownsParentFolder;
    RecordView v =
        gridView(seesAll ? kSelectFileWithAllReviews.arg(sqlText(c.key))
                         : filesWithOwnReview(c) + QStringLiteral("a.id=") + sqlText(c.key),
                 RecordGrid::File);
    const bool totals = c.parentKind == nkFolder && seesAll;
    if (seesAll)
        reviewColumns(v, totals, QStringLiteral("评分"), QStringLiteral("评语"));
    else
        ownReviewColumns(v, totals);
    addFormats(v, {"sdate"}, QStringLiteral("yyyy-mm-dd"));
    // Editing is open to administrators, not every manager role, and otherwise only to the
    // uploader or the parent folder's owner.
    v.readOnly = !(isAdministrator(c.user) || c.isUploader || c.ownsParentFolder);
    v.multiSelect = true;
    return v;
}

} // namespace

RecordView fileView(const ViewContext& c) {
    switch (c.kind) {
    case nkUploadCalendar:
        // Lists files uploaded between the calendar's first and last cell dates, in upload order.
        return calendarView(filesWithOwnReview(c) + QStringLiteral("a.sdate<=") +
                                sqlDate(c.lastCell) + QStringLiteral(" And a.sdate>=") +
                                sqlDate(c.firstCell) + kUploadedInTree +
                                QStringLiteral(" Order By a.sdate"),
                            kUploadCalendarColour);
    case nkFolderRoot:
    case nkFolder: {
        RecordView v =
            gridView(filesWithOwnReview(c) + QStringLiteral("a.bb=") + sqlText(c.key) + kByName,
                     RecordGrid::File);
        ownReviewColumns(v, hasManagerRole(c) || c.ownsFolder);
        // The folder root grid is always read-only, an ordinary folder is editable only by its
        // owner, and only ordinary folders allow selecting several files.
        v.readOnly = c.kind == nkFolderRoot || !c.ownsFolder;
        v.multiSelect = c.kind == nkFolder;
        return v;
    }
    case nkFile:
        return storedFileView(c);
    default: // uploads of a day, week, month or year
    {
        RecordView v = gridView(filesWithOwnReview(c) + uploadDates(c) + kByName, RecordGrid::File);
        ownReviewColumns(v, hasManagerRole(c));
        return v;
    }
    }
}

} // namespace core::record_views

namespace core {

// Fills the join's reader condition through sqlIsAccount, so each file row carries only this
// user's review, or empty review columns.
QString storedFilesWithOwnReview(const QString& user) {
    return record_views::kSelectFilesWithOwnReview.arg(sqlIsAccount(user));
}

} // namespace core

/*
 * Builds the statement that searches one node kind's records for the user's conditions. The
 * conditions are wrapped in parentheses and appended after a fixed select and, for plan, work and
 * project kinds, after the limits put on roles other than manager. Some kinds also get pairs of
 * field and display format, which the caller applies once the query is open. A kind that matches
 * no branch gets an empty statement and no formats.
 */
#include "records/filter_search.h"

#include "core/account_name.h"
#include "core/node_kind.h"
#include "core/record_view.h"
#include "platform/db/sql_text.h"

#include <initializer_list>

namespace records {

using namespace core;
using platform::db::sqlText;

namespace {

// Each select ends in "Where " or " and " so the conditions can follow it directly.
const QString kSelectPlans = QStringLiteral("Select * From qs_Plan Where ");
const QString kSelectWorkWithProject = QStringLiteral(
    "Select a.*,b.project From my_work As a Left Join my_plan As b On a.projectid=b.id Where ");
const QString kSelectWork = QStringLiteral("Select * From my_work Where ");
// The built-in administrator is never listed among the contacts.
const QString kSelectContacts =
    QStringLiteral("Select * From my_Friend Where Name<>'tesmora' and ");
const QString kSelectMoney = QStringLiteral("Select * From my_Money Where ");
const QString kSelectBanks = QStringLiteral("Select * From qs_Bank Where ");
const QString kSelectStock = QStringLiteral("Select * From qs_Library Where ");
const QString kSelectRequests = QStringLiteral("Select * From qs_Application Where ");
const QString kSelectSupport = QStringLiteral("Select * From my_support Where ");
// Order clauses go after the conditions, at the very end of the statement.
const QString kBySupportNumber = QStringLiteral(" Order By bh");
const QString kByFileName = QStringLiteral(" Order By a.filen");

// Two decimals for the money fields listed per kind below.
const QString kMoneyFormat = QStringLiteral("0.00");
// The format given to the date fields of stock and requests.
const QString kDateFormat = QStringLiteral("yyyy-mm-dd");

// Adds one pair per field, all with the same format, in the order given.
void addFormats(FilterSearch& s, std::initializer_list<const char*> fields, const QString& format) {
    for (const char* field : fields)
        s.formats.append({QString::fromLatin1(field), format});
}

} // namespace

FilterSearch filterSearch(const SearchScope& scope, const QString& conditions) {
    // The parentheses keep an "or" in the user's conditions inside them: "x or y" becomes "Id in
    // ... and (x or y)" rather than escaping the role's limit.
    const QString own = QLatin1Char('(') + conditions + QLatin1Char(')');
    // Only a role of exactly "A" counts as manager; any other role, empty included, gets the
    // limits.
    const bool manager = scope.role == QLatin1String("A");
    // The result is appended straight after a column name, as in "a.person" + isUser, so it
    // carries its own comparison.
    const QString isUser = sqlIsAccount(scope.user);
    // Users other than managers see the plans they take part in.
    const QString theirPlans = plansWithParticipant(isUser);
    FilterSearch s;
    const int kind = scope.kind;
    // Plans: managers see every plan that matches; others only those of theirPlans.
    if (isKindOf(kind, {nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
                        nkProjectRoot, nkPlan})) {
        s.sql =
            kSelectPlans +
            (manager ? own : QStringLiteral("Id in ") + theirPlans + QStringLiteral(" and ") + own);
    } else if (isKindOf(kind, {nkWorkToday, nkWorkWeek, nkWorkMonth, nkWorkYear})) {
        // Work rows carry the project name from the joined plan; non-managers see only rows whose
        // person is the user.
        s.sql =
            kSelectWorkWithProject +
            (manager ? own : QStringLiteral("a.person") + isUser + QStringLiteral(" and ") + own);
    } else if (kind == nkMyProject) {
        // Everyone's rows of the projects the user takes part in, and the
        // user's own rows.
        s.sql = kSelectWork + (manager ? own
                                       : QStringLiteral("(projectid in ") + theirPlans +
                                             QStringLiteral(" or person") + isUser +
                                             QStringLiteral(") and ") + own);
    } else if (kind == nkDepartment) {
        // Contacts and the money, bank, stock and request kinds below get no role limit.
        s.sql = kSelectContacts + own;
    } else if (isKindOf(kind, {nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject,
                               nkBankAccount})) {
        s.sql = kSelectMoney + own;
        addFormats(s, {"Amount"}, kMoneyFormat);
    } else if (kind == nkBankRoot) {
        s.sql = kSelectBanks + own;
        addFormats(s, {"Amount", "InterestRate", "InterestTaxRate", "TotalRate"}, kMoneyFormat);
    } else if (isKindOf(kind, {nkStock, nkCategory1, nkCategory2, nkCategory3})) {
        s.sql = kSelectStock + own;
        addFormats(s, {"JG", "YF", "ZJ"}, kMoneyFormat);
        addFormats(s, {"RQCG", "RQRK"}, kDateFormat);
    } else if (isKindOf(kind, {nkIssuedThisMonth, nkIssueApproval, nkIssueDelivery})) {
        s.sql = kSelectRequests + own;
        addFormats(s, {"SY"}, QStringLiteral("0"));
        addFormats(s, {"RQSQ"}, kDateFormat);
    } else if (isKindOf(kind, {nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear,
                               nkFolderRoot, nkFolder, nkFile})) {
        // A file of the document tree is searched among the user's own documents' files.
        s.sql = storedFilesWithOwnReview(scope.user) +
                (scope.documents ? QStringLiteral("a.filet='TreeArticle' And ") + own +
                                       QStringLiteral(" And a.fileu") + isUser
                                 : QStringLiteral("a.filet='TreeCorvel' And ") + own) +
                kByFileName;
        // The score column is shown with two decimals.
        addFormats(s, {"sumscore"}, kMoneyFormat);
    } else if (isKindOf(kind, {nkSupportRoot, nkSupportItem})) {
        // Support rows are ordered by their number column.
        s.sql = kSelectSupport + own + kBySupportNumber;
    }
    // For an unmatched kind the default FilterSearch comes back with empty sql and no formats.
    return s;
}

} // namespace records

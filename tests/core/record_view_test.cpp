/*
 * Opens the view that each node kind produces against one shared sample data file, and compares
 * the first column of the rows returned with an expected list. Every case fixes the selected date,
 * today and the calendar grid's first and last cells to the same values, so views bound to dates
 * pick the same rows on each run. A separate test checks the Sunday-to-Saturday week bounds and
 * how readOnly, multiSelect and column visibility follow the user, the role and folder ownership.
 */
#include "core/node_kind.h"
#include "core/record_view.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/sample_data.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// One case: the node kind, the user and role viewing it, the node's key, and the texts of the
// node, its parent and its grandparent.
struct ViewCase {
    const char* name;
    int kind;
    const char* user;
    const char* role;
    const char* key;
    const char* text;
    const char* parentText;
    const char* grandText;
    const char* ids; // expected row ids in order, comma separated; for calendar
                     // and grouped views the first column
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordViews : public ::testing::TestWithParam<ViewCase> {
protected:
    // The sample file is built once for the whole suite and shared by every case, so no case may
    // write to it. It is deleted after the last case.
    static void SetUpTestSuite() {
        sample = new SampleDataFile;
        c = &sample->connection;
    }
    static void TearDownTestSuite() { delete sample; }
    static SampleDataFile* sample;
    static platform::db::Connection* c;
};

SampleDataFile* RecordViews::sample = nullptr;
platform::db::Connection* RecordViews::c = nullptr;

} // namespace

TEST_P(RecordViews, ShowTheRowsOfTheKindForTheDateAndRole) {
    const ViewCase& k = GetParam();
    ViewContext context;
    context.kind = k.kind;
    context.user = QString::fromUtf8(k.user);
    context.role = QString::fromUtf8(k.role);
    context.key = QString::fromUtf8(k.key);
    context.text = QString::fromUtf8(k.text);
    context.parentText = QString::fromUtf8(k.parentText);
    context.grandText = QString::fromUtf8(k.grandText);
    context.date = QDate(2024, 5, 15);
    context.today = QDate(2024, 5, 20);
    context.firstCell = QDate(2024, 4, 28);
    context.lastCell = QDate(2024, 6, 8);
    // recordView only builds the SQL; the query is opened here. When the view asks for a date
    // parameter, it is bound to the selected date at midnight.
    const RecordView view = recordView(context);
    ASSERT_FALSE(view.sql.isEmpty());
    platform::db::Query q(*c);
    q.setSql(view.sql);
    if (view.dateParameter)
        q.setDateParameter(QDateTime(context.date, QTime(0, 0)));
    q.open();
    QStringList ids;
    // Field 0 of each row is collected in the order the SQL returns rows, so the expected list
    // checks the ordering too.
    for (q.first(); !q.eof(); q.next())
        ids << q.field(0).asString();
    EXPECT_EQ(ids.join(','), QString::fromUtf8(k.ids)) << view.sql.toStdString();
}

// The week view lists two plans to both the manager and a participant, but none to a role C user.
// The project root shows three plans to the manager and one to a participant. nkFile gives one row
// per review, so the owner sees X1 twice. Quoted names match as plain values, and the category
// text with SQL in it matches no rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordViews,
    ::testing::Values(
        ViewCase{"PlanCalendarManager", nkPlanCalendar, "张三", "A", "01", "", "", "", "P3,P1"},
        ViewCase{"PlanCalendarParticipant", nkPlanCalendar, "李四", "B", "01", "", "", "", "P3,P1"},
        ViewCase{"OverdueUsesToday", nkPlanOverdue, "张三", "A", "01", "", "", "", "P2"},
        ViewCase{"OverdueParticipantWithQuote", nkPlanOverdue, "O'Neil 赵", "F", "01", "", "", "",
                 "P2"},
        ViewCase{"PlanToday", nkPlanToday, "张三", "A", "01", "", "", "", "P1"},
        ViewCase{"PlanWeekManager", nkPlanWeek, "张三", "A", "01", "", "", "", "P3,P1"},
        ViewCase{"PlanWeekParticipantSeesFinished", nkPlanWeek, "李四", "B", "01", "", "", "",
                 "P3,P1"},
        ViewCase{"PlanWeekOutsider", nkPlanWeek, "王五", "C", "01", "", "", "", ""},
        ViewCase{"PlanYear", nkPlanYear, "张三", "A", "01", "", "", "", "P3,P1,P2"},
        ViewCase{"ProjectRootManager", nkProjectRoot, "张三", "A", "01", "", "", "", "P1,P2,P4"},
        ViewCase{"ProjectRootParticipantOpenOnly", nkProjectRoot, "李四", "B", "01", "", "", "",
                 "P1"},
        ViewCase{"SubPlans", nkPlan, "张三", "A", "P1", "", "", "", "P3"},
        ViewCase{"WorkCalendarOwn", nkWorkCalendar, "李四", "B", "02", "", "", "", "W2"},
        ViewCase{"WorkToday", nkWorkToday, "张三", "A", "02", "", "", "", "W1"},
        ViewCase{"WorkWeek", nkWorkWeek, "张三", "A", "02", "", "", "", "W1,W2"},
        ViewCase{"WorkMonthOwn", nkWorkMonth, "李四", "B", "02", "", "", "", "W2"},
        ViewCase{"WorkYear", nkWorkYear, "张三", "A", "02", "", "", "", "W1,W2,W3"},
        ViewCase{"WorkOfProject", nkMyProject, "李四", "B", "P1", "", "", "", "W1,W2"},
        ViewCase{"BirthdaysOfVisibleMonths", nkBirthdayCalendar, "张三", "A", "03", "", "", "",
                 "F3,F1,F2"},
        ViewCase{"Anniversary", nkAnniversary, "张三", "A", "03", "", "", "", "F1"},
        ViewCase{"Department", nkDepartment, "张三", "A", "D1", "", "", "", "F1,F2"},
        ViewCase{"FinanceCalendar", nkFinanceCalendar, "王五", "C", "04", "", "", "",
                 "2024-05-15,2024-05-18"},
        ViewCase{"MoneyToday", nkMoneyToday, "王五", "C", "04", "", "", "", "M1"},
        ViewCase{"MoneyWeek", nkMoneyWeek, "王五", "C", "04", "", "", "", "M2,M1"},
        ViewCase{"MoneyMonth", nkMoneyMonth, "王五", "C", "04", "", "", "", "M2,M1"},
        ViewCase{"MoneyYear", nkMoneyYear, "王五", "C", "04", "", "", "", "M2,M1,M3"},
        ViewCase{"MoneySubjectWithQuote", nkMoneySubject, "王五", "C", "O'Neil's 书", "O'Neil's 书",
                 "", "", "M4"},
        ViewCase{"MoneySubjectUpToDate", nkMoneySubject, "王五", "C", "房租", "房租", "", "", "M3"},
        ViewCase{"BankRoot", nkBankRoot, "王五", "C", "04", "", "", "", "B1"},
        ViewCase{"BankAccount", nkBankAccount, "王五", "C", "B1", "", "", "", "M1"},
        ViewCase{"PurchaseCalendar", nkPurchaseCalendar, "孙七", "D", "05", "", "", "", "L1"},
        ViewCase{"Stock", nkStock, "孙七", "D", "05", "", "", "", "L1"},
        ViewCase{"IssuedThisMonth", nkIssuedThisMonth, "孙七", "D", "05", "", "", "", "L2"},
        ViewCase{"IssueApproval", nkIssueApproval, "张三", "A", "05", "", "", "", "L1"},
        ViewCase{"IssueDelivery", nkIssueDelivery, "孙七", "D", "05", "", "", "", "L1"},
        ViewCase{"Category1", nkCategory1, "孙七", "D", "机械", "机械", "", "", "L1"},
        ViewCase{"Category2", nkCategory2, "孙七", "D", "紧固件", "紧固件", "机械", "", "L1"},
        ViewCase{"Category3Hostile", nkCategory3, "孙七", "D", "x", "' or '1'='1", "紧固件", "机械",
                 ""},
        ViewCase{"UploadCalendar", nkUploadCalendar, "张三", "A", "06", "", "", "", "X2,X1"},
        ViewCase{"UploadToday", nkUploadToday, "张三", "A", "06", "", "", "", "X1"},
        ViewCase{"UploadMonth", nkUploadMonth, "张三", "A", "06", "", "", "", "X2,X1"},
        ViewCase{"Folder", nkFolder, "张三", "A", "FD1", "", "", "", "X1"},
        ViewCase{"FileAllReviews", nkFile, "张三", "A", "X1", "", "", "", "X1,X1"},
        ViewCase{"FileOwnReview", nkFile, "王五", "C", "X1", "", "", "", "X1"},
        ViewCase{"SupportRoot", nkSupportRoot, "钱六", "E", "07", "", "", "", "S1"},
        ViewCase{"SupportItem", nkSupportItem, "钱六", "E", "S1", "", "", "", "S2"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(RecordView, WeekRunsSundayToSaturdayAndFlagsFollowTheRole) {
    // The week runs Sunday to Saturday around a date, and a Sunday is its own week start.
    EXPECT_EQ(weekFirst(QDate(2024, 5, 15)), QDate(2024, 5, 12));
    EXPECT_EQ(weekLast(QDate(2024, 5, 15)), QDate(2024, 5, 18));
    EXPECT_EQ(weekFirst(QDate(2024, 5, 12)), QDate(2024, 5, 12));

    ViewContext c;
    c.kind = nkCategory1;
    c.user = "孙七";
    c.role = "D";
    // Role D may edit category items and select many rows. Role F is read-only, but user tesmora
    // gets write access even with role F.
    EXPECT_FALSE(recordView(c).readOnly);
    EXPECT_TRUE(recordView(c).multiSelect);
    c.role = "F";
    EXPECT_TRUE(recordView(c).readOnly);
    c.user = "tesmora";
    EXPECT_FALSE(recordView(c).readOnly);

    // Resetting the context clears every field, so flags from the earlier case do not leak into
    // the next one.
    c = {};
    c.kind = nkFolder;
    c.user = "李四";
    c.role = "B";
    // A folder view is read-only unless ownsFolder is set. Once it is set, the first column has
    // visible equal to 1.
    EXPECT_TRUE(recordView(c).readOnly) << "another user's folder";
    c.ownsFolder = true;
    EXPECT_FALSE(recordView(c).readOnly);
    EXPECT_EQ(recordView(c).columns.first().visible, 1);

    c = {};
    c.kind = nkMoneyRoot;
    // The money root has no view of its own, so recordView returns an empty SQL for it.
    EXPECT_TRUE(recordView(c).sql.isEmpty());
}

/*
 * Builds the record view of each money node: the finance calendar, the bank list or a list of
 * money rows. For a list, moneyRowsOf supplies the SQL condition that picks the node's rows, and
 * moneyView places it between a fixed select and a newest-first order.
 */
#include "core/money_sides.h"
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

using platform::db::sqlDate;
using platform::db::sqlText;

namespace core::record_views {

namespace {

const QColor kFinanceCalendarColour(224, 230, 222);
const QString kMoneyFormat = QStringLiteral("0.00");

// Each day's balance of its incomes and expenses, which is the sum of their
// amounts; the transfers between cash and bank are neither.
const QString kSelectDailySums =
    QStringLiteral("Select AtDate,Sum(Amount) As Amount From my_Money Where AtDate>=%1 and "
                   "AtDate<=%2 And ((%3) Or (%4)) Group By AtDate Order By AtDate");
const QString kSelectMoney = QStringLiteral("Select * From my_Money Where ");
const QString kNewestFirst = QStringLiteral(" Order By AtDate DESC");
const QString kSelectBanks = QStringLiteral("Select * From qs_bank");

} // namespace

RecordView moneyView(const ViewContext& c) {
    if (c.kind == nkFinanceCalendar) {
        // %3 and %4 take the side conditions without transfers. Since amounts are signed, a day
        // with an income of 100 and an expense stored as -30 sums to 70.
        RecordView v = calendarView(kSelectDailySums.arg(sqlDate(c.firstCell), sqlDate(c.lastCell),
                                                         expenseRows(), incomeRows()),
                                    kFinanceCalendarColour);
        addFormats(v, {"Amount"}, kMoneyFormat);
        return v;
    }
    if (c.kind == nkBankRoot) {
        RecordView v = gridView(kSelectBanks, RecordGrid::Bank);
        v.dateParameter = true;
        addFormats(v, {"Amount", "InterestRate", "InterestTaxRate", "TotalRate"}, kMoneyFormat);
        return v;
    }
    RecordView v = gridView(kSelectMoney + moneyRowsOf(c) + kNewestFirst, RecordGrid::Money);
    addFormats(v, {"Amount"}, kMoneyFormat);
    // Only subject and account nodes may be edited; the today, week, month and year lists stay
    // read-only.
    v.readOnly = c.kind != nkMoneySubject && c.kind != nkBankAccount;
    return v;
}

} // namespace core::record_views

namespace core {

QString moneyRowsOf(const ViewContext& c) {
    const QDate& D = c.date;
    switch (c.kind) {
    case nkMoneyToday:
        return QStringLiteral("AtDate=") + sqlDate(D);
    case nkMoneyWeek:
        // The week's bounds come from weekFirst and weekLast on the node's date, with both ends
        // included.
        return QStringLiteral("AtDate>=") + sqlDate(weekFirst(D)) +
               QStringLiteral(" and AtDate <=") + sqlDate(weekLast(D));
    case nkMoneyMonth:
        return QStringLiteral("Year(AtDate)=") + record_views::yearOf(D) +
               QStringLiteral(" and Month(AtDate)=") + record_views::monthOf(D);
    case nkMoneyYear:
        return QStringLiteral("Year(AtDate)=") + record_views::yearOf(D);
    // Subject and account rows run up to and including the node's date, not only within one
    // period. The subject is matched by the node's text, while an account is matched by its key.
    case nkMoneySubject: // the node's text is the subject
        return QStringLiteral("ProjectId=") + sqlText(c.text) + QStringLiteral(" And AtDate<=") +
               sqlDate(D);
    // Any kind not named above is taken as a bank account.
    default: // a bank account
        return QStringLiteral("AccountId=") + sqlText(c.key) + QStringLiteral(" And AtDate<=") +
               sqlDate(D);
    }
}

} // namespace core

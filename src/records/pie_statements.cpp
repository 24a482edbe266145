/*
 * Builds the SQL statements and titles for the pie charts. Money pies sum each entry's side value
 * by subject, category or month. Person pies count a department's finished plans, or prorate their
 * person-days, over a month or a year. Both builders only compose text, and the caller runs the
 * statement.
 */
#include "records/pie_statements.h"

#include "core/money_sides.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"

namespace records {

using core::expenseRows;
using core::incomeRows;
using core::kExpenseValue;
using core::kIncomeValue;
using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

// Each row adds its value on its side (core/money_sides.h), summed
// exactly in ten-thousandths.
const QString kMoneyPie = QStringLiteral(
    "Select %1 As myLabel, exact_sum(%5,4) As Amount From my_Money Where Year(AtDate)=%2%3 And "
    "%4%6 Group By %1%7");
// Sorts slices by the same sum, largest first; per-month pies leave this clause off.
const QString kByAmount = QStringLiteral(" Order By exact_sum(%1,4) Desc");

// A plan counts when it has status 'F', belongs to a person in department %2, and overlaps the
// period: it ends on or after the first day and begins on or before the last.
const QString kPersonPie = QStringLiteral(
    "Select person As mylabel,%1 As amount From qs_project Where person in (Select a.name From "
    "my_friend as a left join my_department_menber as b on a.id=b.friendid Where "
    "b.departmentid=%2) And status='F' And DateEnd>=%3 and DateBegin<=%4 Group By person");

// The days from `first` to `last`, both counted. Dates are stored as text,
// which subtracts to no day count: they are taken as days.
QString dayCount(const QString& first, const QString& last) {
    // The +1 counts both ends: 2024-03-01 to 2024-03-31 gives 30 + 1 = 31 days.
    return QStringLiteral("(julianday(%2)-julianday(%1)+1)").arg(first, last);
}

} // namespace

PieQuery moneyPieQuery(MoneyPie pie, const std::optional<QString>& subject, const QDate& calendar,
                       const QDate& today) {
    const bool expenses =
        pie == MoneyPie::OutMonth || pie == MoneyPie::OutYear || pie == MoneyPie::OutPerMonth;
    const bool perMonth = pie == MoneyPie::OutPerMonth || pie == MoneyPie::InPerMonth;
    const bool ofMonth = pie == MoneyPie::OutMonth || pie == MoneyPie::InMonth;
    const QString category =
        expenses ? QStringLiteral("CategoryOut") : QStringLiteral("CategoryIn");
    // Per-month pies group by month; a chosen subject groups by its categories; otherwise slices
    // are subjects.
    const QString label = perMonth  ? QStringLiteral("Month(AtDate)")
                          : subject ? category
                                    : QStringLiteral("projectid");
    PieQuery q;
    q.monthLabels = perMonth;
    q.moneyUnits = true;
    const QString value = expenses ? kExpenseValue : kIncomeValue;
    // The multi-argument arg fills %1 to %7 in one pass, so a % inside the subject text is not
    // taken as a placeholder. For OutMonth in March 2024 without a subject, this reads
    // Year(AtDate)=2024 And Month(AtDate)=3 And the expense rows' filter, grouped by projectid and
    // ordered by the sum.
    q.sql = kMoneyPie.arg(
        label, QString::number(calendar.year()),
        ofMonth ? QStringLiteral(" And Month(AtDate)=") + QString::number(calendar.month())
                : QString(),
        expenses ? expenseRows() : incomeRows(), value,
        subject ? QStringLiteral(" And Projectid=") + sqlText(*subject) : QString(),
        perMonth ? QString() : kByAmount.arg(value));
    // The year is padded to four digits and the month to two, as in "2024年03月".
    q.title = QStringLiteral("%1年").arg(calendar.year(), 4, 10, QLatin1Char('0'));
    if (ofMonth)
        q.title += QStringLiteral("%1月").arg(calendar.month(), 2, 10, QLatin1Char('0'));
    if (subject)
        q.title += QLatin1Char('"') + *subject + QLatin1Char('"');
    q.title += (perMonth ? QStringLiteral("每月") : QStringLiteral("各类")) +
               (expenses ? QStringLiteral("支出") : QStringLiteral("收入")) +
               QStringLiteral("统计(报表日期：") + platform::shortDate(today) + QLatin1Char(')');
    return q;
}

PieQuery personPieQuery(PersonPie pie, const QString& departmentId, const QString& departmentName,
                        const QDate& calendar) {
    const bool ofMonth = pie == PersonPie::PlanMonth || pie == PersonPie::DaysMonth;
    const bool days = pie == PersonPie::DaysMonth || pie == PersonPie::DaysYear;
    const QDate first =
        ofMonth ? QDate(calendar.year(), calendar.month(), 1) : QDate(calendar.year(), 1, 1);
    const QDate last = ofMonth ? QDate(calendar.year(), calendar.month(), calendar.daysInMonth())
                               : QDate(calendar.year(), 12, 31);
    // For person-days, each plan adds AverDays times its share of days inside the period. A plan
    // from Mar 20 to Apr 10 spans 22 days; in March it overlaps 12 of them, so AverDays 11 adds 11
    // × 12 / 22 = 6.
    const QString amount =
        days
            ? QStringLiteral("Sum(%1*AverDays/%2)")
                  .arg(dayCount(QStringLiteral("max(date(DateBegin),%1)").arg(sqlDate(first)),
                                QStringLiteral("min(date(DateEnd),%1)").arg(sqlDate(last))),
                       dayCount(QStringLiteral("date(DateBegin)"), QStringLiteral("date(DateEnd)")))
            : QStringLiteral("Count(id)");
    PieQuery q;
    q.sql = kPersonPie.arg(amount, sqlText(departmentId), sqlDate(first), sqlDate(last));
    // A month pie's title carries the month number, and a year pie's title carries the year.
    q.title =
        QStringLiteral("“") + departmentName + QStringLiteral("”") +
        QString::number(ofMonth ? calendar.month() : calendar.year()) +
        (ofMonth ? days ? QStringLiteral("月份工作量统计") : QStringLiteral("月份工作项目数量统计")
         : days ? QStringLiteral("年度工作量统计")
                : QStringLiteral("年度工作项目数量统计")) +
        QLatin1Char('(') + platform::shortDate(calendar) + QLatin1Char(')');
    return q;
}

} // namespace records

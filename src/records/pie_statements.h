#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace records {

// The money statistics, one per money choice of the pie bar.
enum class MoneyPie { OutMonth, OutYear, OutPerMonth, InMonth, InYear, InPerMonth };
// The person statistics, one per person choice.
enum class PersonPie { PlanMonth, PlanYear, DaysMonth, DaysYear };

// A statistic: its grouped statement, whose rows hold a slice's label
// `mylabel` and value `amount`, and the chart's title.
struct PieQuery {
    QString sql;
    QString title;
    // The labels are month numbers, shown as "03月".
    bool monthLabels = false;
    // The amounts are money in ten-thousandths.
    bool moneyUnits = false;
};

// The expenses or incomes of the calendar's month or year: by subject, or
// with `subject` by that subject's categories; or by month. Each row counts
// on its category's side as the status line counts it; withdrawals,
// deposits and rows without a category are left out. The sums `amount` are
// exact_sum's ten-thousandths.
PieQuery moneyPieQuery(MoneyPie pie, const std::optional<QString>& subject, const QDate& calendar,
                       const QDate& today);

// How the members of a department share the open plans overlapping the
// calendar's month or year: by number of plans, or by person-days prorated
// to the days of each plan inside the period.
PieQuery personPieQuery(PersonPie pie, const QString& departmentId, const QString& departmentName,
                        const QDate& calendar);

} // namespace records

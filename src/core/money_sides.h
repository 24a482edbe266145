#pragma once

#include <QString>

namespace core {

// The one rule of a money row's sign, which the money editor, the status
// line's sums, the money pies and the finance calendar share (a workbook
// import keeps the sheet's signs, which it reads the same way). The
// category says on which side a row counts: an expense category makes it an
// expense (also beside an income category), else an income category an
// income; a row naming neither is neither. The amount is signed, income
// positive and expense negative, and counts on its side as so read: an
// expense adds the amount negated, an income the amount. A refund entered
// as an expense of -5 is stored +5 and lowers the expenses by 5 in every
// figure; the balance of all figures is the sum of the amounts, as the
// accounts add them.
enum class MoneySide { Neither, Expense, Income };

MoneySide moneySide(const QString& categoryOut, const QString& categoryIn);

// The amount as its side counts it and the editor shows it; a row of
// neither side shows its size.
double sideValue(double amount, MoneySide side);
// The amount stored for `value` counted on `side`.
double sideAmount(double value, MoneySide side);

// SQL conditions selecting the rows of one side, with or without the
// transfers between cash and the bank (withdrawals "取款" are expenses,
// deposits "存款" incomes, of an account alone), and the value each row
// adds there.
QString expenseRows(bool withTransfers = false);
QString incomeRows(bool withTransfers = false);
inline const QString kExpenseValue = QStringLiteral("-Amount");
inline const QString kIncomeValue = QStringLiteral("Amount");

} // namespace core

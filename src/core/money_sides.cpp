/*
 * Implements the money sign rule: the side follows which category is filled, and the two
 * conversions move an amount between its stored sign and the way its side counts it.
 */
#include "core/money_sides.h"

#include <cmath>

namespace core {

MoneySide moneySide(const QString& categoryOut, const QString& categoryIn) {
    // An expense category decides the side even when an income category is also set.
    if (!categoryOut.isEmpty())
        return MoneySide::Expense;
    return categoryIn.isEmpty() ? MoneySide::Neither : MoneySide::Income;
}

double sideValue(double amount, MoneySide side) {
    switch (side) {
    case MoneySide::Expense:
        return -amount;
    case MoneySide::Income:
        return amount;
    case MoneySide::Neither:
        break;
    }
    // A row of neither side loses its sign: an amount of -5 or 5 both give 5.
    return std::abs(amount);
}

double sideAmount(double value, MoneySide side) {
    // For the two sides this undoes sideValue: an expense shown as 12 is stored as -12. A row of
    // neither side keeps the value as given.
    return side == MoneySide::Expense ? -value : value;
}

QString expenseRows(bool withTransfers) {
    // In SQL a null CategoryOut compared with '' is unknown, so null rows never count as expenses.
    // This matches moneySide, which treats an empty category as none.
    return withTransfers ? QStringLiteral("CategoryOut<>''")
                         : QStringLiteral("CategoryOut<>'' And CategoryOut<>'取款'");
}

QString incomeRows(bool withTransfers) {
    // A null category is none, as an empty one.
    const QString income = QStringLiteral("ifnull(CategoryOut,'')='' And CategoryIn<>''");
    return withTransfers ? income : income + QStringLiteral(" And CategoryIn<>'存款'");
}

} // namespace core

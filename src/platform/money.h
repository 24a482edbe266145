#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// Money as every figure holds it: a whole number of ten-thousandths, the
// four decimals of a currency value. 128 bits hold every sum and product
// of the fields' ranges exactly.
using Money = __int128;

inline constexpr int kMoneyDecimals = 4;
inline constexpr Money kMoneyScale = 10000;

// Stands where a figure too large to be held would be.
inline const QString kCannotSum = QStringLiteral("无法合计");

// `value` in units of 10^-decimals: its whole part exactly, its fraction
// rounded half away from zero. None for a number that is not finite or
// whose units 128 bits do not hold.
std::optional<__int128> decimalUnits(double value, int decimals);

// A floating number as the four-decimal money it stands for.
std::optional<Money> moneyOf(double value);
// A whole number as money.
Money moneyOf(qint64 whole);
// A number written in decimals ("-12.345678", "1e+20", as programs write
// numbers), read digit by digit: more than four decimals are rounded half
// away from zero. None for a text that is no such number or too large.
std::optional<Money> moneyOf(QStringView text);

// The one rounding of money on screen and in print: the four-decimal money
// rounded half away from zero to `decimals` places (0 to 4), with a minus
// only where the rounded value is not zero, and the thousands grouped with
// commas on request.
QString moneyText(Money value, int decimals = 2, bool grouping = false);
// The same, or "无法合计" for a figure that could not be held.
QString figureText(const std::optional<Money>& value, int decimals = 2);
// A stored number as money is shown: by `moneyText` where it is money,
// else (more decimals, or too large) plainly to `decimals` places.
QString numberText(double value, int decimals, bool grouping = false);

// 10^exponent, for exponents up to 38.
__int128 powerOfTen(int exponent);
// value ÷ divisor (positive), rounded half away from zero.
__int128 roundedQuotient(__int128 value, __int128 divisor);

// The digits of a 128-bit whole number, with its sign.
QString wholeText(__int128 value);
// A whole number written in digits (with an optional sign) that 128 bits hold.
std::optional<__int128> wholeOf(QStringView digits);

} // namespace platform

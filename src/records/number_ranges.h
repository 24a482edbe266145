#pragma once

#include <QString>

#include <variant>

namespace records {

// The numbers a field takes, the same in its editor and in the workbook
// import: at most `largest` either side of zero, so that the sums the views
// and summaries make of the field over ten million rows still fit what
// holds them (64-bit whole numbers for SQLite's sums, money to four
// decimals in 64 bits for the status line).
struct NumberRange {
    const char* table;
    const char* column;
    const char* caption; // the field's caption in its editor
    bool whole;
    double largest;
};

// Whole numbers: person-days, pieces, quantities. 999,999,999 a row leaves
// the sum of 10 million rows (10^16) far inside 64 bits.
inline constexpr NumberRange kPersonDays{"my_plan", "persondays", "人月神话", true, 999999999};
inline constexpr NumberRange kPieces{"my_library", "js", "单机件数", true, 999999999};
inline constexpr NumberRange kBought{"my_library", "sl", "采购数量", true, 999999999};
// Money: 90,000,000 a row keeps the total of 10 million rows (9 × 10^14)
// inside the 64-bit money of four decimals (at most about 9.22 × 10^14).
inline constexpr NumberRange kAmount{"my_money", "amount", "收支金额", false, 90000000};
inline constexpr NumberRange kUnitPrice{"my_library", "jg", "单件价格", false, 90000000};
inline constexpr NumberRange kFreight{"my_library", "yf", "运输费用", false, 90000000};
// Rates are percent.
inline constexpr NumberRange kInterestRate{"my_bank", "interestrate", "利率", false, 100};
inline constexpr NumberRange kInterestTaxRate{"my_bank", "interesttaxrate", "税率", false, 100};
// A support item's quantity, its rate and its prices (in ten thousands):
// the home price has room for the largest rate times the largest foreign
// price, which it becomes where a rate is given.
inline constexpr NumberRange kSupportQuantity{"my_support", "quantity", "数量", false, 999999999};
inline constexpr NumberRange kExchangeRate{"my_support", "exchange", "汇率", false, 10000};
inline constexpr NumberRange kForeignPrice{"my_support", "price_dollar", "单价", false, 90000000};
inline constexpr NumberRange kSupportPrice{"my_support", "price_rmb", "单价", false,
                                           kExchangeRate.largest* kForeignPrice.largest};
// The amounts a sheet carries are computed again from quantity, price and
// rate; they take what those make.
inline constexpr NumberRange kSupportAmount{"my_support", "amount_rmb", "总价", false,
                                            kSupportQuantity.largest* kSupportPrice.largest};
inline constexpr NumberRange kForeignAmount{"my_support", "amount_dollar", "总价", false,
                                            kSupportQuantity.largest* kForeignPrice.largest};

// The range of a column that the editors or the import fill; none for a
// column no one types (computed totals, texts).
const NumberRange* numberRangeOf(const QString& table, const QString& column);

// Why a text is not a number of its range.
enum class NumberFault { NotANumber, NotWhole, TooLarge };

// A text as a number of `range`: a sign, digits and a point (and for a real
// number an exponent). It is read digit by digit, so a number of any length
// is a number, which is too large when it lies outside the range, and a
// whole number is never rounded through a floating value. An empty text is 0.
std::variant<qint64, NumberFault> readWholeNumber(const QString& text, const NumberRange& range);
std::variant<double, NumberFault> readRealNumber(const QString& text, const NumberRange& range);

// "超出范围（最大 999999999）。": what follows a field's or a cell's name
// when its number is too large.
QString tooLargeText(const NumberRange& range);

} // namespace records

/*
 * Checks how the platform money functions read and show amounts. moneyOf turns text or a double
 * into a Money counted in ten-thousandths, or into nothing when the input cannot be held.
 * moneyText, figureText and numberText turn values back into text. The parameterised cases fix how
 * text is parsed, exponents included, and which texts are refused. The single test fixes the
 * display rounding, which starts from the four held decimals and rounds half away from zero.
 */
#include "platform/money.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Money;

namespace {

struct TextCase {
    const char* text;
    std::optional<Money> money; // in ten-thousandths; none: no number money holds
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class MoneyFromText : public ::testing::TestWithParam<TextCase> {};

// Written numbers are read digit by digit; a fifth decimal rounds the
// fourth half away from zero.
TEST_P(MoneyFromText, ReadsDigitByDigit) {
    const TextCase& c = GetParam();
    const std::optional<Money> money = platform::moneyOf(QStringView(QString::fromLatin1(c.text)));
    // A refusal must match the case exactly; otherwise both values go through wholeText, so they
    // are compared as printed.
    ASSERT_EQ(money.has_value(), c.money.has_value());
    if (money)
        EXPECT_EQ(platform::wholeText(*money), platform::wholeText(*c.money));
}

// 899999999000000000 × 1000 + 864299 ten-thousandths is 89999999900000086.4299. That is twenty-one
// significant digits, more than a double holds exactly, so the case matches only if the text is
// read without a double.
constexpr Money kExactValue = Money(899999999000000000LL) * 1000 + 864299;

// Worked cases: -12.34565 keeps -12.3456, and its fifth digit 5 rounds away from zero to -123457,
// while 0.00005 becomes 1. Exponents move the point first, so 1.23e-2 is 0.0123, or 123.
// 9223372036854775812 is the largest 64-bit integer plus 5, so its expected Money lies past 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, MoneyFromText,
    ::testing::Values(TextCase{"1.005", 10050}, TextCase{"2.675", 26750},
                      TextCase{"-12.34565", -123457}, TextCase{"-12.34564", -123456},
                      TextCase{"+7", 70000}, TextCase{".5", 5000}, TextCase{"0.00005", 1},
                      TextCase{"1e+3", 10000000}, TextCase{"1.23e-2", 123},
                      TextCase{"89999999900000086.4299", kExactValue},
                      TextCase{"9223372036854775812", Money(9223372036854775807LL) * 10000 + 50000},
                      TextCase{"1e40", std::nullopt}, TextCase{"abc", std::nullopt},
                      TextCase{"", std::nullopt}, TextCase{"1.2.3", std::nullopt},
                      TextCase{"5 元", std::nullopt}, TextCase{"1e", std::nullopt}));

} // namespace

// Money shows rounded half away from zero from its four decimals, on
// screen and in print alike: 1.005 and 2.675 are held as 1.0050 and 2.6750.
TEST(Money, TheOneRoundingIsHalfAwayFromZeroFromFourDecimals) {
    // The doubles 1.005 and 2.675 lie just below those values in binary. 1.01 and 2.68 come out
    // only because moneyOf rounds to four decimals before moneyText rounds to two.
    EXPECT_EQ(platform::moneyText(*platform::moneyOf(1.005)), QStringLiteral("1.01"));
    EXPECT_EQ(platform::moneyText(*platform::moneyOf(2.675)), QStringLiteral("2.68"));
    EXPECT_EQ(platform::moneyText(*platform::moneyOf(-2.675)), QStringLiteral("-2.68"));
    EXPECT_EQ(platform::moneyText(*platform::moneyOf(12.34567), 4), QStringLiteral("12.3457"));
    // -49 is -0.0049, which rounds to zero; -50 is -0.005, which rounds away from zero.
    EXPECT_EQ(platform::moneyText(-49), QStringLiteral("0.00")) << "no minus before a zero";
    EXPECT_EQ(platform::moneyText(-50), QStringLiteral("-0.01"));
    EXPECT_EQ(platform::moneyText(25000, 0), QStringLiteral("3"));
    EXPECT_EQ(platform::moneyText(kExactValue), QStringLiteral("89999999900000086.43"));
    // 12345678912345 is 1234567891.2345; a third argument of true groups the whole part in threes.
    EXPECT_EQ(platform::moneyText(Money(12345678912345LL), 2, true),
              QStringLiteral("1,234,567,891.23"));
    EXPECT_EQ(platform::figureText(std::nullopt), QStringLiteral("无法合计"));
    EXPECT_EQ(platform::numberText(1.005, 2), QStringLiteral("1.01"));
    EXPECT_EQ(platform::numberText(0.123456, 6), QStringLiteral("0.123456"));
    // An infinity and a double too large for Money both give no value.
    EXPECT_FALSE(platform::moneyOf(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(platform::moneyOf(1e300));
}

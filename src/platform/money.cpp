/*
 * Converts money between 128-bit counts of ten-thousandths, doubles, decimal text and display
 * strings. Doubles and text come in through the moneyOf overloads, which scale or parse into units
 * and round the fifth decimal half away from zero. moneyText rounds those units again with
 * roundedQuotient to the places shown, then renders the whole part with wholeText and, on request,
 * grouped. numberText uses the C locale instead when a double needs more places than money keeps
 * or does not fit.
 */
#include "platform/money.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// 128 bits hold 39 digits; past 33 whole digits the four decimals might not fit.
constexpr int kMostWholeDigits = 33;

// Inserts a comma before each digit whose count of following digits is a multiple of three, never
// before the first: for "1234567" (n = 7) commas go before i = 1 and i = 4, giving "1,234,567". It
// expects bare digits, since a sign would be counted as one.
QString grouped(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

} // namespace

// Repeated multiplication; an exponent of zero or less gives 1.
__int128 powerOfTen(int exponent) {
    __int128 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The magnitude is rounded and the sign restored, so halves go away from zero on both sides: 25 /
// 10 gives 2 remainder 5, and 2 * 5 >= 10 makes it 3; -25 gives -3.
__int128 roundedQuotient(__int128 value, __int128 divisor) {
    const __int128 size = value < 0 ? -value : value;
    const __int128 rounded = size / divisor + (2 * (size % divisor) >= divisor ? 1 : 0);
    return value < 0 ? -rounded : rounded;
}

// Decimals are clamped to 0..18. The bound 1e37 / 10^decimals keeps whole * scale inside 128 bits,
// and the isfinite test rejects NaN and infinities. For 12.34567 at 4 decimals: whole 12, fraction
// scaled to 3456.7 rounds to 3457, result 123457.
std::optional<__int128> decimalUnits(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    const double whole = std::trunc(value);
    if (!std::isfinite(value) || std::fabs(whole) >= 1e37 / std::pow(10.0, decimals))
        return std::nullopt;
    const __int128 scale = powerOfTen(decimals);
    // The fraction is exact in a double; only its scaling rounds.
    return __int128(whole) * scale + __int128(std::round((value - whole) * double(scale)));
}

std::optional<Money> moneyOf(double value) {
    return decimalUnits(value, kMoneyDecimals);
}

// Exact for any qint64, since its magnitude times 10000 stays far inside 128 bits.
Money moneyOf(qint64 whole) {
    return Money(whole) * kMoneyScale;
}

// Collects ASCII digits and at most one point, with point counting the digits before it. An
// exponent shifts that count rather than the digits, and the first four digits after the shifted
// point become the decimals. For "-0.00005": digits "000005", wholeDigits 1, leading zero skipped,
// four zero decimals, the fifth is '5' so units becomes 1, returned as -1.
std::optional<Money> moneyOf(QStringView text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    QString digits;
    qsizetype point = -1;
    // A second point ends the digits, and unless an exponent follows, the end check then fails.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
        else if (c == QLatin1Char('.') && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    qsizetype wholeDigits = point < 0 ? digits.size() : point;
    // wholeOf reads the rest of the text, so the exponent must be a signed integer with nothing
    // after it; the ±1000 limit bounds the zero padding below.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        const std::optional<__int128> exponent = wholeOf(text.mid(i + 1));
        if (!exponent || *exponent > 1000 || *exponent < -1000)
            return std::nullopt;
        wholeDigits += qsizetype(*exponent);
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    // The digits, the point moved to after `wholeDigits` of them.
    if (wholeDigits < 0) {
        digits.prepend(QString(-wholeDigits, QLatin1Char('0')));
        wholeDigits = 0;
    }
    if (wholeDigits > digits.size())
        digits += QString(wholeDigits - digits.size(), QLatin1Char('0'));
    // Leading zeros are skipped before the size check, so "000123" counts as three whole digits.
    qsizetype first = 0;
    while (first < wholeDigits && digits[first] == QLatin1Char('0'))
        ++first;
    if (wholeDigits - first > kMostWholeDigits)
        return std::nullopt;
    Money units = 0;
    // Zeros stand in where the text has fewer than four decimals.
    for (qsizetype k = first; k < wholeDigits + kMoneyDecimals; ++k)
        units = units * 10 + (k < digits.size() ? digits[k].unicode() - u'0' : 0);
    const qsizetype next = wholeDigits + kMoneyDecimals;
    // Only the fifth decimal decides, on the magnitude, so rounding goes away from zero once the
    // sign is applied.
    if (next < digits.size() && digits[next] >= QLatin1Char('5'))
        ++units;
    return negative ? -units : units;
}

// For 12345 (1.2345) at 2 places: roundedQuotient by 100 gives 123, which splits by 100 into whole
// 1 and fraction 23, giving "1.23".
QString moneyText(Money value, int decimals, bool grouping) {
    decimals = std::clamp(decimals, 0, kMoneyDecimals);
    const Money signedRounded = roundedQuotient(value, powerOfTen(kMoneyDecimals - decimals));
    const Money rounded = signedRounded < 0 ? -signedRounded : signedRounded;
    const Money places = powerOfTen(decimals);
    QString whole = wholeText(rounded / places);
    if (grouping)
        whole = grouped(whole);
    // The sign comes from value but shows only for a nonzero rounded magnitude, so -0.0001 at 2
    // places prints "0.00".
    QString text = value < 0 && rounded != 0 ? QLatin1Char('-') + whole : whole;
    if (decimals > 0)
        text += QLatin1Char('.') +
                wholeText(rounded % places).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

QString figureText(const std::optional<Money>& value, int decimals) {
    return value ? moneyText(*value, decimals) : kCannotSum;
}

QString numberText(double value, int decimals, bool grouping) {
    // Money is used only for at most four places and a double decimalUnits accepts.
    if (decimals <= kMoneyDecimals)
        if (const std::optional<Money> money = moneyOf(value))
            return moneyText(*money, decimals, grouping);
    QLocale locale = QLocale::c();
    locale.setNumberOptions(grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString wholeText(__int128 value) {
    // Negating as unsigned keeps the most negative value from overflowing; the do loop writes "0"
    // for zero.
    unsigned __int128 size = value < 0 ? 0 - (unsigned __int128)value : (unsigned __int128)value;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(size % 10)));
        size /= 10;
    } while (size != 0);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// At least one digit must follow the optional sign, and all must be ASCII digits. The builtins
// give none once value * 10 + digit would leave 128 bits.
std::optional<__int128> wholeOf(QStringView digits) {
    qsizetype i = 0;
    const bool negative = !digits.isEmpty() && digits[0] == QLatin1Char('-');
    if (!digits.isEmpty() && (digits[0] == QLatin1Char('-') || digits[0] == QLatin1Char('+')))
        ++i;
    if (i == digits.size())
        return std::nullopt;
    __int128 value = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9' || __builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, c - u'0', &value))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace platform

#include "records/number_ranges.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace records {

namespace {

constexpr const NumberRange* kRanges[] = {
    &kPersonDays,   &kPieces,       &kBought,          &kAmount,          &kUnitPrice,
    &kFreight,      &kInterestRate, &kInterestTaxRate, &kSupportQuantity, &kExchangeRate,
    &kSupportPrice, &kForeignPrice, &kSupportAmount,   &kForeignAmount,
};

// The number of digits before the point of the range's largest number: a
// number with more is too large without being read at all.
int mostDigits(const NumberRange& range) {
    return int(std::floor(std::log10(range.largest))) + 1;
}

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

QStringView withoutLeadingZeros(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

// The parts of "-12.50e3": sign, the digits before and after the point,
// and the exponent's text. False when the text has no such form.
struct NumberParts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
    QStringView exponent; // with its sign; empty when there is none
};

bool splitNumber(QStringView text, bool withExponent, NumberParts& parts) {
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        parts.negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (withExponent) {
        const qsizetype e = std::max(text.indexOf(u'e'), text.indexOf(u'E'));
        if (e >= 0) {
            parts.exponent = text.mid(e + 1);
            text = text.left(e);
            QStringView digits = parts.exponent;
            if (digits.startsWith(u'-') || digits.startsWith(u'+'))
                digits = digits.mid(1);
            if (digits.isEmpty() || !allDigits(digits))
                return false;
        }
    }
    const qsizetype point = text.indexOf(u'.');
    parts.whole = point < 0 ? text : text.left(point);
    parts.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    return !(parts.whole.isEmpty() && parts.fraction.isEmpty()) && allDigits(parts.whole) &&
           allDigits(parts.fraction);
}

// The power of ten of the first digit that is not 0 (2 for "123.4", -2 for
// "0.05"), with the exponent; none for a zero.
std::optional<qint64> leadingPower(const NumberParts& parts) {
    qint64 power = 0;
    const QStringView whole = withoutLeadingZeros(parts.whole);
    if (!whole.isEmpty()) {
        power = whole.size() - 1;
    } else {
        const QStringView fraction = withoutLeadingZeros(parts.fraction);
        if (fraction.isEmpty())
            return std::nullopt;
        power = -(parts.fraction.size() - fraction.size() + 1);
    }
    // An exponent of any length only moves the power; past a few digits it
    // is beyond every range either way.
    QStringView exponent = parts.exponent;
    const bool down = exponent.startsWith(u'-');
    if (down || exponent.startsWith(u'+'))
        exponent = exponent.mid(1);
    exponent = withoutLeadingZeros(exponent);
    const qint64 shift = exponent.size() > 6 ? 1000000 : exponent.toLongLong();
    return power + (down ? -shift : shift);
}

} // namespace

const NumberRange* numberRangeOf(const QString& table, const QString& column) {
    for (const NumberRange* range : kRanges)
        if (table.compare(QLatin1String(range->table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(range->column), Qt::CaseInsensitive) == 0)
            return range;
    return nullptr;
}

std::variant<qint64, NumberFault> readWholeNumber(const QString& text, const NumberRange& range) {
    if (text.isEmpty())
        return qint64(0);
    NumberParts parts;
    if (!splitNumber(text, false, parts))
        return NumberFault::NotANumber;
    if (!std::all_of(parts.fraction.begin(), parts.fraction.end(),
                     [](QChar ch) { return ch == u'0'; }))
        return NumberFault::NotWhole;
    const QStringView digits = withoutLeadingZeros(parts.whole);
    if (digits.size() > mostDigits(range))
        return NumberFault::TooLarge;
    const qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    if (double(magnitude) > range.largest)
        return NumberFault::TooLarge;
    return parts.negative ? -magnitude : magnitude;
}

std::variant<double, NumberFault> readRealNumber(const QString& text, const NumberRange& range) {
    if (text.isEmpty())
        return 0.0;
    NumberParts parts;
    if (!splitNumber(text, true, parts))
        return NumberFault::NotANumber;
    const std::optional<qint64> power = leadingPower(parts);
    if (power && *power >= mostDigits(range))
        return NumberFault::TooLarge;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return NumberFault::NotANumber;
    if (std::fabs(value) > range.largest)
        return NumberFault::TooLarge;
    return value;
}

QString tooLargeText(const NumberRange& range) {
    return QStringLiteral("超出范围（最大 %1）。").arg(QString::number(range.largest, 'f', 0));
}

} // namespace records

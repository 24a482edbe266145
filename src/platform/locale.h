#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace platform {

// The program speaks Chinese whatever the desktop's locale: the toolkit's
// dates, sizes and numbers are formatted with this one.
inline const QLocale& programLocale() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

// The locale's short date format: diary keys, date literals, captions.
inline constexpr const char* kShortDateFormat = "yyyy-MM-dd";
inline constexpr const char* kTimeStampFormat = "yyyy-MM-dd hh:mm:ss";

inline QString shortDate(const QDate& d) {
    return d.toString(QLatin1String(kShortDateFormat));
}
inline QDate parseShortDate(const QString& s) {
    return QDate::fromString(s.left(10), QLatin1String(kShortDateFormat));
}

// The empty date of the date edits (day 0 of the platform's date value).
inline QDate emptyDate() {
    return QDate(1899, 12, 30);
}

namespace detail {
inline std::optional<double> finite(double number, bool isNumber) {
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    return number;
}
} // namespace detail

// A number read from text, when it is one a field can hold: infinity and
// not-a-number, which the readers take in any letter case, are none. This
// one reads digits with a point, as programs write numbers.
inline std::optional<double> finiteNumber(const QString& text) {
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return detail::finite(number, isNumber);
}
// As `locale` writes numbers, its grouping too.
inline std::optional<double> finiteNumber(const QString& text, const QLocale& locale) {
    bool isNumber = false;
    const double number = locale.toDouble(text, &isNumber);
    return detail::finite(number, isNumber);
}

} // namespace platform

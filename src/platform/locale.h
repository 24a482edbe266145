#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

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

} // namespace platform

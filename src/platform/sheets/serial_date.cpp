#include "serial_date.h"

#include <cmath>

namespace platform::sheets {

namespace {

constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;
// The last day a spreadsheet shows, 9999-12-31, in either system.
constexpr double lastSerial1900 = 2958465;
constexpr double lastSerial1904 = lastSerial1900 - 1462;

// Day 0 of each system, and the first day after the phantom 1900-02-29.
const QDate epoch1900(1899, 12, 31);
const QDate afterLeapBug(1900, 3, 1);
const QDate epoch1904(1904, 1, 1);

} // namespace

std::optional<double> toSerial(const QDateTime& when) {
    const QDate date = when.date();
    if (!date.isValid() || date < epoch1900 || date > QDate(9999, 12, 31))
        return std::nullopt;
    qint64 days = epoch1900.daysTo(date);
    if (date >= afterLeapBug)
        ++days;
    return double(days) + double(when.time().msecsSinceStartOfDay()) / msPerDay;
}

std::optional<QDateTime> fromSerial(double serial, bool date1904) {
    const double last = date1904 ? lastSerial1904 : lastSerial1900;
    if (!(serial >= 0 && serial < last + 1))
        return std::nullopt;
    qint64 days = qint64(std::floor(serial));
    qint64 ms = std::llround((serial - double(days)) * msPerDay);
    if (ms == msPerDay) {
        ++days;
        ms = 0;
    }
    QDate date;
    if (date1904)
        date = epoch1904.addDays(days);
    else if (days < 60)
        date = epoch1900.addDays(days);
    else
        // The phantom 29 February reads as the day before 1 March.
        date = epoch1900.addDays(days - 1);
    if (date > QDate(9999, 12, 31))
        return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace platform::sheets

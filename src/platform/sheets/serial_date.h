#pragma once

#include <QDateTime>

#include <optional>

namespace platform::sheets {

// Spreadsheets store a date as a number of days (the "serial"), the time of
// day as its fraction. In the 1900 system day 1 is 1900-01-01 and day 60 is
// the 29 February 1900 that never was; in the 1904 system day 0 is
// 1904-01-01. Dates run from day 0 (in the 1900 system 1899-12-31, which
// holds a time of day alone) to 9999-12-31.

// The serial of a wall-clock date and time in the 1900 system; none outside
// the spreadsheet's dates. The time zone of `when` is not looked at.
std::optional<double> toSerial(const QDateTime& when);

// The wall-clock date and time of a serial (in UTC, so no zone shifts it),
// to the millisecond; none outside the spreadsheet's dates.
std::optional<QDateTime> fromSerial(double serial, bool date1904);

} // namespace platform::sheets

#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {

// A value as a display format shows it: date formats in Delphi's letters
// ("yyyy-mm-dd hh:nn:ss") for date fields, number formats ("#,##0.00",
// "0.0000") for numbers. An empty format gives the plain text.
QString formatDisplay(const QVariant& value, const QString& format, bool isDateTime);

// Stored date text ("yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss") to a date-time.
QDateTime parseStoredDateTime(const QVariant& value);
// Its date alone, read without making a date-time where the text is a date.
QDate parseStoredDate(const QVariant& value);
// A date-time to the stored text: the date alone when the time is midnight.
QVariant storedDateTime(const QDateTime& value);

} // namespace platform::db

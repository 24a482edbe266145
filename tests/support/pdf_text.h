#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What pdftotext prints for `arguments`, in Unicode's compatibility form:
// the CJK fonts map some characters to their radical look-alikes ("⾈" for
// "舟"), which that form folds back. Empty when it cannot be run.
QString pdftotext(const QStringList& arguments);

// The text of a PDF file, pages separated by form feeds.
QString pdfText(const QString& path);

// A date as a printed page header shows it: the year, the Chinese short month
// name and the day, whatever the desktop's locale ("2026 12月 3").
inline QString printedHeaderDate(const QDate& date) {
    return QStringLiteral("%1 %2月 %3").arg(date.year()).arg(date.month()).arg(date.day());
}

#pragma once

#include <QDate>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// What pdftotext prints for `arguments`, in Unicode's compatibility form:
// the CJK fonts map some characters to their radical look-alikes ("⾈" for
// "舟"), which that form folds back. Empty when it cannot be run.
QString pdftotext(const QStringList& arguments);

// The text of a PDF file, pages separated by form feeds.
QString pdfText(const QString& path);

struct Word {
    QString text;
    QRectF box;
};
using PageWords = QVector<Word>;

// The words of each page of a PDF file with their boxes, in points from the
// page's top left; with `sizes` also each page's size.
QVector<PageWords> pageWords(const QString& pdf, QVector<QSizeF>* sizes = nullptr);

// The words of one column of a printed table page, line by line: those below
// the column's title `title` and above the footer's "Page:", between the
// title's left edge and `right` (points from the page's left), joined
// without the blanks between them.
QString columnText(PageWords words, const QString& title, double right);

// Where two texts first differ, with a little of each from there; empty
// when they are equal. For texts too long to show whole in a failure.
QString firstDifference(const QString& a, const QString& b);

// A date as a printed page header shows it: the year, the Chinese short month
// name and the day, whatever the desktop's locale ("2026 12月 3").
inline QString printedHeaderDate(const QDate& date) {
    return QStringLiteral("%1 %2月 %3").arg(date.year()).arg(date.month()).arg(date.day());
}

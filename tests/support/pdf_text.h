#pragma once

#include <QString>
#include <QStringList>

// What pdftotext prints for `arguments`, in Unicode's compatibility form:
// the CJK fonts map some characters to their radical look-alikes ("⾈" for
// "舟"), which that form folds back. Empty when it cannot be run.
QString pdftotext(const QStringList& arguments);

// The text of a PDF file, pages separated by form feeds.
QString pdfText(const QString& path);

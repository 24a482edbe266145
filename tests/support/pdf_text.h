#pragma once

#include <QString>

// The text of a PDF file as pdftotext reads it, in Unicode's compatibility
// form: the CJK fonts map some characters to their radical look-alikes
// ("⾈" for "舟"), which that form folds back. Empty when it cannot be read.
QString pdfText(const QString& path);

#pragma once

#include <QList>
#include <QString>

#include <ostream>

// A cell as LibreOffice Calc shows it in its CSV export, which quotes text
// cells only: a number or date shows unquoted, in its cell's format.
struct CalcField {
    QString text;
    bool quoted;
    bool operator==(const CalcField&) const = default;
};

void PrintTo(const CalcField& field, std::ostream* os);

// A text cell, and a cell shown as a number or date.
CalcField txt(const char* text);
CalcField shown(const char* text);

// The rows of Calc's CSV text.
QList<QList<CalcField>> parseCalcCsv(const QString& csv);

// The first sheet of a workbook as Calc shows it; empty with the reason in
// *error when Calc could not convert it.
QList<QList<CalcField>> calcShows(const QString& workbook, const QString& outFolder,
                                  QString* error);

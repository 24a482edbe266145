#pragma once

#include <QList>
#include <QString>

// A spreadsheet of one sheet in LibreOffice's flat format (.fods), for
// LibreOffice to save as the workbooks the reader must read: formulas, whose
// results Calc computes and saves with them, where our writer writes none.
namespace flat_ods {

struct Cell {
    enum class Kind { Text, Number, Formula, DateFormula };
    Kind kind;
    QString value; // the text, the number, or the formula in OpenFormula ("=[.A4]")
};

Cell text(const QString& value);
Cell number(double value);
Cell formula(const QString& openFormula);
// A formula whose result is shown as a date (yyyy-mm-dd).
Cell dateFormula(const QString& openFormula);

void write(const QString& path, const QString& sheetName, const QList<QList<Cell>>& rows);

} // namespace flat_ods

#pragma once

#include "records/record_sheet_layouts.h"

#include "platform/sheets/cell.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::sheets {
class WorkbookWriter;
}

namespace records {

struct NumberRange;

// A cell as text, as the spreadsheet would convert it: numbers in their
// shortest form, dates as yyyy-MM-dd (with the time when there is one). An
// unreadable cell has none: checkReadable refuses it first.
QString cellText(const platform::sheets::Cell& cell);

// Throws SheetError, naming the cell and why, for a cell whose value the
// workbook does not hold whole (such as a formula saved without its result).
void checkReadable(const platform::sheets::Cell& cell, int row, int column);

// Writes a value of the data file as a cell of its column's type. A value
// that is not of that type (a text in a date column) is written as text, so
// nothing is lost; a null writes nothing. A text longer than a cell holds is
// written cut to what it holds; returns whether it was.
bool writeValue(platform::sheets::WorkbookWriter& writer, int row, int column, ValueType type,
                const QVariant& stored);

// The value a sheet cell gives the data-file column of `into`, in the form
// the data file stores: a trimmed text, a date text, a whole or a real
// number; null for an empty date or number. Throws SheetError, naming the
// cell, for a value the column cannot take: one of another type, a number
// outside `range` (the field's, which a number column must have), a text
// longer than `maxLength` (the column's declared length; none for a memo),
// or a control character other than tab and line breaks.
QVariant importValue(const platform::sheets::Cell& cell, const SheetColumn& into,
                     std::optional<int> maxLength, const NumberRange* range, int row, int column);

} // namespace records

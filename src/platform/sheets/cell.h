#pragma once

#include <QVariant>

namespace platform::sheets {

enum class CellType { Empty, Text, Number, Date, Bool, Error, Unreadable };

// One cell as the workbook stores it. value holds a QString for Text and
// Error (the error code, such as "#N/A"), a double for Number, a QDateTime
// for Date (the sheet's wall-clock time, kept in UTC so no zone shifts it)
// and a bool for Bool; it is null for Empty. An Unreadable cell holds a value
// the reader cannot give whole, such as a formula saved without its result;
// value then says why, for the user. Only a reader of that cell refuses it,
// so a sheet is not refused for a cell nobody reads.
struct Cell {
    CellType type = CellType::Empty;
    QVariant value;

    bool operator==(const Cell&) const = default;
};

} // namespace platform::sheets

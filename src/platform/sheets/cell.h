#pragma once

#include <QVariant>

namespace platform::sheets {

enum class CellType { Empty, Text, Number, Date, Bool, Error };

// One cell as the workbook stores it. value holds a QString for Text and
// Error (the error code, such as "#N/A"), a double for Number, a QDateTime
// for Date (the sheet's wall-clock time, kept in UTC so no zone shifts it)
// and a bool for Bool; it is null for Empty.
struct Cell {
    CellType type = CellType::Empty;
    QVariant value;

    bool operator==(const Cell&) const = default;
};

} // namespace platform::sheets

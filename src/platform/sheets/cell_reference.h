#pragma once

#include <QStringView>

#include <optional>

namespace platform::sheets {

// The spreadsheet's grid: rows and columns from 1.
constexpr int maxSheetRows = 1048576;
constexpr int maxSheetColumns = 16384; // column XFD

struct CellPosition {
    int row;
    int column;
    bool operator==(const CellPosition&) const = default;
};

// "B12" as row 12, column 2; none for anything else and for a place
// outside the grid.
std::optional<CellPosition> parseCellReference(QStringView reference);

} // namespace platform::sheets

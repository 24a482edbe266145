#pragma once

#include <QString>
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

// How a message names a sheet ("工作表“计划安排”") and a cell in it ("第 2 行
// 第 8 列"), so every refusal points the user to the same place.
QString sheetPlace(const QString& sheet);
QString cellPlace(int row, int column);

} // namespace platform::sheets

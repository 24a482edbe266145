#pragma once

#include <QStringList>

namespace controls {
class DBGridTen;
}
namespace platform::db {
class Query;
}

namespace records {

// The ids of the rows a row command of `grid` acts on: its marked rows, in
// their order, when two or more are marked, else the current row of `rows`.
// The cursor, and the grid with it, stays on the last row read.
QStringList chosenRowIds(const controls::DBGridTen& grid, platform::db::Query& rows);

} // namespace records

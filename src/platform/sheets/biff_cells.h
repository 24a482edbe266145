#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

#include <QByteArrayView>

#include <optional>

namespace platform::sheets {

// Whether a workbook stream is Excel 97-2003's (BIFF8): its first record
// says so.
bool isBiff8(QByteArrayView stream);

// The first worksheet of an Excel 97-2003 workbook stream, read here rather
// than by FreeXL, which gives a formula's saved result as an empty cell and
// garbles texts that go on in continuation records. A number in a date
// format is a date; a formula cell is the result the workbook saved with it,
// never evaluated. Throws SheetError, naming the cell where one is damaged.
Sheet readBiff8(QByteArrayView stream, const ReadLimits& limits);

// A sheet an older workbook stream (Excel 5.0/95) lists: its name and where
// its records begin.
struct ListedSheet {
    QString name;
    qint64 at = -1;
};

// The first sheet an older workbook stream lists, which FreeXL reads: of
// any kind, wherever the list stands. Throws SheetError when it lists none
// or when no worksheet begins where it says.
ListedSheet firstOldSheet(QByteArrayView stream);

// The cells of that sheet that FreeXL reads wrong: a logical value or an
// error, which it gives as a number, and a formula, whose saved result it
// gives as an empty cell and which is Unreadable here. They go after
// FreeXL's cells, in their place.
std::vector<Sheet::Entry> freeXlMisreads(QByteArrayView stream, const ListedSheet& sheet,
                                         const ReadLimits& limits);

// FreeXL holds a sheet whose size the workbook does not state as a table of
// every place from the first row and column to its farthest cell, and
// refuses one of more places than this (256 MB of them).
constexpr qint64 kFreeXlMaxCells = 16'777'216;

// The sheet past that, with the row and column of its farthest place; none
// when every sheet of an older workbook stream is within it.
struct FarCell {
    QString sheet;
    int row;
    int column;
};
std::optional<FarCell> cellBeyondFreeXl(QByteArrayView stream);

} // namespace platform::sheets

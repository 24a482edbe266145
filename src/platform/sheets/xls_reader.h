#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"
#include "platform/sheets/sheet_error.h"

namespace platform::sheets {

// Checks an .xls file's size, its container and its records, as far as
// FreeXL trusts them, and that FreeXL would read the stream our own records
// read; gives the workbook's kind. Throws SheetError.
XlsKind checkXls(const QString& path, const ReadLimits& limits);

// The first worksheet of an Excel 5.0/95 workbook as FreeXL reads it, in
// this process, from the file at `path` whose checked workbook stream is
// `workbook`. Throws SheetError, and std::bad_alloc where FreeXL runs out of
// memory.
Sheet readWithFreeXl(const QString& path, QByteArrayView workbook, const ReadLimits& limits);

// Where FreeXL's part of a read runs: here, or in a process of its own.
using FreeXlRead = Sheet (*)(const QString& path, QByteArrayView workbook,
                             const ReadLimits& limits);

// The first worksheet of an .xls file, checked, then read in this process:
// an Excel 97-2003 workbook by our own reader (biff_cells.h), an older one
// by FreeXL, through `freeXl`. Throws SheetError.
Sheet readXls(const QString& path, const ReadLimits& limits, FreeXlRead freeXl = readWithFreeXl);

} // namespace platform::sheets

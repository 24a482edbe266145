#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"
#include "platform/sheets/sheet_error.h"

namespace platform::sheets {

// Checks an .xls file's size, its container and its records, as far as
// FreeXL trusts them, and that FreeXL would read the stream our own records
// read; gives the workbook's kind. Throws SheetError.
XlsKind checkXls(const QString& path, const ReadLimits& limits);

// The first worksheet of an .xls file, checked, then read in this process:
// an Excel 97-2003 workbook by our own reader (biff_cells.h), an older one
// by FreeXL. Throws SheetError.
Sheet readXls(const QString& path, const ReadLimits& limits);

} // namespace platform::sheets

#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

#include <QString>

namespace platform::sheets {

// The first worksheet of an .xlsx or .xls workbook, told apart by content,
// not by the file name. Formulas are not evaluated: a formula cell reads as
// the value the workbook saved with it. Throws SheetError for a file that
// cannot be read, is no workbook, is damaged or goes past the limits.
Sheet readWorkbook(const QString& path, const ReadLimits& limits = {});

} // namespace platform::sheets

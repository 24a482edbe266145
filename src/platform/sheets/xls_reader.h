#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

namespace platform::sheets {

// The first worksheet of an Excel 97-2003 (.xls) file; throws SheetError.
Sheet readXls(const QString& path, const ReadLimits& limits);

} // namespace platform::sheets

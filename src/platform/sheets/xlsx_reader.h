#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

namespace platform::sheets {

// The first worksheet of an .xlsx package; throws SheetError.
Sheet readXlsx(const QString& path, const ReadLimits& limits);

} // namespace platform::sheets

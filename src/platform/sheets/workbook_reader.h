#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"
#include "platform/sheets/xls_reader.h"

#include <QString>

namespace platform::sheets {

// The first worksheet of an .xlsx or .xls workbook, told apart by content,
// not by the file name. Formulas are not evaluated: a formula cell reads as
// the value the workbook saved with it. Throws SheetError for a file that
// cannot be read, is no workbook, is damaged or goes past the limits.
// An .xls is read by a process of its own (xls_reader_process.h); an .xlsx
// here, as its reader is ours and bounded in memory and time.
Sheet readWorkbook(const QString& path, const ReadLimits& limits = {});

// The same, with an .xls read in this process too, but FreeXL's part run by
// `freeXl`: for the fuzzer, whose sanitizers see our own readers' faults
// where they happen, and which runs FreeXL in a child process.
Sheet readWorkbookInProcess(const QString& path, const ReadLimits& limits,
                            FreeXlRead freeXl = readWithFreeXl);

} // namespace platform::sheets

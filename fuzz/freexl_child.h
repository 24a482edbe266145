#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"
#include "platform/sheets/xls_reader.h"

#include <QString>

namespace fuzz {

// FreeXL's part of an .xls read, run by `read` in a child process of this
// one, as the program runs it in a process of its own: a crash, an abort,
// running out of memory (the child has the reader's address space on top of
// what this process holds) or out of time there refuses the file with a
// SheetError and leaves this process, and its sanitizers' findings, to our
// own code.
platform::sheets::Sheet readInChild(platform::sheets::FreeXlRead read, const QString& path,
                                    QByteArrayView workbook,
                                    const platform::sheets::ReadLimits& limits);

// readWithFreeXl in a child process.
platform::sheets::Sheet readWithFreeXlInChild(const QString& path, QByteArrayView workbook,
                                              const platform::sheets::ReadLimits& limits);

} // namespace fuzz

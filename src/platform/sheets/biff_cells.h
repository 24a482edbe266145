#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

#include <QByteArrayView>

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

// The cells of the first sheet of an older workbook stream (Excel 5.0/95)
// that FreeXL reads wrong: a logical value or an error, which it gives as a
// number, and a formula, whose saved result it gives as an empty cell and
// which is Unreadable here. They go after FreeXL's cells, in their place.
std::vector<Sheet::Entry> freeXlMisreads(QByteArrayView stream, const QString& sheetName,
                                         const ReadLimits& limits);

} // namespace platform::sheets

#pragma once

#include "platform/sheets/sheet_error.h"

#include <QByteArrayView>

namespace platform::sheets {

// The workbook stream of an .xls is a run of records, each a type and a
// length before its data. FreeXL trusts the lengths inside a record (a
// format's or a sheet name's character count) and reads past its buffer
// where they run beyond the record, so they are checked first: every record
// inside the stream and at most 8,224 bytes, and the texts of the records
// FreeXL reads inside their record. Throws SheetError naming the workbook's
// kind.
void checkBiffRecords(QByteArrayView stream, XlsKind kind);

} // namespace platform::sheets

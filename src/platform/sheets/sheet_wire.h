#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::sheets {

// What the .xls reader's process hands back through its pipe: the sheet it
// read, or why it refused the file. Every count and text is length-prefixed,
// integers little-endian; no type names, so the program builds nothing the
// reader chose.
QByteArray encodeSheet(const Sheet& sheet);
QByteArray encodeRefusal(const QString& reason);

// The sheet; throws SheetError with the reader's reason, or when the bytes
// are no well-formed answer (a reader gone wrong may send anything), or go
// past the limits or the grid.
Sheet decodeSheet(QByteArrayView bytes, const ReadLimits& limits);

} // namespace platform::sheets

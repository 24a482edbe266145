#pragma once

#include <QString>

namespace platform::sheets {

// Workbooks write a character that XML cannot hold as "_xHHHH_" (its UTF-16
// code in hex), and a text that holds such a sequence as it is with its
// underscore written "_x005F_".

// Guards the sequences a text holds as they are; libxlsxwriter encodes the
// control characters itself.
QString guardEscapeSequences(const QString& text);

// The text a workbook meant.
QString decodeEscapeSequences(const QString& text);

} // namespace platform::sheets

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace platform::sheets {

// An .xls is an OLE2 compound file: a header, then sectors of 512 or 4096
// bytes, chained through a sector table, one chain holding the directory of
// 128-byte entries. FreeXL trusts these structures and reads past its
// buffers on a damaged one, so the container is checked before FreeXL sees
// it: the header, the sector size, every sector number the tables hold
// (inside the file, no chain running in a loop) and every directory entry's
// name length (at most 64 bytes, even). Throws SheetError; gives the
// workbook stream ("Workbook", or "Book" of Excel 5 and 95), empty when the
// file has none.
QByteArray checkCompoundFile(QByteArrayView file);

} // namespace platform::sheets

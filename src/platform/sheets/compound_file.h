#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::sheets {

// The workbook stream of an .xls, by one rule whatever the order of its
// directory: Excel 97-2003's "Workbook" before "Book", the name Excel 5.0
// and 95 give it, as office programs read a file Excel saved for both at
// once. A stream with data before an empty one.
struct WorkbookStream {
    QString name;     // as the directory spells it; empty when the file has none
    QByteArray bytes; // may lie in the file's bytes, valid while they are
    // Whether FreeXL reads this stream too: it takes the first entry of the
    // directory's first sector named exactly "Workbook" or "Book".
    bool freeXlTakesIt = false;
};

// An .xls is an OLE2 compound file: a header, then sectors of 512 or 4096
// bytes, chained through a sector table, one chain holding the directory of
// 128-byte entries. FreeXL trusts these structures and reads past its
// buffers on a damaged one, so the container is checked before FreeXL sees
// it: the header, the sector size, every sector number the tables hold
// (inside the file, no chain running in a loop) and every directory entry's
// name length (at most 64 bytes, even). Throws SheetError.
WorkbookStream checkCompoundFile(QByteArrayView file);

} // namespace platform::sheets

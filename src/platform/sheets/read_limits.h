#pragma once

#include <QtGlobal>

namespace platform::sheets {

// How much of an untrusted workbook a read accepts: beyond these the read
// fails instead of filling memory. The sheet's grid is bounded anyway by
// the spreadsheet's own 1,048,576 rows and 16,384 columns.
struct ReadLimits {
    qint64 maxUnpackedBytes = 256LL * 1024 * 1024; // all parts inflated, or the .xls file
    qint64 maxCells = 4'000'000;                   // cells holding a value, and shared texts

    // The process that reads an .xls (xls_reader_process.h): its memory,
    // its processor time, and how long the program waits for it.
    qint64 readerAddressSpace = 2LL * 1024 * 1024 * 1024;
    int readerCpuSeconds = 20;
    int readerWallMilliseconds = 30'000;

    // Throws SheetError when one more cell would pass maxCells.
    void checkRoomForCell(qint64 cellsSoFar) const;
};

} // namespace platform::sheets

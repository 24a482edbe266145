/*
 * Refuses one more cell once the count reaches maxCells: with 4,000,000 stored, the 4,000,001st
 * throws.
 */
#include "read_limits.h"

#include "platform/sheets/sheet_error.h"

namespace platform::sheets {

void ReadLimits::checkRoomForCell(qint64 cellsSoFar) const {
    if (cellsSoFar >= maxCells)
        throw SheetError(QStringLiteral("超过 %1 个单元格，不予读取。").arg(maxCells));
}

} // namespace platform::sheets

/*
 * Turns an A1-style reference into a row and column inside the grid, and spells the places that
 * messages name.
 */
#include "cell_reference.h"

namespace platform::sheets {

std::optional<CellPosition> parseCellReference(QStringView reference) {
    qsizetype i = 0;
    int column = 0;
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z'; ++i) {
        // Letters count from 1 in base 26, so "AB" is 1 × 26 + 2 = 28. Only capitals count, and
        // the check after each letter stops a long run from overflowing.
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
        if (column > maxSheetColumns)
            return std::nullopt;
    }
    // At least one letter must come first, and at least one character must follow it.
    if (column == 0 || i == reference.size())
        return std::nullopt;
    int row = 0;
    for (; i < reference.size(); ++i) {
        if (reference[i] < u'0' || reference[i] > u'9')
            return std::nullopt;
        row = row * 10 + (reference[i].unicode() - u'0');
        if (row > maxSheetRows)
            return std::nullopt;
    }
    // Leading zeros are taken, so "A01" is row 1, but row 0 is refused.
    if (row == 0)
        return std::nullopt;
    return CellPosition{row, column};
}

QString sheetPlace(const QString& sheet) {
    return QStringLiteral("工作表“%1”").arg(sheet);
}

QString cellPlace(int row, int column) {
    return QStringLiteral("第 %1 行第 %2 列").arg(row).arg(column);
}

} // namespace platform::sheets

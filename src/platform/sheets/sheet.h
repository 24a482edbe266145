#pragma once

#include "platform/sheets/cell.h"

#include <QString>

#include <vector>

namespace platform::sheets {

// The first worksheet of a workbook, as read. Only cells holding a value are
// kept, so a sheet with a lone far-away cell costs no more than that cell.
class Sheet {
public:
    struct Entry {
        int row;    // from 1
        int column; // from 1
        Cell cell;
    };

    Sheet() = default;
    // Where one position appears twice the later entry wins.
    Sheet(QString name, std::vector<Entry> entries);

    QString name() const { return m_name; }
    // The last row and column that hold a value; 0 for an empty sheet.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // Rows and columns from 1; an Empty cell wherever nothing is stored.
    Cell cell(int row, int column) const;
    // Every stored cell, by row, then column.
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    QString m_name;
    std::vector<Entry> m_entries; // ordered by row, then column
    int m_rowCount = 0;
    int m_columnCount = 0;
};

} // namespace platform::sheets

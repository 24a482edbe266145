#pragma once

#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace platform::db {

class Statement;

// The rows of a query's result in one store instead of a value array per
// row: each row is a run of cells, numbers kept as they are, texts as their
// UTF-8 bytes, any other value (BLOB bytes, values set while editing) as a
// QVariant. Values are made when read. A row once stored never changes: an
// edited row is stored again as a new row. Cells and texts fill fixed blocks,
// so growing never copies what is stored, and texts never move.
class RowArena {
public:
    explicit RowArena(int columns = 0) : m_columns(columns) {}
    RowArena(RowArena&&) = default;
    RowArena& operator=(RowArena&&) = default;

    int columnCount() const { return m_columns; }
    // Store the statement's current row, or the values given; the number
    // returned names the row in the calls below.
    int append(const Statement& statement);
    int append(const QVector<QVariant>& values);

    QVariant value(int row, int column) const;
    QVector<QVariant> values(int row) const;
    // The type value(row, column) would have, without making the value.
    int typeId(int row, int column) const;
    // Whether value(row, column) == `value`, a text compared without decoding it.
    bool equals(int row, int column, const QVariant& value) const;

private:
    enum class Kind : quint8 { Null, Integer, Real, Text, Other };
    struct Cell {
        Kind kind = Kind::Null;
        qint32 size = 0; // of a text, in bytes
        union {
            qint64 integer;
            double real;
            const char* text;
            qsizetype other; // in m_others
        };
    };
    // Below the allocator's threshold for mapping fresh pages, so that the
    // blocks of a closed query serve the next one.
    static constexpr qsizetype kBlockCells = 4096;
    static constexpr qsizetype kTextBlock = 64 * 1024;

    const Cell& at(qsizetype index) const {
        return m_cells[size_t(index / kBlockCells)][index % kBlockCells];
    }
    const Cell& cell(int row, int column) const { return at(qsizetype(row) * m_columns + column); }
    static QByteArrayView text(const Cell& c) { return QByteArrayView(c.text, c.size); }
    int beginRow();
    Cell& nextCell() {
        if (m_cellCount++ % kBlockCells == 0)
            addCellBlock();
        return *m_nextCell++;
    }
    void addCellBlock();
    Cell textCell(QByteArrayView bytes);
    Cell otherCell(const QVariant& value);

    int m_columns;
    qsizetype m_cellCount = 0;
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    Cell* m_nextCell = nullptr; // in the last block
    std::vector<std::unique_ptr<char[]>> m_texts;
    char* m_textEnd = nullptr; // where the next text goes in the last block
    qsizetype m_textFree = 0;  // bytes left there
    QVector<QVariant> m_others;
};

} // namespace platform::db

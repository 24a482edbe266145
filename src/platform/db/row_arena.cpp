/*
 * Stores result rows as fixed-size cells appended in row order, taken from a statement's current
 * row or from a vector of values. A row's number is the count of cells before it divided by the
 * column count. A cell sits at row * columns + column, split over blocks of kBlockCells. Texts are
 * copied into shared text blocks, reusing the bytes of the cell directly above when they are
 * equal. Values of other kinds are kept by index in m_others.
 */
#include "platform/db/row_arena.h"

#include "platform/db/statement.h"

#include <cstring>

namespace platform::db {

int RowArena::beginRow() {
    // Example: with 3 columns and 9 cells stored, the next row is 3. qMax keeps a zero-column
    // arena from dividing by zero, and there every row is 0.
    return int(m_cellCount / qMax(m_columns, 1));
}

void RowArena::addCellBlock() {
    // nextCell() calls this each time the cell count reaches a multiple of kBlockCells, so no
    // block is ever grown or moved.
    m_cells.push_back(std::make_unique<Cell[]>(kBlockCells));
    m_nextCell = m_cells.back().get();
}

RowArena::Cell RowArena::textCell(QByteArrayView bytes) {
    Cell c;
    c.kind = Kind::Text;
    c.size = qint32(bytes.size());
    // Record grids repeat dates, categories and names down a column: a text
    // equal to the one above shares its bytes.
    if (m_cellCount >= m_columns) {
        // m_cellCount is the index of the cell being made, so this is the same column one row up.
        const Cell& a = at(m_cellCount - m_columns);
        if (a.kind == Kind::Text && a.size == c.size &&
            std::memcmp(a.text, bytes.data(), size_t(c.size)) == 0) {
            // Sharing the pointer is possible because stored texts never move.
            c.text = a.text;
            return c;
        }
    }
    if (bytes.isEmpty()) {
        // Never a null pointer: an empty text reads back as an empty, not a null, string.
        static const char empty = 0;
        c.text = &empty;
        return c;
    }
    // Room left in the current block is given up when a text doesn't fit. Example: a 70,000-byte
    // text gets a block of exactly that size with 0 bytes free, so the next text starts a new
    // block.
    if (bytes.size() > m_textFree) {
        // A text longer than a block gets a block of its own.
        const qsizetype size = qMax(kTextBlock, bytes.size());
        m_texts.push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
        m_textFree = size;
        m_textEnd = m_texts.back().get();
    }
    c.text = m_textEnd;
    std::memcpy(m_textEnd, bytes.data(), size_t(bytes.size()));
    m_textEnd += bytes.size();
    m_textFree -= bytes.size();
    return c;
}

RowArena::Cell RowArena::otherCell(const QVariant& value) {
    Cell c;
    c.kind = Kind::Other;
    // The cell records only an index; the QVariant itself lives in m_others.
    c.other = m_others.size();
    m_others.append(value);
    return c;
}

int RowArena::append(const Statement& statement) {
    const int row = beginRow();
    for (int i = 0; i < m_columns; ++i) {
        const Statement::Raw raw = statement.raw(i);
        Cell c;
        switch (raw.type) {
        case Statement::Type::Integer:
            c.kind = Kind::Integer;
            c.integer = raw.integer;
            break;
        case Statement::Type::Float:
            c.kind = Kind::Real;
            c.real = raw.real;
            break;
        case Statement::Type::Text:
            c = textCell(raw.bytes);
            break;
        case Statement::Type::Blob:
            // BLOB bytes are copied out into a QByteArray and kept as an Other cell.
            c = otherCell(raw.bytes.toByteArray());
            break;
        case Statement::Type::Null:
            // Null leaves the default cell, of kind Null.
            break;
        }
        nextCell() = c;
    }
    return row;
}

int RowArena::append(const QVector<QVariant>& values) {
    const int row = beginRow();
    for (int i = 0; i < m_columns; ++i) {
        // values must hold at least one entry per column.
        const QVariant& v = values.at(i);
        Cell c;
        // Only types that read back exactly as they were set get a cell of
        // their own kind.
        if (!v.isValid()) {
        } else if (v.typeId() == QMetaType::LongLong) {
            c.kind = Kind::Integer;
            c.integer = v.toLongLong();
        } else if (v.typeId() == QMetaType::Double) {
            c.kind = Kind::Real;
            c.real = v.toDouble();
        } else {
            // Everything else, including a QString or a null of a valid type, is kept whole as a
            // QVariant.
            c = otherCell(v);
        }
        nextCell() = c;
    }
    return row;
}

QVariant RowArena::value(int row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Integer:
        return QVariant(qlonglong(c.integer));
    case Kind::Real:
        return QVariant(c.real);
    case Kind::Text:
        // Texts are decoded from UTF-8 on each read.
        return QVariant(QString::fromUtf8(text(c)));
    case Kind::Other:
        return m_others.at(c.other);
    case Kind::Null:
        break;
    }
    return QVariant();
}

QVector<QVariant> RowArena::values(int row) const {
    QVector<QVariant> out;
    out.reserve(m_columns);
    for (int i = 0; i < m_columns; ++i)
        out.append(value(row, i));
    return out;
}

int RowArena::typeId(int row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Integer:
        return QMetaType::LongLong;
    case Kind::Real:
        return QMetaType::Double;
    case Kind::Text:
        return QMetaType::QString;
    case Kind::Other:
        return m_others.at(c.other).typeId();
    case Kind::Null:
        break;
    }
    return QMetaType::UnknownType;
}

bool RowArena::equals(int row, int column, const QVariant& wanted) const {
    const Cell& c = cell(row, column);
    // A stored text and a QString compare case-sensitively, straight from the UTF-8 bytes; any
    // other pair compares as made values with QVariant equality.
    if (c.kind == Kind::Text && wanted.typeId() == QMetaType::QString)
        return QtPrivate::compareStrings(
                   QUtf8StringView(text(c)),
                   QStringView(*static_cast<const QString*>(wanted.constData())),
                   Qt::CaseSensitive) == 0;
    return value(row, column) == wanted;
}

} // namespace platform::db

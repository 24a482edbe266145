#include "platform/richtext/rtf_content.h"

#include "platform/richtext/pictures.h"

#include <QSet>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace platform::richtext {

namespace {

constexpr int kDefaultCellTwips = 1440;

// The grid the toolkit builds for a table and the cells that hold the
// file's cells, merged ones spanning several.
struct TableAnchor {
    int row, col, rowSpan, colSpan;
    int cell; // the file's cell, by its place in its row
};

struct TableGrid {
    QList<int> edges; // right edges of the columns, in twips
    int rows = 0;
    int cols = 0;
    QList<TableAnchor> anchors;
};

// A cell's right edge: its own, or a default width past the edge before it.
int rightEdge(int right, int before) {
    return right > before ? right : before + kDefaultCellTwips;
}

// `Table` gives rows(), cells(row) and cell(row, i), whose right edge and
// merges lay out the grid.
template <class Table> TableGrid gridOf(const Table& t) {
    TableGrid grid;
    QList<int>& edges = grid.edges;
    const int rows = grid.rows = t.rows();
    // The column grid is every distinct right edge of every row; a set tells
    // them apart, as a hostile file may give every row edges of its own.
    QSet<int> seen;
    int widest = 1;
    for (int r = 0; r < rows; ++r) {
        int last = 0;
        for (int i = 0; i < t.cells(r); ++i) {
            last = rightEdge(t.cell(r, i).right, last);
            if (!seen.contains(last)) {
                seen.insert(last);
                edges.append(last);
            }
        }
        widest = qMax(widest, t.cells(r));
    }
    std::sort(edges.begin(), edges.end());
    // More distinct cell edges than a table can have: a broken or hostile
    // file. Lay the cells out by their order in the row.
    const bool byOrder = edges.size() > kMaxTableColumns;
    if (byOrder) {
        edges.clear();
        for (int i = 1; i <= widest; ++i)
            edges.append(i * kDefaultCellTwips);
    }
    const int cols = grid.cols = int(edges.size());
    QList<TableAnchor>& anchors = grid.anchors;
    QHash<int, int> openVertical; // start column -> anchor index
    for (int r = 0; r < rows; ++r) {
        int left = 0;
        int lastAnchor = -1;
        for (int i = 0; i < t.cells(r); ++i) {
            const auto& cell = t.cell(r, i);
            const int right = byOrder ? (i + 1) * kDefaultCellTwips : rightEdge(cell.right, left);
            const int start = qMin(
                cols - 1, int(std::upper_bound(edges.begin(), edges.end(), left) - edges.begin()));
            const int end = int(std::find(edges.begin(), edges.end(), right) - edges.begin());
            left = right;
            const int span = qMax(1, end - start + 1);
            if (cell.hMerged && lastAnchor >= 0) {
                anchors[lastAnchor].colSpan += span;
                continue;
            }
            if (cell.vMerged && openVertical.contains(start)) {
                TableAnchor& above = anchors[openVertical.value(start)];
                if (above.row + above.rowSpan == r) {
                    above.rowSpan += 1;
                    lastAnchor = -1;
                    continue;
                }
            }
            anchors.append({r, start, 1, span, i});
            lastAnchor = int(anchors.size()) - 1;
            if (cell.vMergeFirst)
                openVertical.insert(start, lastAnchor);
            else
                openVertical.remove(start);
        }
    }
    return grid;
}

// The rows of a table read for building.
struct BuiltRows {
    const RtfTable& table;
    int rows() const { return int(table.rows.size()); }
    int cells(int r) const { return int(table.rows[r].size()); }
    const RtfCell& cell(int r, int i) const { return table.rows[r][i]; }
};

class Builder {
public:
    explicit Builder(const RtfContent& content) : m_content(content) {}

    void items(QTextCursor& cursor, bool fresh) {
        for (const auto& item : m_content.items) {
            if (const auto* p = std::get_if<RtfParagraph>(&item)) {
                paragraph(cursor, *p, fresh);
                fresh = false;
            } else {
                table(cursor, std::get<RtfTable>(item));
                fresh = true;
            }
        }
    }

private:
    // `cellStart`: the block opens a table cell, whose start mark holds the
    // cell's own format, so its character format stays.
    void paragraph(QTextCursor& cursor, const RtfParagraph& p, bool fresh, bool cellStart = false) {
        if (fresh) {
            cursor.setBlockFormat(p.block);
            if (!cellStart)
                cursor.setBlockCharFormat(p.mark);
        } else if (m_started) {
            cursor.insertBlock(p.block, p.mark);
        }
        m_started = true;
        if (m_content.lists.contains(p.list)) {
            if (QTextList* list = m_lists.value(p.list))
                list->add(cursor.block());
            else
                m_lists.insert(p.list, cursor.createList(m_content.lists.value(p.list)));
        }
        for (const RtfRun& run : p.runs) {
            if (run.picture.isEmpty())
                cursor.insertText(run.text, run.format);
            else
                Pictures::insert(cursor, run.picture, run.shown);
        }
    }

    void table(QTextCursor& cursor, const RtfTable& t) {
        const TableGrid grid = gridOf(BuiltRows{t});
        const QList<int>& edges = grid.edges;
        const int rows = grid.rows;
        const int cols = grid.cols;
        if (rows == 0 || cols == 0)
            return;
        QTextTableFormat tf;
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorder(1);
        tf.setBorderCollapse(true);
        // A table sized in percent of the text width keeps that share of the
        // editor's width; its \cellx only give the columns' proportions.
        if (t.widthPercent > 0)
            tf.setWidth(QTextLength(QTextLength::PercentageLength, t.widthPercent));
        QList<QTextLength> widths;
        int previous = 0;
        for (int e : edges) {
            widths.append(
                t.widthPercent > 0
                    ? QTextLength(QTextLength::PercentageLength,
                                  (e - previous) * 100.0 / qMax(1, edges.last()))
                    : QTextLength(QTextLength::FixedLength, double(e - previous) / kTwipsPerPixel));
            previous = e;
        }
        tf.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(rows, cols, tf);

        for (const TableAnchor& a : grid.anchors) {
            const int rowSpan = qMin(a.rowSpan, rows - a.row);
            const int colSpan = qMin(a.colSpan, cols - a.col);
            if (rowSpan > 1 || colSpan > 1)
                table->mergeCells(a.row, a.col, rowSpan, colSpan);
        }
        for (const TableAnchor& a : grid.anchors) {
            QTextTableCell cell = table->cellAt(a.row, a.col);
            if (!cell.isValid() || cell.row() != a.row || cell.column() != a.col)
                continue; // swallowed by an overlapping merge in a broken file
            const RtfCell& read = t.rows[a.row][a.cell];
            if (read.background.isValid()) {
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBackground(read.background);
                cell.setFormat(cf);
            }
            QTextCursor inCell = cell.firstCursorPosition();
            Builder inner(m_content);
            inner.m_lists = m_lists;
            bool fresh = true;
            for (const RtfParagraph& p : read.paragraphs) {
                inner.paragraph(inCell, p, fresh, fresh);
                fresh = false;
            }
            m_lists = inner.m_lists;
        }
        cursor.setPosition(table->lastPosition() + 1);
        m_started = true;
    }

    const RtfContent& m_content;
    QHash<int, QTextList*> m_lists;
    bool m_started = false;
};

} // namespace

EditBlock::EditBlock(QTextCursor& cursor) : m_cursor(cursor) {
    m_cursor.beginEditBlock();
}

EditBlock::~EditBlock() {
    m_cursor.endEditBlock();
}

void RtfCell::countParagraph(const ParagraphTally& paragraph) {
    if (counted++ > 0)
        tally.nextParagraph();
    tally.continueWith(paragraph);
}

void RtfCell::appendParagraphs(const RtfCell& more) {
    paragraphs += more.paragraphs;
    if (more.counted == 0)
        return;
    if (counted > 0)
        tally.nextParagraph();
    tally.continueWith(more.tally);
    counted += more.counted;
}

void RtfCell::takeShape(const RtfCell& definition) {
    right = definition.right;
    hMergeFirst = definition.hMergeFirst;
    hMerged = definition.hMerged;
    vMergeFirst = definition.vMergeFirst;
    vMerged = definition.vMerged;
    background = definition.background;
}

void RtfTableTally::addRow(const QList<RtfCell>& row) {
    for (const RtfCell& cell : row) {
        const bool empty = cell.tally.paragraphs() == 1 && cell.tally.longestParagraph() == 0;
        m_cells.append({cell.right, cell.hMerged, cell.vMergeFirst, cell.vMerged,
                        empty ? -1 : int(m_contents.size())});
        if (!empty)
            m_contents.append(cell.tally);
    }
    m_rowEnds.append(int(m_cells.size()));
}

// As Builder::table builds the table.
void RtfTableTally::addTo(ParagraphTally& tally) {
    struct Rows {
        const RtfTableTally& table;
        int start(int r) const { return r == 0 ? 0 : table.m_rowEnds[r - 1]; }
        int rows() const { return int(table.m_rowEnds.size()); }
        int cells(int r) const { return table.m_rowEnds[r] - start(r); }
        const Cell& cell(int r, int i) const { return table.m_cells[start(r) + i]; }
    };
    const Rows rows{*this};
    const TableGrid grid = gridOf(rows);
    for (const TableAnchor& a : grid.anchors) {
        tally.nextParagraph();
        const int content = rows.cell(a.row, a.cell).content;
        if (content >= 0)
            tally.continueWith(m_contents[content]);
    }
    tally.nextParagraphs(qsizetype(grid.rows) * grid.cols - grid.anchors.size());
    // The paragraph after the table.
    tally.nextParagraph();
    *this = RtfTableTally();
}

void RtfContent::build(QTextCursor& cursor, bool fresh) const {
    const EditBlock block(cursor);
    Builder(*this).items(cursor, fresh);
}

} // namespace platform::richtext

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
    const RtfCell* cell;
};

struct TableGrid {
    QList<int> edges; // right edges of the columns, in twips
    int rows = 0;
    int cols = 0;
    QList<TableAnchor> anchors;
};

TableGrid gridOf(const RtfTable& t) {
    TableGrid grid;
    QList<int>& edges = grid.edges;
    // The column grid is every distinct right edge of every row; a set tells
    // them apart, as a hostile file may give every row edges of its own.
    QList<QList<int>> rights;
    QSet<int> seen;
    for (const auto& row : t.rows) {
        QList<int> r;
        int last = 0;
        for (const RtfCell& cell : row) {
            last = cell.right > last ? cell.right : last + kDefaultCellTwips;
            r.append(last);
            if (!seen.contains(last)) {
                seen.insert(last);
                edges.append(last);
            }
        }
        rights.append(r);
    }
    std::sort(edges.begin(), edges.end());
    if (edges.size() > kMaxTableColumns) {
        // More distinct cell edges than a table can have: a broken or
        // hostile file. Lay the cells out by their order in the row.
        int widest = 1;
        for (const auto& row : t.rows)
            widest = qMax(widest, int(row.size()));
        edges.clear();
        for (int i = 1; i <= widest; ++i)
            edges.append(i * kDefaultCellTwips);
        for (auto& r : rights)
            for (int i = 0; i < r.size(); ++i)
                r[i] = (i + 1) * kDefaultCellTwips;
    }
    const int rows = grid.rows = int(t.rows.size());
    const int cols = grid.cols = int(edges.size());
    QList<TableAnchor>& anchors = grid.anchors;
    QHash<int, int> openVertical; // start column -> anchor index
    for (int r = 0; r < rows; ++r) {
        int left = 0;
        int lastAnchor = -1;
        for (int i = 0; i < t.rows[r].size(); ++i) {
            const RtfCell& cell = t.rows[r][i];
            const int right = rights[r][i];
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
            anchors.append({r, start, 1, span, &cell});
            lastAnchor = int(anchors.size()) - 1;
            if (cell.vMergeFirst)
                openVertical.insert(start, lastAnchor);
            else
                openVertical.remove(start);
        }
    }
    return grid;
}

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
        const TableGrid grid = gridOf(t);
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
            if (a.cell->background.isValid()) {
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBackground(a.cell->background);
                cell.setFormat(cf);
            }
            QTextCursor inCell = cell.firstCursorPosition();
            Builder inner(m_content);
            inner.m_lists = m_lists;
            bool fresh = true;
            for (const RtfParagraph& p : a.cell->paragraphs) {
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

namespace {

void tallyRuns(ParagraphTally& tally, const RtfParagraph& p) {
    for (const RtfRun& run : p.runs) {
        if (run.picture.isEmpty())
            tally.addText(run.text);
        else
            tally.addObject();
    }
}

// The toolkit makes every cell of the grid, merged ones too, before the
// merges join them; the file's paragraphs go into the cells that hold them.
void tallyTable(ParagraphTally& tally, const RtfTable& t) {
    const TableGrid grid = gridOf(t);
    const qsizetype cells = qsizetype(grid.rows) * grid.cols;
    for (qsizetype i = grid.anchors.size(); i < cells; ++i)
        tally.nextParagraph();
    for (const TableAnchor& a : grid.anchors) {
        tally.nextParagraph();
        bool first = true;
        for (const RtfParagraph& p : a.cell->paragraphs) {
            if (!first)
                tally.nextParagraph();
            first = false;
            tallyRuns(tally, p);
        }
    }
    // The paragraph after the table.
    tally.nextParagraph();
}

} // namespace

// As Builder::items builds the content.
ParagraphTally RtfContent::paragraphs() const {
    ParagraphTally tally;
    bool fresh = true;
    for (const auto& item : items) {
        if (const auto* p = std::get_if<RtfParagraph>(&item)) {
            if (!fresh)
                tally.nextParagraph();
            fresh = false;
            tallyRuns(tally, *p);
        } else {
            tallyTable(tally, std::get<RtfTable>(item));
            fresh = true;
        }
    }
    return tally;
}

void RtfContent::build(QTextCursor& cursor, bool fresh) const {
    const EditBlock block(cursor);
    Builder(*this).items(cursor, fresh);
}

} // namespace platform::richtext

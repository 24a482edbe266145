#pragma once

#include "platform/richtext/paragraph_tally.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <variant>

class QTextCursor;

namespace platform::richtext {

// RTF measures in twips; the editor in pixels at 96 dpi.
constexpr int kTwipsPerPixel = 15;
// Word's own limit of columns in a table.
constexpr int kMaxTableColumns = 63;
// Word's widest page, 22 inches: no cell edge lies beyond it.
constexpr int kMaxCellTwips = 22 * 1440;
// The unit of \trftsWidth that gives the row's width in 1/50 percent.
constexpr int kWidthInFiftiethsOfAPercent = 2;

// What the RTF reader collects before it builds the document: paragraphs and
// tables in order, so a table can be laid out once all its rows are known.
struct RtfRun {
    QString text;
    QTextCharFormat format;
    QByteArray picture; // a picture run has bytes and no text
    QSize shown;
};

struct RtfParagraph {
    QTextBlockFormat block;
    QTextCharFormat mark; // the paragraph's own character format
    int list = -1;        // key into RtfContent::lists
    int listLevel = 0;    // \ilvl, until the lists are resolved
    QList<RtfRun> runs;
};

struct RtfCell {
    int right = 0; // right edge in twips, from \cellx
    bool hMergeFirst = false, hMerged = false, vMergeFirst = false, vMerged = false;
    QColor background;
    QList<RtfParagraph> paragraphs;
    // While the reader only counts: how many paragraphs the cell has, and
    // their tally.
    int counted = 0;
    ParagraphTally tally;

    bool hasParagraphs() const { return !paragraphs.isEmpty() || counted > 0; }
    // A paragraph read into the cell, when only counting.
    void countParagraph(const ParagraphTally& paragraph);
    // The paragraphs of `more` after the cell's own.
    void appendParagraphs(const RtfCell& more);
    // The edge, merges and colour of `definition`; the paragraphs stay.
    void takeShape(const RtfCell& definition);
};

struct RtfTable {
    QList<QList<RtfCell>> rows;
    // The table's width in percent of the text width, from its first row's
    // \trftsWidth2\trwWidth; 0 when the columns are fixed by \cellx alone.
    double widthPercent = 0;
};

struct RtfContent {
    QList<std::variant<RtfParagraph, RtfTable>> items;
    QHash<int, QTextListFormat> lists;

    // Builds the content at the cursor. `fresh`: the cursor's block is empty
    // and takes the first paragraph's formats.
    void build(QTextCursor& cursor, bool fresh) const;
};

// A table as the reader counts it, without its content: each cell's edge
// and merges and the tally of its paragraphs, in a few bytes, since a file
// within the size bound may hold millions of cells.
class RtfTableTally {
public:
    void addRow(const QList<RtfCell>& row);
    bool isEmpty() const { return m_rowEnds.isEmpty(); }
    // Adds the paragraphs build() makes of the table, after the current one,
    // which ends, to `tally`, and forgets the table. Every cell of the
    // table's grid is a paragraph at least, merged cells too: the toolkit
    // makes each before merging them; what a merge takes away was never
    // built into it.
    void addTo(ParagraphTally& tally);

private:
    struct Cell {
        int right;
        bool hMerged, vMergeFirst, vMerged;
        int content; // into m_contents; -1: one empty paragraph
    };
    QList<Cell> m_cells;
    QList<int> m_rowEnds; // into m_cells
    QList<ParagraphTally> m_contents;
};

// One editing operation for as long as it lives, closed however the scope ends.
class EditBlock {
public:
    explicit EditBlock(QTextCursor& cursor);
    ~EditBlock();
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor& m_cursor;
};

} // namespace platform::richtext

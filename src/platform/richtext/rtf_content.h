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

    // The paragraphs build() makes of the content, a picture counting as
    // one character. Every cell of a table's grid is one at least, merged
    // cells too: the toolkit makes each before merging them.
    ParagraphTally paragraphs() const;

    // Builds the content at the cursor. `fresh`: the cursor's block is empty
    // and takes the first paragraph's formats.
    void build(QTextCursor& cursor, bool fresh) const;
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

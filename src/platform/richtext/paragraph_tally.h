#pragma once

#include <QStringView>

namespace platform::richtext {

// The paragraphs and lines of text as the editor builds and lays them out.
// Text inserted into it starts a new paragraph at every line feed, carriage
// return (CR LF as one), paragraph separator and the toolkit's frame marks,
// wherever they stand; so a file is measured here, not by its own lines or
// \par. Inside a paragraph the layout breaks the line at a line separator
// (Shift+Enter, RTF's \line), which stays a character of the paragraph.
class ParagraphTally {
public:
    // Text that goes into the current paragraph as one insertion.
    void addText(QStringView text);
    // A picture: one character of the current paragraph.
    void addObject();
    // The current paragraph ends and a new one starts.
    void nextParagraph();
    // Ends the current paragraph and `count` - 1 empty ones after it.
    void nextParagraphs(qsizetype count);
    // Goes on with the paragraphs of `other`, tallied on their own, from
    // the current paragraph, which must be empty: it becomes the first of
    // them, and the last of them the current one.
    void continueWith(const ParagraphTally& other);

    qsizetype paragraphs() const { return m_ended + 1; }
    // The characters of the longest line, without the break that ends it.
    qsizetype longestLine() const { return qMax(m_longestLine, m_line); }
    // The characters of the longest paragraph, its line breaks included.
    qsizetype longestParagraph() const { return qMax(m_longestParagraph, m_paragraph); }

private:
    void nextLine();

    qsizetype m_ended = 0;
    // Of the current line and paragraph.
    qsizetype m_line = 0;
    qsizetype m_paragraph = 0;
    // Of those that ended.
    qsizetype m_longestLine = 0;
    qsizetype m_longestParagraph = 0;
};

} // namespace platform::richtext

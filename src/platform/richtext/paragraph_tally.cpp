/*
 * Counts the paragraphs of text fed in and the longest line and longest paragraph in characters. A
 * line separator ends only a line and still counts as a character of its paragraph; a paragraph
 * break ends both and is counted in neither. Tallies made separately are joined with continueWith.
 */
#include "platform/richtext/paragraph_tally.h"

namespace platform::richtext {

namespace {

// The toolkit marks where a frame begins and ends with these two
// noncharacters, and takes them in inserted text as paragraph ends.
constexpr char16_t kFrameStart = 0xfdd0;
constexpr char16_t kFrameEnd = 0xfdd1;

bool breaksParagraph(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == kFrameStart ||
           c == kFrameEnd;
}

} // namespace

void ParagraphTally::addText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Example "ab", line separator, "c": lines of 2 and 1, one paragraph of 4.
        if (text[i] == QChar::LineSeparator) {
            ++m_paragraph;
            nextLine();
        } else if (!breaksParagraph(text[i])) {
            ++m_line;
            ++m_paragraph;
        } else {
            // CR LF counts as one break: "a\r\nb" gives 2 paragraphs, not 3.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            nextParagraph();
        }
    }
}

void ParagraphTally::addObject() {
    ++m_line;
    ++m_paragraph;
}

void ParagraphTally::nextLine() {
    m_longestLine = qMax(m_longestLine, m_line);
    m_line = 0;
}

void ParagraphTally::nextParagraph() {
    nextLine();
    // nextLine runs first, so the last line of the paragraph is weighed as well.
    m_longestParagraph = qMax(m_longestParagraph, m_paragraph);
    m_paragraph = 0;
    ++m_ended;
}

void ParagraphTally::nextParagraphs(qsizetype count) {
    if (count <= 0)
        return;
    nextParagraph();
    // Only the first paragraph can set a new maximum; the empty ones after it just add to the
    // count, e.g. count 3 adds 3 ended paragraphs. A count of 0 or less changes nothing.
    m_ended += count - 1;
}

void ParagraphTally::continueWith(const ParagraphTally& other) {
    Q_ASSERT(m_paragraph == 0);
    m_ended += other.m_ended;
    m_longestLine = qMax(m_longestLine, other.m_longestLine);
    m_longestParagraph = qMax(m_longestParagraph, other.m_longestParagraph);
    // The other tally's maxima already cover its ended paragraphs; its open line and paragraph
    // become the current ones.
    m_line = other.m_line;
    m_paragraph = other.m_paragraph;
}

} // namespace platform::richtext

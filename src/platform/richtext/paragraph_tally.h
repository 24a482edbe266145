#pragma once

#include <QStringView>

namespace platform::richtext {

// The paragraphs of text as the editor builds them. Text inserted into it
// starts a new paragraph at every line feed, carriage return (CR LF as
// one), paragraph separator and the toolkit's frame marks, wherever they
// stand; so a file is measured here, not by its own lines or \par.
class ParagraphTally {
public:
    // Text that goes into the current paragraph as one insertion.
    void addText(QStringView text);
    // A picture: one character of the current paragraph.
    void addObject();
    // The current paragraph ends and a new one starts.
    void nextParagraph();

    qsizetype paragraphs() const { return m_ended + 1; }
    // The characters of the longest paragraph.
    qsizetype longest() const { return qMax(m_longest, m_length); }

private:
    qsizetype m_ended = 0;
    qsizetype m_length = 0; // of the current paragraph
    qsizetype m_longest = 0;
};

} // namespace platform::richtext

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
        if (!breaksParagraph(text[i])) {
            ++m_length;
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        nextParagraph();
    }
}

void ParagraphTally::addObject() {
    ++m_length;
}

void ParagraphTally::nextParagraph() {
    m_longest = qMax(m_longest, m_length);
    m_length = 0;
    ++m_ended;
}

} // namespace platform::richtext

/*
 * Passes a part's bytes on to an XML parser while a small tag scanner checks nesting depth,
 * attributes per element and the part's encoding before the parser reads them. readData fills the
 * caller's buffer from the source and hands each byte to feed. Once XmlEncoding has decided the
 * unit width from the first four bytes, feed groups bytes into units. unit counts lines and lets
 * XmlEncoding follow the declaration, and step advances the tag state. The first failure is kept,
 * and every later read returns -1.
 */
#include "xml_bounds.h"

#include <QStringView>

namespace platform::sheets {

namespace {

// The units that may follow "<!"; matching either one to its end enters the comment or CDATA
// state.
constexpr QStringView kComment = u"--";
constexpr QStringView kCData = u"[CDATA[";

// True when `whole` has a unit at position `matched` and it equals `next`; past the end of `whole`
// it is false, so a longer input stops matching.
bool prefixOf(QStringView whole, int matched, char16_t next) {
    return matched < whole.size() && whole[matched] == next;
}

} // namespace

XmlBoundsCheck::XmlBoundsCheck(QIODevice& source) : m_source(source) {
    QIODevice::open(QIODevice::ReadOnly);
}

qint64 XmlBoundsCheck::readData(char* data, qint64 maxSize) {
    if (!m_failure.isEmpty())
        return -1;
    // Whole blocks, so the reader's first one holds the XML declaration.
    qint64 n = 0;
    while (n < maxSize) {
        const qint64 got = m_source.read(data + n, maxSize - n);
        // A read of 0 or -1 after some bytes ends the loop and returns the bytes so far; with none
        // gathered, that result passes on as end or error.
        if (got <= 0) {
            if (n == 0)
                return got;
            break;
        }
        n += got;
    }
    for (qint64 i = 0; i < n; ++i)
        if (!feed(uchar(data[i])))
            return i; // the parser never sees the tag that broke the bound
    return n;
}

bool XmlBoundsCheck::feed(uchar byte) {
    // Until decide has run, unitBytes is 0, so bytes gather in m_pending. UTF-8 bytes go to unit
    // one by one, because the bytes of a multibyte sequence never equal the ASCII characters the
    // scanner looks for.
    if (m_encoding.unitBytes() == 1)
        return unit(byte);
    m_pending.append(char(byte));
    if (!m_encoding.decided()) {
        // The reader too decides on the first four bytes.
        if (m_pending.size() < 4)
            return true;
        if (!m_encoding.decide(m_pending))
            return fail(m_encoding.failure());
        // Once decided, the four held bytes are fed again, now taking the one-byte or two-byte
        // path; UTF-16LE "<\0?\0" yields the units '<' and '?'.
        const QByteArray bytes = std::exchange(m_pending, {});
        for (char b : bytes)
            if (!feed(uchar(b)))
                return false;
        return true;
    }
    if (m_pending.size() < 2)
        return true;
    const uchar first = uchar(m_pending[0]);
    const uchar second = uchar(m_pending[1]);
    m_pending.clear();
    // Bytes 0x3C 0x00 give 0x003C ('<') in little-endian order and 0x3C00 in big-endian order.
    return unit(m_encoding.bigEndian() ? char16_t(first << 8 | second)
                                       : char16_t(second << 8 | first));
}

// Lines are counted before the checks, so failureLine gives the line of the unit that broke a
// bound.
bool XmlBoundsCheck::unit(char16_t c) {
    if (c == u'\n')
        ++m_line;
    if (!m_encoding.follow(c))
        return fail(m_encoding.failure());
    return step(c);
}

bool XmlBoundsCheck::fail(const QString& why) {
    m_failure = why;
    setErrorString(why);
    return false;
}

bool XmlBoundsCheck::step(char16_t c) {
    switch (m_state) {
    case State::Text:
        if (c == u'<')
            m_state = State::TagOpen;
        break;
    case State::TagOpen:
        if (c == u'/') {
            m_state = State::EndTag;
        } else if (c == u'!') {
            m_state = State::Bang;
            m_bangMatched = 0;
        } else if (c == u'?') {
            m_state = State::Pi;
            m_last = 0;
        } else {
            // Depth rises on the first unit of a start tag's name and is checked there, so the
            // 257th nested start tag fails.
            if (++m_depth > maxXmlDepth)
                return fail(QStringLiteral("元素嵌套超过 %1 层。").arg(maxXmlDepth));
            m_state = State::StartTag;
            m_attributes = 0;
            m_quote = 0;
            m_last = c;
        }
        break;
    case State::StartTag:
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == u'"' || c == u'\'') {
            m_quote = c;
        } else if (c == u'=') {
            // Attributes are counted by '=' outside quotes, so an '=' inside a quoted value is not
            // counted.
            if (++m_attributes > maxXmlAttributes)
                return fail(QStringLiteral("一个元素的属性超过 %1 个。").arg(maxXmlAttributes));
        } else if (c == u'>') {
            // m_last is the unit before '>', so "<br/>" leaves the depth where it was before the
            // tag.
            if (m_last == u'/')
                --m_depth; // an empty element closes itself
            m_state = State::Text;
        }
        m_last = c;
        break;
    case State::EndTag:
        if (c == u'>') {
            // An end tag with no open element keeps the depth at zero instead of taking it below.
            m_depth = qMax(m_depth - 1, 0);
            m_state = State::Text;
        }
        break;
    case State::Bang:
        // "<!-" can continue only the comment prefix and "<![" only the CDATA prefix;
        // m_bangMatched counts the units matched so far.
        if (prefixOf(kComment, m_bangMatched, c) || prefixOf(kCData, m_bangMatched, c)) {
            ++m_bangMatched;
            if (m_bangMatched == kComment.size() && c == u'-')
                m_state = State::Comment;
            else if (m_bangMatched == kCData.size() && c == u'[')
                m_state = State::CData;
            m_last = m_lastButOne = 0;
        } else {
            // Anything else, such as a DOCTYPE, is a declaration; the unit is stepped again in the
            // new state so that a '[' or '>' here is seen.
            m_state = State::Declaration;
            m_subsetDepth = 0;
            return step(c);
        }
        break;
    case State::Declaration:
        // Brackets of an internal subset are counted, so a '>' that closes a markup declaration
        // inside one does not end the outer declaration.
        if (c == u'[')
            ++m_subsetDepth;
        else if (c == u']')
            m_subsetDepth = qMax(m_subsetDepth - 1, 0);
        else if (c == u'>' && m_subsetDepth == 0)
            m_state = State::Text;
        break;
    case State::Comment:
    case State::CData: {
        const char16_t closer = m_state == State::Comment ? u'-' : u']';
        // Comments end at "-->" and CDATA at "]]>"; m_last and m_lastButOne hold the two units
        // before the '>'.
        if (c == u'>' && m_last == closer && m_lastButOne == closer)
            m_state = State::Text;
        m_lastButOne = m_last;
        m_last = c;
        break;
    }
    case State::Pi:
        // Processing instructions end at "?>"; the XML declaration also ends here, and XmlEncoding
        // checks its content separately.
        if (c == u'>' && m_last == u'?')
            m_state = State::Text;
        m_last = c;
        break;
    }
    return true;
}

} // namespace platform::sheets

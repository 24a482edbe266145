#include "xml_bounds.h"

#include <QStringView>

namespace platform::sheets {

namespace {

constexpr QStringView kComment = u"--";
constexpr QStringView kCData = u"[CDATA[";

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
    const qint64 n = m_source.read(data, maxSize);
    for (qint64 i = 0; i < n; ++i)
        if (!feed(uchar(data[i])))
            return i; // the parser never sees the tag that broke the bound
    return n;
}

bool XmlBoundsCheck::feed(uchar byte) {
    if (m_unitBytes == 1)
        return unit(byte);
    m_pending.append(char(byte));
    if (m_unitBytes == 0) {
        if (m_pending.size() < 2)
            return true;
        // A byte order mark, or "<" as the first of two bytes.
        const QByteArray head = m_pending.left(2);
        const bool littleEndian = head == "\xFF\xFE" || head == QByteArray("<\0", 2);
        const bool bigEndian = head == "\xFE\xFF" || head == QByteArray("\0<", 2);
        m_unitBytes = littleEndian || bigEndian ? 2 : 1;
        m_bigEndian = bigEndian;
        const QByteArray bytes = std::exchange(m_pending, {});
        for (char b : bytes)
            if (!feed(uchar(b)))
                return false;
        return true;
    }
    if (m_pending.size() < m_unitBytes)
        return true;
    char16_t c = uchar(m_pending[0]);
    if (m_unitBytes == 2)
        c = m_bigEndian ? char16_t(c << 8 | uchar(m_pending[1]))
                        : char16_t(uchar(m_pending[1]) << 8 | c);
    m_pending.clear();
    return unit(c);
}

bool XmlBoundsCheck::unit(char16_t c) {
    if (c == u'\n')
        ++m_line;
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
            if (++m_attributes > maxXmlAttributes)
                return fail(QStringLiteral("一个元素的属性超过 %1 个。").arg(maxXmlAttributes));
        } else if (c == u'>') {
            if (m_last == u'/')
                --m_depth; // an empty element closes itself
            m_state = State::Text;
        }
        m_last = c;
        break;
    case State::EndTag:
        if (c == u'>') {
            m_depth = qMax(m_depth - 1, 0);
            m_state = State::Text;
        }
        break;
    case State::Bang:
        if (prefixOf(kComment, m_bangMatched, c) || prefixOf(kCData, m_bangMatched, c)) {
            ++m_bangMatched;
            if (m_bangMatched == kComment.size() && c == u'-')
                m_state = State::Comment;
            else if (m_bangMatched == kCData.size() && c == u'[')
                m_state = State::CData;
            m_last = m_lastButOne = 0;
        } else {
            m_state = State::Declaration;
            m_subsetDepth = 0;
            return step(c);
        }
        break;
    case State::Declaration:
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
        if (c == u'>' && m_last == closer && m_lastButOne == closer)
            m_state = State::Text;
        m_lastButOne = m_last;
        m_last = c;
        break;
    }
    case State::Pi:
        if (c == u'>' && m_last == u'?')
            m_state = State::Text;
        m_last = c;
        break;
    }
    return true;
}

} // namespace platform::sheets

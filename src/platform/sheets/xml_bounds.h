#pragma once

#include "platform/sheets/xml_encoding.h"

#include <QIODevice>
#include <QString>

namespace platform::sheets {

// The deepest nesting and the most attributes on one element that a part of
// a workbook may have. Excel's parts nest about a dozen levels and its
// busiest elements (sheetView, pageSetup, a root with its namespaces) carry
// a few dozen attributes, so both leave room many times over, yet keep the
// parser's memory (which grows with the depth) and its time (which grows
// with the square of one element's attributes) small.
constexpr int maxXmlDepth = 256;
constexpr int maxXmlAttributes = 1000;

// Hands a part's bytes on to the XML parser as they are read, and stops
// them, before the parser sees them, where an element nests too deep or
// takes too many attributes, or the part is in another encoding than UTF-8
// or UTF-16 (xml_encoding.h). Tags are told apart from comments, CDATA,
// processing instructions and quoted values.
class XmlBoundsCheck : public QIODevice {
public:
    explicit XmlBoundsCheck(QIODevice& source);
    bool isSequential() const override { return true; }

    // Empty while the bytes stay within the bounds; else which bound broke.
    QString failure() const { return m_failure; }
    qint64 failureLine() const { return m_line; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class State { Text, TagOpen, StartTag, EndTag, Bang, Comment, CData, Declaration, Pi };

    bool feed(uchar byte);
    bool unit(char16_t c);
    bool step(char16_t c);
    bool fail(const QString& why);

    QIODevice& m_source;
    QString m_failure;
    qint64 m_line = 1;
    XmlEncoding m_encoding;
    QByteArray m_pending; // bytes of a unit not yet whole, or not yet decided
    State m_state = State::Text;
    int m_depth = 0;
    int m_attributes = 0;
    char16_t m_quote = 0;
    char16_t m_last = 0; // the unit before, inside a tag or a comment
    char16_t m_lastButOne = 0;
    int m_bangMatched = 0; // units of "--" or "[CDATA[" seen after "<!"
    int m_subsetDepth = 0; // inside a declaration's [ ]
};

} // namespace platform::sheets

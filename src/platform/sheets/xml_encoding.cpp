/*
 * Decides a part's encoding from its first four bytes, then follows the units of its XML
 * declaration, if there is one, to check that a declared encoding gives the same units. decide
 * sets the unit width and byte order once. follow takes every unit from the start of the part and
 * stops looking once the declaration ends or is found absent. checkDeclared runs at the closing
 * quote of an encoding attribute. A failure keeps its reason in m_failure.
 */
#include "xml_encoding.h"

#include <QStringConverter>
#include <QSysInfo>

namespace platform::sheets {

namespace {

using Encoding = QStringConverter::Encoding;

// The opening a declaration must start with; follow compares units against it one at a time.
constexpr QStringView kOpening = u"<?xml";

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Names of these encodings are matched against the bytes; failing that match gives a different
// message than any other name.
bool isUnicodeOfTheFormat(Encoding e) {
    return e == Encoding::Utf8 || e == Encoding::Utf16 || e == Encoding::Utf16LE ||
           e == Encoding::Utf16BE;
}

} // namespace

bool XmlEncoding::fail(const QString& why) {
    m_failure = why;
    return false;
}

bool XmlEncoding::decide(QByteArrayView firstBytes) {
    // Data with no order mark and no recognisable '<' is taken as UTF-8.
    const Encoding found =
        QStringConverter::encodingForData(firstBytes, u'<').value_or(Encoding::Utf8);
    switch (found) {
    case Encoding::Utf8:
        m_unitBytes = 1;
        // Each of the three bytes of a UTF-8 mark arrives as its own unit, so three units are
        // skipped; a UTF-16 mark is one unit.
        m_byteOrderMark = firstBytes.startsWith("\xEF\xBB\xBF");
        m_markUnitsLeft = m_byteOrderMark ? 3 : 0;
        return true;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        m_unitBytes = 2;
        m_bigEndian = found == Encoding::Utf16BE;
        m_byteOrderMark = firstBytes.startsWith("\xFF\xFE") || firstBytes.startsWith("\xFE\xFF");
        m_markUnitsLeft = m_byteOrderMark ? 1 : 0;
        return true;
    default:
        return fail(QStringLiteral("编码是 %1，不是 UTF-8 或 UTF-16。")
                        .arg(QLatin1StringView(QStringConverter::nameForEncoding(found))));
    }
}

// The reader looks the name up as QStringDecoder does and decodes again
// with a fresh decoder: the same units come out only for the encoding
// already found, or for UTF-16 without an order where the byte order mark,
// or else the machine's order, gives the one found.
bool XmlEncoding::checkDeclared(const QString& name) {
    const auto declared = QStringConverter::encodingForName(name.toLatin1().constData());
    const Encoding found = m_unitBytes == 1 ? Encoding::Utf8
                           : m_bigEndian    ? Encoding::Utf16BE
                                            : Encoding::Utf16LE;
    const Encoding machine16 =
        QSysInfo::ByteOrder == QSysInfo::BigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
    // Little-endian UTF-16 without a mark that declares "UTF-16" passes on a little-endian machine
    // and fails on a big-endian one.
    if (declared == found || (declared == Encoding::Utf16 && m_unitBytes == 2 &&
                              (m_byteOrderMark || found == machine16)))
        return true;
    // declared is empty for an unknown name, which falls to the second message.
    if (declared && isUnicodeOfTheFormat(*declared))
        return fail(QStringLiteral("声明的编码“%1”与文件开头的字节不符。").arg(name));
    return fail(QStringLiteral("声明的编码“%1”不是 UTF-8 或 UTF-16。").arg(name));
}

bool XmlEncoding::follow(char16_t c) {
    if (m_declaration == Declaration::Done)
        return true;
    // Mark units are skipped without counting, so m_units counts from '<' and indexes kOpening.
    if (m_markUnitsLeft > 0) {
        --m_markUnitsLeft;
        return true;
    }
    // Counting runs only until the declaration is done, so a part with no declaration stops
    // counting at its first differing unit.
    if (++m_units > maxXmlDeclarationUnits)
        return fail(QStringLiteral("XML 声明超过 %1 个字符。").arg(maxXmlDeclarationUnits));
    switch (m_declaration) {
    case Declaration::Opening:
        // A part starting "<work" differs at its second unit and is treated as having no
        // declaration.
        if (c != kOpening[m_units - 1])
            m_declaration = Declaration::Done; // no declaration
        else if (m_units == kOpening.size())
            m_declaration = Declaration::Space;
        break;
    case Declaration::Space:
        // "<?xml-stylesheet" opens an instruction, no declaration.
        m_declaration = isSpace(c) ? Declaration::Attributes : Declaration::Done;
        break;
    case Declaration::Attributes:
    case Declaration::Name:
        if (c == u'>' && m_last == u'?') {
            m_declaration = Declaration::Done;
        } else if (c == u'=') {
            m_declaration = Declaration::Equals;
        } else if (!isSpace(c) && c != u'?') {
            if (m_declaration == Declaration::Attributes)
                m_name.clear();
            m_name += c;
            m_declaration = Declaration::Name;
        }
        break;
    case Declaration::Equals:
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            m_value.clear();
            m_declaration = Declaration::Value;
        } else if (!isSpace(c)) {
            m_declaration = Declaration::Attributes; // no value: the reader refuses it
        }
        break;
    case Declaration::Value:
        if (c != m_quote) {
            m_value += c;
        } else {
            m_declaration = Declaration::Attributes;
            // Only the encoding attribute is checked; the other attributes' values are read and
            // dropped.
            if (m_name == u"encoding" && !checkDeclared(m_value))
                return false;
        }
        break;
    case Declaration::Done:
        break;
    }
    m_last = c;
    return true;
}

} // namespace platform::sheets

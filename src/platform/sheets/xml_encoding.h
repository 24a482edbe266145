#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform::sheets {

// The longest XML declaration a part may open with. Where a declaration
// names an encoding, the XML reader decodes again the block of bytes it
// holds, so the declaration must end inside its first block (8 KB); a
// spreadsheet's declaration takes some fifty characters.
constexpr int maxXmlDeclarationUnits = 1000;

// A part's encoding, decided as the XML reader decides it: from the byte
// order mark or the first character "<" in its first four bytes, then from
// the encoding its XML declaration names. Only UTF-8 and UTF-16, the
// encodings of the workbook format, pass; the bounds check then reads the
// very units the reader reads.
class XmlEncoding {
public:
    // The part's first four bytes; false, with the reason in failure(), for
    // any encoding but UTF-8 and UTF-16.
    bool decide(QByteArrayView firstBytes);
    bool decided() const { return m_unitBytes != 0; }
    int unitBytes() const { return m_unitBytes; } // 1 for UTF-8, 2 for UTF-16
    bool bigEndian() const { return m_bigEndian; }

    // Each unit from the start of the part, until its XML declaration (if
    // any) ends; false, with the reason in failure(), when the declaration
    // would switch the reader to other units than these, or runs too long.
    bool follow(char16_t unit);

    QString failure() const { return m_failure; }

private:
    enum class Declaration { Opening, Space, Attributes, Name, Equals, Value, Done };

    bool fail(const QString& why);
    bool checkDeclared(const QString& name);

    QString m_failure;
    int m_unitBytes = 0;
    bool m_bigEndian = false;
    bool m_byteOrderMark = false;
    qsizetype m_markUnitsLeft = 0; // units of the byte order mark not yet followed
    Declaration m_declaration = Declaration::Opening;
    qsizetype m_units = 0; // followed since the mark
    QString m_name;
    QString m_value;
    char16_t m_quote = 0;
    char16_t m_last = 0;
};

} // namespace platform::sheets

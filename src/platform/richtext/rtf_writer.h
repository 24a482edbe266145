#pragma once

#include <QByteArray>

class QTextDocument;

namespace platform::richtext {

// Writes RTF that Word, WordPad and LibreOffice open formatted: code page
// 936, every non-ASCII character as \uN with its GBK bytes as fallback, a
// Word list table, tables with merged cells, PNG and JPEG pictures.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument& doc);
};

} // namespace platform::richtext

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::richtext {

// Windows code pages as RTF names them (\ansicpgN, \fcharsetN), turned into
// text through iconv so GBK/GB18030 work whatever Qt was built with.
class CodePage {
public:
    static QString decode(const QByteArray& bytes, int codePage);
    // Nothing when some bytes form no character of the code page.
    static std::optional<QString> decodeExactly(const QByteArray& bytes, int codePage);
    // Empty when some character has no form in the code page.
    static QByteArray encode(const QString& text, int codePage);
    // The code page a \fcharsetN implies; 0 when the charset names none.
    static int forCharset(int charset);
};

} // namespace platform::richtext

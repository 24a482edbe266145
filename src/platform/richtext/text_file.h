#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::richtext {

// Text files as people keep them here: UTF-8 or UTF-16 with a byte-order
// mark, UTF-8 or UTF-16 of either order without one, and otherwise GBK, the
// Chinese Windows code page. Bytes that read as none of them are no text.
class TextFile {
public:
    // The text with its lines joined by '\n' and no final line break;
    // nothing when the bytes are no text (they decode to a NUL character).
    static std::optional<QString> decode(const QByteArray& bytes);
    // Every line break (CR LF, CR or LF) as '\n'.
    static QString unifyLineBreaks(QString text);
};

} // namespace platform::richtext

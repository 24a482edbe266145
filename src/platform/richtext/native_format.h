#pragma once

#include "platform/richtext/load_result.h"

#include <QByteArray>

class QTextDocument;

namespace platform::richtext {

// Our body format: "TSMRBODY", a version, then the compressed document with
// its style sheet, pictures, lists and tables. Reads back exactly:
// save(load(save(d))) == save(d).
class NativeFormat {
public:
    static constexpr quint16 kVersion = 1;

    static QByteArray save(const QTextDocument& doc);
    // Replaces `doc`'s content. On failure `doc` is left empty.
    static LoadResult load(const QByteArray& data, QTextDocument& doc);
    // True when the data carries our header, readable or not.
    static bool hasHeader(const QByteArray& data);
};

} // namespace platform::richtext

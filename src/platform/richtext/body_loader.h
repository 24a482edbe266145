#pragma once

#include "platform/richtext/load_result.h"

#include <QByteArray>

class QTextDocument;

namespace platform::richtext {

// Reads a stored body in the order the content code relies on: our native
// format; RTF when the data begins with "{\rtf"; otherwise UTF-16 text,
// each line a paragraph. Empty or all-zero data is an empty document.
class BodyLoader {
public:
    static LoadResult load(const QByteArray& data, QTextDocument& doc);
};

} // namespace platform::richtext

#pragma once

#include <QString>

namespace core {

// The text without blanks and control characters at either end.
QString trimBlanks(const QString& text);

// A node's new name as it is stored: trimmed, then cut to what fits 128
// bytes of the Chinese code page (at most 64 Chinese characters), never
// inside a character.
QString cleanNodeName(const QString& text);

} // namespace core

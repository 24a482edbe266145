#include "core/node_names.h"

#include "platform/richtext/code_page.h"

namespace core {

namespace {

constexpr int kNameBytes = 128;
constexpr int kChineseCodePage = 936;

bool isBlank(QChar c) {
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// Bytes of the character starting at `at`, and its length in UTF-16 units.
// Every character takes at least one byte, so the cut looks at no more than
// kNameBytes characters whatever was pasted.
int bytesOf(const QString& text, qsizetype at, qsizetype& units) {
    units = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    if (text[at].unicode() < 0x80)
        return 1;
    const QByteArray encoded =
        platform::richtext::CodePage::encode(text.mid(at, units), kChineseCodePage);
    // A character without a form in the code page is stored as one "?".
    return encoded.isEmpty() ? 1 : int(encoded.size());
}

} // namespace

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString cleanNodeName(const QString& text) {
    const QString trimmed = trimBlanks(text);
    int bytes = 0;
    qsizetype at = 0;
    while (at < trimmed.size()) {
        qsizetype units = 1;
        bytes += bytesOf(trimmed, at, units);
        if (bytes > kNameBytes)
            break;
        at += units;
    }
    return trimmed.left(at);
}

} // namespace core

#include "platform/richtext/body_loader.h"

#include "platform/richtext/native_format.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rv_style.h"
#include "platform/richtext/text_file.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

namespace {

bool allZero(const QByteArray& data) {
    for (char c : data)
        if (c != 0)
            return false;
    return true;
}

QString utf16Text(const QByteArray& utf16) {
    QByteArray bytes = utf16;
    bool bigEndian = false;
    if (bytes.startsWith("\xff\xfe")) {
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xfe\xff")) {
        bytes.remove(0, 2);
        bigEndian = true;
    }
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    text = TextFile::unifyLineBreaks(text);
    text.remove(QChar(0));
    return text;
}

} // namespace

LoadResult BodyLoader::load(const QByteArray& data, QTextDocument& doc) {
    if (data.isEmpty() || allZero(data))
        return replaceContent(doc, [] { return LoadResult{BodyKind::Empty, BodyError::None, {}}; });
    // A body with our header is ours: when it does not read, it is damaged,
    // and showing its bytes as text would invite saving the garbage over it.
    if (NativeFormat::hasHeader(data))
        return NativeFormat::load(data, doc);
    // Likewise broken RTF is reported rather than shown as UTF-16 noise.
    if (RtfReader::looksLikeRtf(data))
        return RtfReader::load(data, doc);
    return replaceContent(doc, [&] {
        QTextCursor(&doc).insertText(utf16Text(data));
        return LoadResult{BodyKind::Text, BodyError::None, {}};
    });
}

} // namespace platform::richtext

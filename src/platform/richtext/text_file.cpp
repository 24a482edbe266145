#include "platform/richtext/text_file.h"

#include "platform/richtext/code_page.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace platform::richtext {

namespace {

constexpr int kGbk = 936;

// What a UTF-16 text of Chinese alone is made of: ideographs, their
// punctuation (quotes and dashes among the general ones) and the full-width
// forms. None of these has a zero byte.
bool chineseUnit(char16_t unit) {
    return (unit >= 0x4e00 && unit <= 0x9fff) || (unit >= 0x3400 && unit <= 0x4dbf) ||
           (unit >= 0x3000 && unit <= 0x303f) || (unit >= 0x2010 && unit <= 0x206f) ||
           (unit >= 0xff00 && unit <= 0xffef);
}

bool allChinese(const QByteArray& bytes, bool bigEndian) {
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        if (!chineseUnit(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a)))
            return false;
    }
    return true;
}

// UTF-16 without a byte-order mark. Latin letters, digits and line breaks
// have a zero high byte: the side most zero bytes fall on tells the order.
// A text without any is taken for UTF-16 only when one order reads as
// Chinese throughout, which GBK and UTF-8 bytes never do for long.
std::optional<QStringConverter::Encoding> unmarkedUtf16(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zerosFirst = 0, zerosSecond = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        zerosFirst += bytes[i] == 0;
        zerosSecond += bytes[i + 1] == 0;
    }
    if (zerosFirst != zerosSecond)
        return zerosFirst > zerosSecond ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    if (zerosFirst > 0)
        return std::nullopt;
    if (allChinese(bytes, true))
        return QStringConverter::Utf16BE;
    if (allChinese(bytes, false))
        return QStringConverter::Utf16LE;
    return std::nullopt;
}

// The text, or nothing when the bytes do not read as one without damage:
// mojibake stored as a body could not be told from the real text later.
std::optional<QString> decodeText(const QByteArray& bytes) {
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    if (!encoding && !bytes.contains('\0') && bytes.isValidUtf8())
        encoding = QStringConverter::Utf8;
    if (!encoding)
        encoding = unmarkedUtf16(bytes);
    if (!encoding)
        return CodePage::decodeExactly(bytes, kGbk);
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> TextFile::decode(const QByteArray& bytes) {
    const std::optional<QString> decoded = decodeText(bytes);
    if (!decoded)
        return std::nullopt;
    QString text = unifyLineBreaks(*decoded);
    if (text.contains(QChar(0)))
        return std::nullopt;
    if (text.endsWith('\n'))
        text.chop(1);
    return text;
}

QString TextFile::unifyLineBreaks(QString text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    return text.replace(lineBreak, QStringLiteral("\n"));
}

} // namespace platform::richtext

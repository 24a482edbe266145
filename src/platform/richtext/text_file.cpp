#include "platform/richtext/text_file.h"

#include "platform/richtext/code_page.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace platform::richtext {

namespace {

constexpr int kGbk = 936;

QString decodeText(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? CodePage::decode(bytes, kGbk) : text;
}

} // namespace

std::optional<QString> TextFile::decode(const QByteArray& bytes) {
    QString text = unifyLineBreaks(decodeText(bytes));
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

/*
 * Checks BodyLoader::load on raw stored bodies: which kind it recognises, which error it reports,
 * and what the document holds afterwards. Each BodyCase is passed by value to one parameterised
 * test, which is named after the case's name field. The document starts with old text, so every
 * load must replace it, and a load must leave nothing to undo.
 */
#include "richtext_golden.h"

#include "platform/richtext/body_loader.h"
#include "platform/richtext/native_format.h"

#include <gtest/gtest.h>

#include <QTextDocument>

using namespace platform::richtext;

namespace {

// Writes each UTF-16 code unit low byte first, after an optional FF FE byte order mark. Because a
// QString iterates code units, a character outside the BMP goes out as its two surrogates.
QByteArray utf16le(const QString& s, bool bom) {
    QByteArray out = bom ? QByteArray("\xff\xfe") : QByteArray();
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The same, written high byte first and always behind the FE FF mark.
QByteArray utf16be(const QString& s) {
    QByteArray out("\xfe\xff");
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xff));
    }
    return out;
}

QByteArray nativeBody() {
    QTextDocument doc;
    richtext_test::buildGolden(doc);
    return NativeFormat::save(doc);
}

struct BodyCase {
    const char* name;
    QByteArray data;
    BodyKind kind;
    BodyError error;
    int blocks; // 0: not checked
    // A null QString skips the text check; an empty one would instead demand an empty document.
    QString text;
};

class RichTextBodyLoader : public ::testing::TestWithParam<BodyCase> {};

TEST_P(RichTextBodyLoader, ReadsInTheStoredOrder) {
    const BodyCase& c = GetParam();
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("旧内容"));
    const LoadResult r = BodyLoader::load(c.data, doc);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.error, c.error);
    if (c.blocks > 0)
        EXPECT_EQ(doc.blockCount(), c.blocks);
    if (!c.text.isNull())
        EXPECT_EQ(doc.toPlainText(), c.text);
    EXPECT_FALSE(doc.isUndoAvailable());
}

// No bytes and 64 NUL bytes both load as an empty body of one block. The same escaped bytes read
// by code page: with no \ansicpg each byte becomes one character, and with \ansicpg936 byte pairs
// become the two expected characters. After \dbch, the fcharset134 font takes pairs too, until
// \loch switches back. \bin99999 asks for more data than there is, which gives BadRtf and an empty
// document. In text without a mark, a lone CR ends a paragraph and CRLF counts as one break.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextBodyLoader,
    ::testing::Values(
        BodyCase{"empty", {}, BodyKind::Empty, BodyError::None, 1, QString()},
        BodyCase{"zeros", QByteArray(64, '\0'), BodyKind::Empty, BodyError::None, 1, QString()},
        BodyCase{"native", nativeBody(), BodyKind::Native, BodyError::None, 0, QString()},
        BodyCase{"rtf", "{\\rtf1 \\'c8\\'d5\\'bc\\'c7\\par two}", BodyKind::Rtf, BodyError::None, 2,
                 QStringLiteral("È\u00d5\u00bcÇ\ntwo")},
        BodyCase{"rtfGbk", "{\\rtf1\\ansi\\ansicpg936 \\'c8\\'d5\\'bc\\'c7}", BodyKind::Rtf,
                 BodyError::None, 1, QStringLiteral("日记")},
        BodyCase{"rtfDoubleByteFont",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times;}"
                 "{\\f1\\fnil\\fcharset134 SimSun;}}\\f0\\loch\\af0\\dbch\\af1 \\'d6\\'d0\\'ce\\'c4"
                 "\\loch\\af0 \\'e9}",
                 BodyKind::Rtf, BodyError::None, 1, QStringLiteral("中文é")},
        BodyCase{"brokenRtf", "{\\rtf1 {\\pict\\bin99999 x}}", BodyKind::Empty, BodyError::BadRtf,
                 1, QString()},
        BodyCase{"textWithBom", utf16le(QStringLiteral("第一行\r\n第二行\n' or '1'='1"), true),
                 BodyKind::Text, BodyError::None, 3, QStringLiteral("第一行\n第二行\n' or '1'='1")},
        BodyCase{"textWithoutBom", utf16le(QStringLiteral("无标记\r第二段"), false), BodyKind::Text,
                 BodyError::None, 2, QStringLiteral("无标记\n第二段")},
        BodyCase{"textBigEndian", utf16be(QStringLiteral("大端")), BodyKind::Text, BodyError::None,
                 1, QStringLiteral("大端")},
        // Five bytes are too short to be RTF: they read as text.
        BodyCase{"shortRtfHeader", "{\\rtf", BodyKind::Text, BodyError::None, 1, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Tests TextFile::decode, which turns the bytes of a text file into a string. It is given UTF-8,
 * UTF-16 in both byte orders with and without a byte-order mark, and GBK made through
 * CodePage::encode. The tests check how line breaks are made the same and how the byte order of
 * unmarked UTF-16 is found. They also check which data is refused, as binary or as neither UTF-8
 * nor GBK, instead of being guessed at.
 */
#include "platform/richtext/code_page.h"
#include "platform/richtext/text_file.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

using namespace platform::richtext;

namespace {

// Chinese text plus quotes and a line break, so both character decoding and line handling are
// tested.
const QString kText = QStringLiteral("岚舟随记\n第二行 ' or '1'='1");

// Encodes kText, with a byte-order mark at the front when bom is set.
QByteArray encoded(QStringConverter::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(kText);
}

struct Case {
    const char* name;
    QByteArray bytes;
};

class RichTextTextFile : public ::testing::TestWithParam<Case> {};

// Every encoding must decode to the same kText.
TEST_P(RichTextTextFile, ChineseTextIsDecoded) {
    EXPECT_EQ(TextFile::decode(GetParam().bytes), kText);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, RichTextTextFile,
    ::testing::Values(Case{"Utf8", encoded(QStringConverter::Utf8, false)},
                      Case{"Utf8WithBom", encoded(QStringConverter::Utf8, true)},
                      Case{"Utf16LittleEndianWithBom", encoded(QStringConverter::Utf16LE, true)},
                      Case{"Utf16BigEndianWithBom", encoded(QStringConverter::Utf16BE, true)},
                      Case{"Utf16LittleEndianWithoutBom",
                           encoded(QStringConverter::Utf16LE, false)},
                      Case{"Utf16BigEndianWithoutBom", encoded(QStringConverter::Utf16BE, false)},
                      Case{"Gbk", CodePage::encode(kText, 936)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTextFileLines, EveryLineBreakIsOneAndTheLastIsDropped) {
    // CRLF, a lone CR and a lone LF each become one newline, and only the last break is dropped,
    // so a blank final line leaves one newline.
    EXPECT_EQ(TextFile::decode("\xe4\xb8\x80\r\n\xe4\xba\x8c\r\xe4\xb8\x89\n\n"),
              QStringLiteral("一\n二\n三\n"));
    EXPECT_EQ(TextFile::decode("a\r\n"), QStringLiteral("a"));
    // Empty input decodes to an empty string rather than being refused.
    EXPECT_EQ(TextFile::decode(""), QString());
}

TEST(RichTextTextFileLines, GbkIsTakenOnlyWhenTheBytesAreNoUtf8) {
    // "中文" in GBK is no valid UTF-8; "é" in UTF-8 stays itself.
    EXPECT_EQ(TextFile::decode("\xd6\xd0\xce\xc4"), QStringLiteral("中文"));
    EXPECT_EQ(TextFile::decode("caf\xc3\xa9"), QStringLiteral("café"));
}

TEST(RichTextTextFileLines, BinaryDataIsNoText) {
    // Data with NUL bytes, such as a PNG header, is refused even though parts of it look like
    // text.
    EXPECT_FALSE(TextFile::decode(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    EXPECT_FALSE(TextFile::decode(QByteArray("\0\0\0\0", 4)));
}

TEST(RichTextTextFileLines, Utf16WithoutAMarkIsToldByItsZeroBytes) {
    // The side the zero byte is on gives the order: zero second means little-endian, zero first
    // means big-endian.
    EXPECT_EQ(TextFile::decode(QByteArray("a\0b\0", 4)), QStringLiteral("ab"));
    EXPECT_EQ(TextFile::decode(QByteArray("\0a\0b", 4)), QStringLiteral("ab"));
    // One "一" (U+4E00) among Latin letters does not turn the order round.
    EXPECT_EQ(TextFile::decode(QByteArray("\0a\x4e\0\0b\0c", 8)), QStringLiteral("a一bc"));
}

// This Chinese text has no zero bytes to show its byte order, yet both orders must still decode to
// the original.
TEST(RichTextTextFileLines, Utf16OfChineseAloneIsReadInEitherOrder) {
    const QString diary = QStringLiteral("中文日记，“岚舟”。");
    for (const auto order : {QStringConverter::Utf16BE, QStringConverter::Utf16LE})
        EXPECT_EQ(TextFile::decode(QStringEncoder(order).encode(diary)), diary);
    EXPECT_EQ(TextFile::decode(
                  QStringEncoder(QStringConverter::Utf16BE).encode(QStringLiteral("中文日记"))),
              QStringLiteral("中文日记"));
}

TEST(RichTextTextFileLines, BytesThatAreNeitherUtf8NorGbkAreRefusedNotGuessed) {
    // A lead byte of GBK with nothing after it, and one with no GBK trail.
    EXPECT_FALSE(TextFile::decode("\xd6\xd0\xce"));
    EXPECT_FALSE(TextFile::decode("\xd6\xd0\xce\x0a"));
    // A byte that can start neither UTF-8 nor GBK is refused as well.
    EXPECT_FALSE(TextFile::decode("ab\xff"));
}

} // namespace

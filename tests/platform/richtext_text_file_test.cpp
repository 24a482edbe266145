#include "platform/richtext/code_page.h"
#include "platform/richtext/text_file.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

using namespace platform::richtext;

namespace {

const QString kText = QStringLiteral("岚舟随记\n第二行 ' or '1'='1");

QByteArray encoded(QStringConverter::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(kText);
}

struct Case {
    const char* name;
    QByteArray bytes;
};

} // namespace

class RichTextTextFile : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTextFile, ChineseTextIsDecoded) {
    EXPECT_EQ(TextFile::decode(GetParam().bytes), kText);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, RichTextTextFile,
    ::testing::Values(Case{"Utf8", encoded(QStringConverter::Utf8, false)},
                      Case{"Utf8WithBom", encoded(QStringConverter::Utf8, true)},
                      Case{"Utf16LittleEndianWithBom", encoded(QStringConverter::Utf16LE, true)},
                      Case{"Utf16BigEndianWithBom", encoded(QStringConverter::Utf16BE, true)},
                      Case{"Gbk", CodePage::encode(kText, 936)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTextFileLines, EveryLineBreakIsOneAndTheLastIsDropped) {
    EXPECT_EQ(TextFile::decode("\xe4\xb8\x80\r\n\xe4\xba\x8c\r\xe4\xb8\x89\n\n"),
              QStringLiteral("一\n二\n三\n"));
    EXPECT_EQ(TextFile::decode("a\r\n"), QStringLiteral("a"));
    EXPECT_EQ(TextFile::decode(""), QString());
}

TEST(RichTextTextFileLines, GbkIsTakenOnlyWhenTheBytesAreNoUtf8) {
    // "中文" in GBK is no valid UTF-8; "é" in UTF-8 stays itself.
    EXPECT_EQ(TextFile::decode("\xd6\xd0\xce\xc4"), QStringLiteral("中文"));
    EXPECT_EQ(TextFile::decode("caf\xc3\xa9"), QStringLiteral("café"));
}

TEST(RichTextTextFileLines, BinaryDataIsNoText) {
    EXPECT_FALSE(TextFile::decode(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    // UTF-16 without a byte-order mark reads as text with NULs: refused too.
    EXPECT_FALSE(TextFile::decode(QByteArray("a\0b\0", 4)));
}

#include "richtext_golden.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <QTextDocument>

using namespace platform::richtext;

TEST(RichTextRtfRoundTrip, GoldenDocumentKeepsItsFormats) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray rtf = RtfWriter::write(golden);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    QTextDocument back;
    const LoadResult r = RtfReader::load(rtf, back);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(richtext_test::describe(back), richtext_test::describe(golden)) << rtf.constData();
}

// Other word processors read 7-bit RTF: every CJK character goes as \uN with
// its GBK bytes after it, so older readers still show it.
TEST(RichTextRtfRoundTrip, WrittenRtfIsSevenBitWithGbkFallback) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray rtf = RtfWriter::write(golden);
    int depth = 0;
    for (char c : rtf) {
        EXPECT_GE(static_cast<unsigned char>(c), 0);
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    }
    EXPECT_TRUE(rtf.contains("\\uc2\\u23706\\'e1\\'b0")); // 岚
    EXPECT_TRUE(
        rtf.contains("\\fcharset134 \\'ce\\'a2\\'c8\\'ed\\'d1\\'c5\\'ba\\'da;")); // 微软雅黑
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(rtf.contains("\\clvmgf"));
    EXPECT_TRUE(rtf.contains("{\\*\\listtable"));
}

class RichTextRtfFixtureRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RichTextRtfFixtureRoundTrip, OurRtfOfAForeignFileReadsTheSame) {
    QTextDocument first;
    ASSERT_TRUE(RtfReader::load(richtext_test::fixture(QString::fromUtf8(GetParam())), first).ok());
    QTextDocument second;
    ASSERT_TRUE(RtfReader::load(RtfWriter::write(first), second).ok());
    EXPECT_EQ(richtext_test::describe(second), richtext_test::describe(first));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RichTextRtfFixtureRoundTrip,
                         ::testing::Values("wordpad_中文.rtf", "word_表格.rtf",
                                           "libreoffice_图片.rtf", "libreoffice_转换.rtf"));

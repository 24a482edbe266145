#include "platform/richtext/code_page.h"

#include <gtest/gtest.h>

using namespace platform::richtext;

// The converters are kept between calls: one that failed part way, or that
// serves another code page in between, must convert the next text afresh.
TEST(RichTextCodePage, EachCallConvertsAfreshWhateverCameBefore) {
    const QByteArray zhong("\xd6\xd0", 2);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(CodePage::encode(QStringLiteral("中文"), 936), QByteArray("\xd6\xd0\xce\xc4"));
        EXPECT_EQ(CodePage::encode(QStringLiteral("é中"), 1252), QByteArray());
        EXPECT_EQ(CodePage::encode(QStringLiteral("é' or '1'='1"), 1252),
                  QByteArray("\xe9' or '1'='1"));
        EXPECT_EQ(CodePage::decodeExactly(zhong + "\xff", 936), std::nullopt);
        EXPECT_EQ(CodePage::decodeExactly(zhong, 936), QStringLiteral("中"));
        EXPECT_EQ(CodePage::decode(QByteArray("\x80", 1) + zhong, 936), QStringLiteral("\ufffd中"));
        EXPECT_EQ(CodePage::encode(QStringLiteral("中"), 936), zhong);
    }
}

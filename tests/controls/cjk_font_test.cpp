/*
 * Checks, for two requested families, that cjkFont keeps 9 points and resolves to a font with
 * glyphs for every sample calendar character; a failure reports the family actually resolved.
 */
#include "controls/cjk_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

namespace {

class CjkFontFallback : public ::testing::TestWithParam<const char*> {};

TEST_P(CjkFontFallback, RendersChineseText) {
    const QFont font = controls::cjkFont(QString::fromUtf8(GetParam()), 9);
    EXPECT_EQ(font.pointSize(), 9);
    const QFontMetrics metrics(font);
    for (const QChar ch : QStringLiteral("春节今日雨水【龙】"))
        EXPECT_TRUE(metrics.inFont(ch)) << QFontInfo(font).family().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, CjkFontFallback, ::testing::Values("宋体", "微软雅黑"));

} // namespace

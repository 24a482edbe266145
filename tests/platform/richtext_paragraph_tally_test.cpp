#include "platform/richtext/paragraph_tally.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace platform::richtext;

namespace {

struct Case {
    const char* name;
    QStringList insertions; // each inserted at once, one after the other
    qsizetype paragraphs;
    qsizetype longest;
};

class RichTextParagraphTally : public ::testing::TestWithParam<Case> {};

} // namespace

// The tally agrees with the paragraphs a document really makes of the
// same insertions.
TEST_P(RichTextParagraphTally, CountsTheParagraphsTheEditorMakes) {
    const Case& c = GetParam();
    ParagraphTally tally;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (const QString& text : c.insertions) {
        tally.addText(text);
        cursor.insertText(text);
    }
    qsizetype longest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        longest = qMax<qsizetype>(longest, b.length() - 1);
    EXPECT_EQ(tally.paragraphs(), c.paragraphs);
    EXPECT_EQ(tally.longest(), c.longest);
    EXPECT_EQ(doc.blockCount(), c.paragraphs);
    EXPECT_EQ(longest, c.longest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextParagraphTally,
    ::testing::Values(
        Case{"Nothing", {}, 1, 0}, Case{"OneLine", {QStringLiteral("春眠不觉晓")}, 1, 5},
        Case{"LineFeeds", {QStringLiteral("春\n处处闻啼鸟\n")}, 3, 5},
        Case{"CarriageReturnLineFeedIsOne", {QStringLiteral("春\r\n夜来\r\n\r\n")}, 4, 2},
        Case{"LoneCarriageReturns", {QStringLiteral("春\r夜来\n\r风雨")}, 4, 2},
        Case{"ParagraphSeparators",
             {QString::fromUtf16(u"' or '1'='1\u2029花落\u2029\u2029")},
             4,
             11},
        Case{"FrameMarks", {QString::fromUtf16(u"知\ufdd0多\ufdd1少")}, 3, 1},
        Case{"LineSeparatorsAndFormFeedsStayInTheParagraph",
             {QString::fromUtf16(u"春\u2028眠\f不\v觉\u0085晓")},
             1,
             9},
        Case{"CarriageReturnAndLineFeedOfTwoInsertionsAreTwo",
             {QStringLiteral("春\r"), QStringLiteral("\n眠")},
             3,
             1},
        Case{"InsertionsJoinInOneParagraph",
             {QStringLiteral("春眠"), QStringLiteral("不觉晓"), QStringLiteral("\n处")},
             2,
             5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextParagraphTallyParts, PicturesCountAsACharacterAndParagraphsEndOnRequest) {
    ParagraphTally tally;
    tally.addText(QStringLiteral("图"));
    tally.addObject();
    tally.nextParagraph();
    tally.addObject();
    EXPECT_EQ(tally.paragraphs(), 2);
    EXPECT_EQ(tally.longest(), 2);
}

namespace {

struct RtfCase {
    const char* name;
    QByteArray rtf;
    // Cells a merge joins to another: made and then taken away again.
    int mergedAway;
};

class RichTextRtfParagraphs : public ::testing::TestWithParam<RtfCase> {};

const QByteArray kRow2 = "\\trowd\\cellx1000\\cellx2000 ";

} // namespace

TEST_P(RichTextRtfParagraphs, AreCountedAsTheDocumentIsBuilt) {
    RtfContent content;
    ASSERT_TRUE(RtfReader::read(GetParam().rtf, content).ok());
    QTextDocument doc;
    QTextCursor cursor(&doc);
    content.build(cursor, true);
    qsizetype longest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        longest = qMax<qsizetype>(longest, b.length() - 1);
    const ParagraphTally tally = content.paragraphs();
    EXPECT_EQ(tally.paragraphs(), doc.blockCount() + GetParam().mergedAway);
    EXPECT_EQ(tally.longest(), longest);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RichTextRtfParagraphs,
    ::testing::Values(
        RtfCase{"Paragraphs", "{\\rtf1\\ansi\\ansicpg936 \\'b4\\'ba\\par \\par \\u22799?\\par}", 0},
        RtfCase{"BreaksInsideRuns",
                "{\\rtf1 a\\u8233?bc\\'0d\\'0ad{\\b\\'0d}{\\i\\'0a e}\\line f\\par g}", 0},
        RtfCase{"TableBetweenParagraphs",
                "{\\rtf1 \\u21069?\\par " + kRow2 + "\\intbl a\\cell b\\u8233?c\\cell\\row " +
                    kRow2 + "\\intbl d\\par ee\\cell ' or '1'='1\\cell\\row\\pard \\u21518?\\par}",
                0},
        RtfCase{"TableFirstAndLast", "{\\rtf1 " + kRow2 + "\\intbl a\\cell b\\cell\\row}", 0},
        RtfCase{
            "RowsShorterThanTheGrid",
            "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl a\\cell b\\cell c\\cell\\row "
            "\\trowd\\cellx1000 \\intbl d\\cell\\row \\intbl e\\cell\\row\\pard f\\par}",
            0},
        RtfCase{"MergedCells",
                "{\\rtf1 \\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000 "
                "\\intbl a\\cell \\cell c\\cell\\row\\pard f\\par}",
                1}),
    [](const auto& info) { return std::string(info.param.name); });

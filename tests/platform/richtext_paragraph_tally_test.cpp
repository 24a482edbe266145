/*
 * Checks that ParagraphTally's counts of paragraphs, longest line and longest paragraph match what
 * a QTextDocument really builds. Typed text goes to the tally and through a cursor in the same
 * pieces; RTF is counted by RtfReader::count without building and, separately, read into
 * RtfContent and built into a document. madeOf derives the real figures from the built document's
 * own layout, so both paths are judged against the same measure.
 */
#include "platform/richtext/paragraph_tally.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace platform::richtext;

namespace {

// What a document really is made of: its paragraphs, its longest line as
// the layout breaks lines where nothing wraps them, and its longest
// paragraph, in characters.
struct Made {
    qsizetype paragraphs = 0;
    qsizetype longestLine = 0;
    qsizetype longestParagraph = 0;
};

// Turns wrapping off, so lines end only where the text itself breaks them; asking for
// documentSize() makes the layout run, so every block's layout has its lines before they are read.
Made madeOf(QTextDocument& doc) {
    QTextOption noWrap;
    noWrap.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(noWrap);
    doc.documentLayout()->documentSize();
    Made made;
    made.paragraphs = doc.blockCount();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // length() counts the block's closing paragraph character, which is not part of its text.
        made.longestParagraph = qMax<qsizetype>(made.longestParagraph, b.length() - 1);
        const QString text = b.text();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const int end = line.textStart() + line.textLength();
            // A line broken by U+2028 has that separator as its last character, and it is left out
            // of the line's length; the bounds check keeps the index inside the text.
            const bool broken =
                end > 0 && end <= text.size() && text[end - 1] == QChar::LineSeparator;
            made.longestLine =
                qMax<qsizetype>(made.longestLine, line.textLength() - (broken ? 1 : 0));
        }
    }
    return made;
}

struct Case {
    const char* name;
    QStringList insertions; // each inserted at once, one after the other
    qsizetype paragraphs;
    qsizetype longestLine;
    qsizetype longestParagraph;
};

class RichTextParagraphTally : public ::testing::TestWithParam<Case> {};

} // namespace

// The tally agrees with the paragraphs and lines a document really makes of
// the same insertions.
TEST_P(RichTextParagraphTally, CountsTheParagraphsAndLinesTheEditorMakes) {
    const Case& c = GetParam();
    ParagraphTally tally;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (const QString& text : c.insertions) {
        tally.addText(text);
        // Each piece goes to both at once, so a break split across pieces is judged the same way
        // by both.
        cursor.insertText(text);
    }
    EXPECT_EQ(tally.paragraphs(), c.paragraphs);
    EXPECT_EQ(tally.longestLine(), c.longestLine);
    EXPECT_EQ(tally.longestParagraph(), c.longestParagraph);
    const Made made = madeOf(doc);
    EXPECT_EQ(made.paragraphs, c.paragraphs);
    EXPECT_EQ(made.longestLine, c.longestLine);
    EXPECT_EQ(made.longestParagraph, c.longestParagraph);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextParagraphTally,
    ::testing::Values(
        Case{"Nothing", {}, 1, 0, 0}, Case{"OneLine", {QStringLiteral("春眠不觉晓")}, 1, 5, 5},
        Case{"LineFeeds", {QStringLiteral("春\n处处闻啼鸟\n")}, 3, 5, 5},
        Case{"CarriageReturnLineFeedIsOne", {QStringLiteral("春\r\n夜来\r\n\r\n")}, 4, 2, 2},
        Case{"LoneCarriageReturns", {QStringLiteral("春\r夜来\n\r风雨")}, 4, 2, 2},
        Case{"ParagraphSeparators",
             {QString::fromUtf16(u"' or '1'='1\u2029花落\u2029\u2029")},
             4,
             11,
             11},
        Case{"FrameMarks", {QString::fromUtf16(u"知\ufdd0多\ufdd1少")}, 3, 1, 1},
        // Only the line separator breaks a line; the paragraph keeps it.
        Case{"LineSeparatorsAndFormFeedsStayInTheParagraph",
             {QString::fromUtf16(u"春\u2028眠\f不\v觉\u0085晓")},
             1,
             7,
             9},
        Case{"LinesOfOneParagraph",
             {QString::fromUtf16(u"春眠不觉晓\u2028\u2028处处\u2028闻啼鸟' or '1'='1\n花落")},
             2,
             14,
             24},
        Case{"CarriageReturnAndLineFeedOfTwoInsertionsAreTwo",
             {QStringLiteral("春\r"), QStringLiteral("\n眠")},
             3,
             1,
             1},
        Case{"InsertionsJoinInOneParagraph",
             {QStringLiteral("春眠"), QString::fromUtf16(u"不觉\u2028晓"), QStringLiteral("\n处")},
             2,
             4,
             6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextParagraphTallyParts, PicturesCountAsACharacterAndParagraphsEndOnRequest) {
    ParagraphTally tally;
    tally.addText(QStringLiteral("图"));
    tally.addObject();
    tally.nextParagraph();
    tally.addObject();
    // 图 and the first object make a paragraph of 2; nextParagraph starts a second, holding the
    // other object, so both counts reach 2.
    EXPECT_EQ(tally.paragraphs(), 2);
    EXPECT_EQ(tally.longestLine(), 2);
    EXPECT_EQ(tally.longestParagraph(), 2);
}

namespace {

struct RtfCase {
    const char* name;
    QByteArray rtf;
    // Cells a merge joins to another: made and then taken away again.
    int mergedAway;
};

class RichTextRtfParagraphs : public ::testing::TestWithParam<RtfCase> {};

// One row of two cells, with right edges at 1000 and 2000 twips.
const QByteArray kRow2 = "\\trowd\\cellx1000\\cellx2000 ";

} // namespace

// Counted without building anything, as the document is built.
TEST_P(RichTextRtfParagraphs, AreCountedAsTheDocumentIsBuilt) {
    ParagraphTally tally;
    // count only tallies; the document built from read() below is what the tally is measured
    // against.
    ASSERT_TRUE(RtfReader::count(GetParam().rtf, tally).ok());
    RtfContent content;
    ASSERT_TRUE(RtfReader::read(GetParam().rtf, content).ok());
    QTextDocument doc;
    QTextCursor cursor(&doc);
    content.build(cursor, true);
    const Made made = madeOf(doc);
    // The tally counts the paragraphs of cells a merge removes, which the built document lacks;
    // mergedAway adds them back.
    EXPECT_EQ(tally.paragraphs(), made.paragraphs + GetParam().mergedAway);
    EXPECT_EQ(tally.longestLine(), made.longestLine);
    EXPECT_EQ(tally.longestParagraph(), made.longestParagraph);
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
                1},
        // What a merge takes away leaves no paragraph, whatever it held.
        RtfCase{"MergedDownWithText",
                "{\\rtf1 \\trowd\\clvmgf\\cellx1000\\cellx2000 \\intbl a\\cell b\\cell\\row "
                "\\trowd\\clvmrg\\cellx1000\\cellx2000 \\intbl gone\\par gone\\line gone\\cell "
                "d\\line ' or '1'='1\\cell\\row\\pard \\line f\\par}",
                1},
        // A row of more cells than a table may have keeps the rest in its last.
        RtfCase{"CellsPastTheLastColumn",
                "{\\rtf1 \\intbl " + QByteArray("a\\cell ").repeated(62) +
                    "b\\cell \\cell c\\par d\\line ee\\cell\\row}",
                0},
        // Rows whose cells lie at edges of their own: more than a table's
        // columns, laid out by their order.
        RtfCase{"EdgesOfTheirOwn",
                [] {
                    QByteArray rtf = "{\\rtf1 ";
                    // Each row has its own two edges, 100 + r and 5000 + r twips: row 0 at 100 and
                    // 5000, row 69 at 169 and 5069, so the rows set 140 different edges between
                    // them.
                    for (int r = 0; r < 70; ++r)
                        rtf += "\\trowd\\cellx" + QByteArray::number(100 + r) + "\\cellx" +
                               QByteArray::number(5000 + r) +
                               " \\intbl x\\cell y\\line y\\cell\\row ";
                    return rtf + "}";
                }(),
                0}),
    [](const auto& info) { return std::string(info.param.name); });

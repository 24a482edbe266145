/*
 * Loads RTF into a QTextDocument with RtfReader and checks the text, character and paragraph
 * formats, lists, tables and pictures that come out. Fixture files produced by other editors are
 * read through loadFixture, while short inline RTF strings pin down single rules: list levels and
 * markers, binary picture data, insertion at a cursor, and clamping of out-of-range numbers. The
 * helpers walk the loaded document's blocks and fragments and record a test failure when the
 * searched text is absent. Two parameterised suites cover picture sizing and malformed input, and
 * a last test feeds randomly mutated copies of a fixture to the reader.
 */
#include "richtext_golden.h"

#include "platform/richtext/list_style.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rtf_parts.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using namespace platform::richtext;

namespace {

// The fragment holding `text`, searched through the whole document.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    // Returns the format of the first fragment containing `text`; a word split across two
    // fragments would not be found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    // A miss is recorded as a failure, but the test carries on with an empty format, whose checks
    // then fail as well.
    ADD_FAILURE() << "no fragment with " << text.toStdString();
    return {};
}

// Same search at paragraph level: the first block whose text contains `text`, or an invalid block
// after a recorded failure.
QTextBlock blockWith(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    ADD_FAILURE() << "no paragraph with " << text.toStdString();
    return {};
}

// Collects image formats in document order, one per image fragment.
QList<QTextImageFormat> pictures(const QTextDocument& doc) {
    QList<QTextImageFormat> all;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                all << it.fragment().charFormat().toImageFormat();
    return all;
}

// Only direct children of the root frame are searched, so a table nested inside another frame is
// not returned.
QTextTable* firstTable(const QTextDocument& doc) {
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// An empty fixture records a failure yet is still handed to the reader, so the reader's own result
// shows up too.
LoadResult loadFixture(const QString& name, QTextDocument& doc) {
    const QByteArray data = richtext_test::fixture(name);
    EXPECT_FALSE(data.isEmpty()) << name.toStdString();
    return RtfReader::load(data, doc);
}

TEST(RichTextRtfReader, WordPadGbkBytesOpenFormatted) {
    QTextDocument doc;
    ASSERT_TRUE(loadFixture(QStringLiteral("wordpad_中文.rtf"), doc).ok());
    const QTextBlock title = blockWith(doc, QStringLiteral("中文标题"));
    // Alignment is masked to its horizontal bits so vertical flags cannot break the comparison.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.blockFormat().lineHeight(), 115);
    const QTextCharFormat t = formatOf(doc, QStringLiteral("中文标题"));
    EXPECT_EQ(t.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(t.fontWeight(), QFont::Bold);
    EXPECT_EQ(t.fontPointSize(), 16);
    EXPECT_EQ(formatOf(doc, QStringLiteral("红色文字")).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatOf(doc, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("under")).fontUnderline());
    // This is the first fragment containing the digit 2, which is expected to be subscript.
    EXPECT_EQ(formatOf(doc, QStringLiteral("2")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    const QTextBlock one = blockWith(doc, QStringLiteral("项目一"));
    const QTextBlock two = blockWith(doc, QStringLiteral("项目二"));
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("靠右")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // No U+FFFD replacement character may appear, so every byte of the fixture's text must have
    // decoded to a real character.
    EXPECT_FALSE(doc.toPlainText().contains(QChar(0xfffd)));
}

TEST(RichTextRtfReader, WordUnicodeTextListTableAndPicture) {
    QTextDocument doc;
    ASSERT_TRUE(loadFixture(QStringLiteral("word_表格.rtf"), doc).ok());
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("岚舟随记 Word"))) << text.toStdString();
    // Each of these strings could appear in the text only if data from a part the reader must skip
    // ended up as text.
    for (const char* leak :
         {"OBJECTRESULT", "Normal", "504b03", "Times New Roman", "测试", "0105000"})
        EXPECT_FALSE(text.contains(QLatin1String(leak))) << leak;
    const QTextCharFormat title = formatOf(doc, QStringLiteral("岚舟随记"));
    EXPECT_EQ(title.fontFamilies().toStringList().value(0), QStringLiteral("微软雅黑"));
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(title.fontPointSize(), 18);

    const QTextBlockFormat justified = blockWith(doc, QStringLiteral("两端对齐")).blockFormat();
    EXPECT_EQ(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(justified.textIndent(), 28);
    EXPECT_EQ(justified.lineHeight(), 150);
    const QTextCharFormat green = formatOf(doc, QStringLiteral("green"));
    EXPECT_TRUE(green.fontItalic());
    EXPECT_EQ(green.foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(green.background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("link")).anchorHref(),
              QStringLiteral("https://example.com/a"));

    const QTextBlock first = blockWith(doc, QStringLiteral("第一条"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(first.textList(), blockWith(doc, QStringLiteral("第二条")).textList());
    EXPECT_EQ(first.blockFormat().leftMargin(), 28);

    const auto pics = pictures(doc);
    ASSERT_EQ(pics.size(), 1); // the metafile alternative is skipped
    // The shown width is 16, and the stored bytes decode to a 16 by 12 image, so the picture keeps
    // both its size and its data.
    EXPECT_EQ(pics[0].width(), 16);
    EXPECT_EQ(QImage::fromData(Pictures::bytes(&doc, pics[0].name())).size(), QSize(16, 12));

    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // Cell (0,0) spans two columns and (0,2) spans two rows with grey shading, so (1,1) is the
    // second cell of the lower row and holds B2.
    const QTextTableCell wide = table->cellAt(0, 0);
    EXPECT_EQ(wide.columnSpan(), 2);
    EXPECT_EQ(wide.firstCursorPosition().block().text(), QStringLiteral("合并两列"));
    const QTextTableCell tall = table->cellAt(0, 2);
    EXPECT_EQ(tall.rowSpan(), 2);
    EXPECT_EQ(tall.format().background().color(), QColor(192, 192, 192));
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("B2"));
    // The closing word must end the text, so nothing after the table was lost.
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("结束")));
}

TEST(RichTextRtfReader, LibreOfficeUnicodeSkipsFallbackAndReadsJpeg) {
    QTextDocument doc;
    ASSERT_TRUE(loadFixture(QStringLiteral("libreoffice_图片.rtf"), doc).ok());
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("光舟图片LibreOffice"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("红色文字")));
    EXPECT_TRUE(text.contains(QStringLiteral("尾")));
    const QTextCharFormat red = formatOf(doc, QStringLiteral("红色"));
    EXPECT_EQ(red.foreground().color(), QColor(201, 33, 30));
    EXPECT_EQ(red.fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, QStringLiteral("up")).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    const auto pics = pictures(doc);
    ASSERT_EQ(pics.size(), 1); // the shape's \bin copy sits in a skipped destination
    EXPECT_EQ(Pictures::kind(Pictures::bytes(&doc, pics[0].name())), QByteArray("jpeg"));
    // The shown size is 20 by 10, checked apart from the JPEG's own dimensions.
    EXPECT_EQ(pics[0].width(), 20);
    EXPECT_EQ(pics[0].height(), 10);
}

// Written by LibreOffice 7.4 itself (soffice --convert-to rtf).
TEST(RichTextRtfReader, LibreOfficeConvertedDocument) {
    QTextDocument doc;
    ASSERT_TRUE(loadFixture(QStringLiteral("libreoffice_转换.rtf"), doc).ok());
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("岚舟随记 LibreOffice 文档"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Normal")));
    EXPECT_EQ(blockWith(doc, QStringLiteral("岚舟随记")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(formatOf(doc, QStringLiteral("加粗")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("倾斜")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("下划线")).fontUnderline());
    EXPECT_EQ(formatOf(doc, QStringLiteral("红色")).foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("2")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    const QTextBlock one = blockWith(doc, QStringLiteral("项目一"));
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), blockWith(doc, QStringLiteral("项目二")).textList());
    // The first list must come back as bullets and the second as numbers; the exact styles are not
    // compared.
    EXPECT_FALSE(ListStyle::numbered(one.textList()->format().style()));
    const QTextBlock numbered = blockWith(doc, QStringLiteral("编号一"));
    ASSERT_NE(numbered.textList(), nullptr);
    EXPECT_TRUE(ListStyle::numbered(numbered.textList()->format().style()));
    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("乙"));
    ASSERT_EQ(pictures(doc).size(), 1);
    EXPECT_EQ(blockWith(doc, QStringLiteral("结束")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// Word's lists: levels chosen by \ilvl, its circle an "o" and its square a
// Wingdings character, numbers between a prefix and a suffix.
TEST(RichTextRtfReader, WordListLevelsMarkersAndNumberTexts) {
    // Two list definitions: \listid11 is a three-level bullet list (\levelnfc23) with a different
    // marker per level, and \listid12 numbers with \levelnfc4 at level 0 and \levelnfc2 at level
    // 1. \ls1 and \ls2 reach them through the override table.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\*\\listtable"
        "{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}{\\levelnumbers;}\\fi-360\\li1440}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}{\\levelnumbers;}\\fi-360\\li2160}"
        "\\listid11}"
        "{\\list\\listtemplateid2"
        "{\\listlevel\\levelnfc4{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc2{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}"
        "\\fi-360\\li1440}\\listid12}}"
        "{\\*\\listoverridetable{\\listoverride\\listid11\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid12\\listoverridecount0\\ls2}}"
        "\\pard\\ls1\\ilvl0 disc\\par\\pard\\ls1\\ilvl1 circle\\par\\pard\\ls1\\ilvl2 square\\par"
        "\\pard\\ls2 first\\par\\pard\\ls2\\ilvl1 sub\\par\\pard\\ls2\\ilvl0 second\\par}";
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::load(rtf, doc).ok());
    struct Expected {
        const char* text;
        QTextListFormat::Style style;
        int level;
        int left;
        const char* marker;
    };
    // Left margins are \li in twips divided by 15, the twips per pixel at 96 per inch: 720 gives
    // 48, 1440 gives 96 and 2160 gives 144. The second level's \leveltext holds placeholders for
    // both levels, yet its expected marker is only its own "i.".
    const Expected expected[] = {
        {"disc", QTextListFormat::ListDisc, 0, 48, nullptr},
        {"circle", QTextListFormat::ListCircle, 1, 96, nullptr},
        {"square", QTextListFormat::ListSquare, 2, 144, nullptr},
        {"first", QTextListFormat::ListLowerAlpha, 0, 48, "(a)"},
        {"sub", QTextListFormat::ListLowerRoman, 1, 96, "i."},
        {"second", QTextListFormat::ListLowerAlpha, 0, 48, "(b)"},
    };
    for (const Expected& e : expected) {
        const QTextBlock b = blockWith(doc, QString::fromUtf8(e.text));
        ASSERT_NE(b.textList(), nullptr) << e.text;
        const QTextListFormat f = b.textList()->format();
        EXPECT_EQ(f.style(), e.style) << e.text;
        EXPECT_EQ(ListStyle::level(f), e.level) << e.text;
        EXPECT_EQ(b.blockFormat().leftMargin(), e.left) << e.text;
        if (e.marker)
            EXPECT_EQ(b.textList()->itemText(b), QString::fromUtf8(e.marker)) << e.text;
    }
    // "second" returns to level 0 after the nested item and continues the same list, which is why
    // its marker reads (b).
    EXPECT_EQ(blockWith(doc, QStringLiteral("first")).textList(),
              blockWith(doc, QStringLiteral("second")).textList());
}

TEST(RichTextRtfReader, BinaryPictureData) {
    const QByteArray png = richtext_test::picturePng(6, 4);
    // \bin is followed by a byte count and one space, then exactly that many raw bytes, here the
    // PNG itself.
    const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw6\\pich4\\bin" +
                           QByteArray::number(png.size()) + " " + png + "}b}";
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::load(rtf, doc).ok());
    const auto pics = pictures(doc);
    ASSERT_EQ(pics.size(), 1);
    EXPECT_EQ(Pictures::bytes(&doc, pics[0].name()), png);
    // The picture takes one object replacement character between a and b, so no picture byte turns
    // into text.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a") + QChar::ObjectReplacementCharacter + "b");
}

TEST(RichTextRtfReader, InsertAtCaretIsOneUndoStep) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("前 "));
    // No code page is declared, so each \' byte is expected to become the character of the same
    // code point, 0xd6 and 0xd0.
    const LoadResult r = RtfReader::insert("{\\rtf1 {\\b \\'d6\\'d0}\\par next}", c);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("前 ") + QChar(0xd6) + QChar(0xd0) + "\nnext");
    // A single undo removes the whole insertion, paragraph break included.
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("前 "));
}

TEST(RichTextRtfReader, CellEdgesBeyondTheWidestPageAreClamped) {
    QTextDocument doc;
    // The first cell edge is the int maximum and the second lies behind it.
    ASSERT_TRUE(RtfReader::load("{\\rtf1 \\trowd\\cellx2147483647\\cellx0\\intbl \\u30002?\\cell "
                                "\\u20057?\\cell\\row}",
                                doc)
                    .ok());
    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 1);
    ASSERT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("甲"));
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("乙"));
    // 22 inches, then the default inch for the edge that went backwards.
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // 22 inches at 96 pixels per inch is 2112; the edge at 0 lies before the first, so the second
    // column falls back to 96.
    EXPECT_EQ(widths[0].rawValue(), 22 * 96);
    EXPECT_EQ(widths[1].rawValue(), 96);
}

// An exact line height as RTF gives it, negative, even at the very end of
// the range: its size is never negated past it.
TEST(RichTextRtfReader, ExactLineHeightAtTheEndOfTheRangeStaysPositive) {
    QTextDocument doc;
    // A negative \sl asks for an exact height, and -2147483648 is the smallest int, whose negation
    // does not fit in an int.
    ASSERT_TRUE(RtfReader::load("{\\rtf1 \\sl-2147483648 \\u34892?\\par}", doc).ok());
    const QTextBlockFormat f = doc.begin().blockFormat();
    EXPECT_EQ(f.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // Integer division: 2147483648 twips at 15 per pixel gives 143165576 pixels, with the fraction
    // dropped.
    EXPECT_EQ(f.lineHeight(), 2147483648 / 15);
}

// One picture-size case: the control words placed after \pngblip and the size expected on the
// image format.
struct PictureSizeCase {
    const char* name;
    QByteArray words;
    QSize shown; // invalid: the picture's own size
    friend void PrintTo(const PictureSizeCase& c, std::ostream* os) { *os << c.name; }
};

class RichTextRtfPictureSize : public ::testing::TestWithParam<PictureSizeCase> {};

TEST_P(RichTextRtfPictureSize, ScaledWithinBounds) {
    // The 6 by 4 PNG goes in as hex text after the words, the usual way RTF carries picture data.
    const QByteArray rtf = "{\\rtf1 {\\pict\\pngblip" + GetParam().words + " " +
                           richtext_test::picturePng(6, 4).toHex() + "}}";
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::load(rtf, doc).ok());
    const auto pics = pictures(doc);
    ASSERT_EQ(pics.size(), 1);
    const QSize expected = GetParam().shown;
    // The width property must exist exactly when a shown size is expected; otherwise the image
    // shows at its own size.
    EXPECT_EQ(pics[0].hasProperty(QTextFormat::ImageWidth), expected.isValid());
    if (expected.isValid())
        EXPECT_EQ(QSize(int(pics[0].width()), int(pics[0].height())), expected);
}

// goalAndScale: 1500 twips are 100 pixels, halved by \picscalex50 to 50; 750 twips are 50, doubled
// by \picscaley200 to 100. The two huge cases multiply past the int range and must stop at
// kMaxShownSide. A negative size sets no width at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRtfPictureSize,
    ::testing::Values(
        PictureSizeCase{"goalAndScale", "\\picwgoal1500\\pichgoal750\\picscalex50\\picscaley200",
                        QSize(50, 100)},
        PictureSizeCase{"pixelsOnly", "\\picw6\\pich4", QSize(6, 4)},
        PictureSizeCase{"hugeGoalTimesScale",
                        "\\picwgoal2147483647\\pichgoal2147483647\\picscalex1000\\picscaley1000",
                        QSize(RtfPicture::kMaxShownSide, RtfPicture::kMaxShownSide)},
        PictureSizeCase{"hugePixelsTimesScale",
                        "\\picw2147483647\\pich2147483647\\picscalex999\\picscaley999",
                        QSize(RtfPicture::kMaxShownSide, RtfPicture::kMaxShownSide)},
        PictureSizeCase{"negativeSize", "\\picw-2147483647\\pich-5\\picscalex1000", QSize()}),
    [](const auto& info) { return std::string(info.param.name); });

// A malformed input and the error it must give; None means the input loads as far as it goes.
struct HostileCase {
    const char* name;
    QByteArray data;
    BodyError error;
};

class RichTextHostileRtf : public ::testing::TestWithParam<HostileCase> {};

TEST_P(RichTextHostileRtf, ErrorOrBestEffortNeverCrash) {
    QTextDocument doc;
    const LoadResult r = RtfReader::load(GetParam().data, doc);
    EXPECT_EQ(r.error, GetParam().error) << r.message.toStdString();
    // A failed load must leave the document empty, with nothing half-read.
    if (!r.ok())
        EXPECT_TRUE(doc.isEmpty());
}

// Unclosed or surplus braces, broken escapes and truncated pictures load best-effort, while
// nesting 100000 deep and huge or negative \bin counts are rejected. A control word of 32 letters
// still loads, but 33 letters is bad RTF, and "{\rtf" with nothing after it is not RTF at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextHostileRtf,
    ::testing::Values(
        HostileCase{"unclosed", "{\\rtf1 abc {\\b bold", BodyError::None},
        HostileCase{"extraClose", "{\\rtf1 abc}}}} trailing {\\b x}", BodyError::None},
        HostileCase{"deep", "{\\rtf1 " + QByteArray(100000, '{') + "x", BodyError::BadRtf},
        HostileCase{"hugeBin", "{\\rtf1 {\\pict\\pngblip\\bin999999999 ab}}", BodyError::BadRtf},
        HostileCase{"negativeBin", "{\\rtf1 {\\pict\\bin-5 ab}}", BodyError::BadRtf},
        HostileCase{"binInText", "{\\rtf1 a\\bin3 xyzb}", BodyError::None},
        HostileCase{"truncatedHex", "{\\rtf1 abc\\'4", BodyError::None},
        HostileCase{"badHex", "{\\rtf1 abc\\'zz def}", BodyError::None},
        HostileCase{"trailingBackslash", "{\\rtf1 abc\\", BodyError::None},
        HostileCase{"truncatedPicture", "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a", BodyError::None},
        HostileCase{"hugeNumbers",
                    "{\\rtf1\\uc99999999 \\u99999999999 x\\fs999999999 y\\li-99999999999 z}",
                    BodyError::None},
        HostileCase{"tableChaos",
                    "{\\rtf1 \\cell\\row\\clvmrg\\cellx-5\\intbl a\\cell\\clmrg\\cellx1 b\\row "
                    "\\trowd\\clvmrg\\clmrg\\cellx0\\cellx0\\intbl c\\cell\\row}",
                    BodyError::None},
        HostileCase{"hugeCellEdge",
                    "{\\rtf1 \\trowd\\cellx2147483647\\cellx0\\intbl a\\cell b\\cell\\row}",
                    BodyError::None},
        HostileCase{"manyColumns",
                    [] {
                        // 50 rows of 200 edges each, shifted by the row number so that no two rows
                        // share edges, with 300 cells per row, more than the edges define.
                        QByteArray rows;
                        for (int r = 0; r < 50; ++r) {
                            rows += "\\trowd";
                            for (int c = 1; c <= 200; ++c)
                                rows += "\\cellx" + QByteArray::number(c * 7 + r);
                            for (int c = 0; c < 300; ++c)
                                rows += "\\intbl x\\cell";
                            rows += "\\row ";
                        }
                        return "{\\rtf1 " + rows + "}";
                    }(),
                    BodyError::None},
        HostileCase{"objectNeverRead",
                    "{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result r}}ok}",
                    BodyError::None},
        HostileCase{"wordOfTheMostLetters", "{\\rtf1 \\" + QByteArray(32, 'q') + " x}",
                    BodyError::None},
        HostileCase{"wordOfMoreLetters", "{\\rtf1 \\" + QByteArray(33, 'q') + " x}",
                    BodyError::BadRtf},
        HostileCase{"notRtfAtAll", "{\\rtf", BodyError::NotRtf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextHostileRtf, MutatedFilesNeverCrash) {
    // Mutations start from a real fixture, so the damaged bytes sit among valid tables, pictures
    // and lists.
    const QByteArray base = richtext_test::fixture(QStringLiteral("word_表格.rtf"));
    ASSERT_FALSE(base.isEmpty());
    quint32 seed = 20240506;
    // A fixed seed and linear congruential step make every run produce the same mutations; the low
    // 8 bits, the least random, are shifted away.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // sizeof tokens - 1 leaves out the string's terminating NUL, so only these characters are
    // used.
    const char tokens[] = "{}\\'0123456789abcdef ";
    for (int round = 0; round < 300; ++round) {
        QByteArray data = base;
        // Each round makes 20 edits: overwrite a byte with a token, remove up to 39 bytes, or
        // insert up to 29 copies of one token.
        for (int k = 0; k < 20; ++k) {
            const int at = int(next() % quint32(data.size()));
            switch (next() % 3) {
            case 0:
                data[at] = tokens[next() % (sizeof tokens - 1)];
                break;
            case 1:
                data.remove(at, int(next() % 40));
                break;
            default:
                data.insert(at, QByteArray(int(next() % 30), tokens[next() % (sizeof tokens - 1)]));
            }
        }
        // Then the data is cut to a random length from 0 to its full size, so truncated and even
        // empty input is read too.
        data.truncate(int(next() % quint32(data.size() + 1)));
        QTextDocument doc;
        // The result is ignored; the test passes as long as every load returns.
        RtfReader::load(data, doc);
    }
}

} // namespace

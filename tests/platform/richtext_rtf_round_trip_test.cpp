/*
 * Checks the RTF writer against the RTF reader by writing a document and reading it back. The
 * golden document from richtext_golden.h, files from other word processors, and hand-built tables
 * go out through RtfWriter::write and come back through RtfReader::load. They are compared through
 * richtext_test::describe or through their laid-out geometry. Other tests look straight at the
 * written bytes for control words that other readers rely on.
 */
#include "richtext_golden.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace platform::richtext;

namespace {

TEST(RichTextRtfRoundTrip, GoldenDocumentKeepsItsFormats) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray rtf = RtfWriter::write(golden);
    // The header must declare code page 936, the one the \' fallback bytes are written in, before
    // anything else is checked.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    QTextDocument back;
    const LoadResult r = RtfReader::load(rtf, back);
    // LoadResult carries a message when loading fails, so the reason is printed before the test
    // stops.
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // describe flattens a document into comparable text, so any format lost in between shows up as
    // a difference; the RTF itself is printed to help find where.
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
        // ASSERT, not EXPECT, so one 8-bit byte ends the test rather than flooding the output with
        // one failure per byte.
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    }
    EXPECT_TRUE(rtf.contains("\\uc2\\u23706\\'e1\\'b0")); // 岚
    EXPECT_TRUE(
        rtf.contains("\\fcharset134 \\'ce\\'a2\\'c8\\'ed\\'d1\\'c5\\'ba\\'da;")); // 微软雅黑
    // Images, vertically merged table cells and list definitions must each appear in the golden
    // document's output.
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(rtf.contains("\\clvmgf"));
    EXPECT_TRUE(rtf.contains("{\\*\\listtable"));
}

// Each parameter is a fixture file name that richtext_test::fixture turns into the file's bytes.
class RichTextRtfFixtureRoundTrip : public ::testing::TestWithParam<const char*> {};

// The foreign file is read once, and then our own RTF of it is read; the two readings must match,
// whatever the foreign file held that we do not keep.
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

// One table layout to push through export and import; name labels the case in test output.
struct TableWidthCase {
    const char* name;
    // With 0 the table format gets no width at all, so only the column constraints size it.
    double tablePercent; // 0: the columns' fixed widths make the table
    QList<QTextLength> columns;
};

// gtest calls this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const TableWidthCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextRtfTableWidths : public ::testing::TestWithParam<TableWidthCase> {};

// A table keeps its width through export and import: one sized in percent
// of the text takes the same share of the editor again, a fixed one its pixels.
TEST_P(RichTextRtfTableWidths, SurviveARoundTrip) {
    const TableWidthCase& c = GetParam();
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("表格之前"));
    // Borders and padding as the reader gives them: only the widths differ.
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderCollapse(true);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    // A percentage is set only for a positive share, which leaves the FixedColumns case without a
    // table width.
    if (c.tablePercent > 0)
        f.setWidth(QTextLength(QTextLength::PercentageLength, c.tablePercent));
    f.setColumnWidthConstraints(c.columns);
    QTextTable* table = cursor.insertTable(2, int(c.columns.size()), f);
    // The cell text has quotes in it, which must come back as plain text.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("甲 ' or '1'='1"));

    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(RtfWriter::write(doc), back).ok());
    QTextTable* read = nullptr;
    // The first child frame that is a table is kept; later frames cannot replace it.
    for (QTextFrame* frame : back.rootFrame()->childFrames())
        read = read ? read : qobject_cast<QTextTable*>(frame);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->columns(), table->columns());
    // Laid out in editors of two widths, the table is as wide as before.
    for (qreal width : {500.0, 900.0}) {
        doc.setTextWidth(width);
        back.setTextWidth(width);
        EXPECT_NEAR(back.documentLayout()->frameBoundingRect(read).width(),
                    doc.documentLayout()->frameBoundingRect(table).width(), 1.0)
            << "in " << width << " pixels";
        // Each cell's left edge in the first row must also match, so the share of each column is
        // checked and not just the total width.
        for (int col = 0; col < table->columns(); ++col)
            EXPECT_NEAR(back.documentLayout()
                            ->blockBoundingRect(read->cellAt(0, col).firstCursorPosition().block())
                            .left(),
                        doc.documentLayout()
                            ->blockBoundingRect(table->cellAt(0, col).firstCursorPosition().block())
                            .left(),
                        1.0)
                << "column " << col << " in " << width << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RichTextRtfTableWidths,
    ::testing::Values(TableWidthCase{"InsertedTwoByTwo",
                                     100,
                                     {QTextLength(QTextLength::PercentageLength, 50),
                                      QTextLength(QTextLength::PercentageLength, 50)}},
                      TableWidthCase{"ThreeColumnsOnSixtyPercent",
                                     60,
                                     {QTextLength(QTextLength::PercentageLength, 20),
                                      QTextLength(QTextLength::PercentageLength, 30),
                                      QTextLength(QTextLength::PercentageLength, 50)}},
                      TableWidthCase{"FixedColumns",
                                     0,
                                     {QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::FixedLength, 173)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Readers that know only \cellx see the table at its share of the A4 text
// width the file declares.
TEST(RichTextRtfRoundTrip, APercentTableSpansTheDeclaredTextWidth) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTableFormat f;
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50),
                                 QTextLength(QTextLength::PercentageLength, 50)});
    cursor.insertTable(2, 2, f);
    const QByteArray rtf = RtfWriter::write(doc);
    // The page is declared in twips: 11906 wide less the 1134 left and 1134 right margins leaves a
    // 9638 text width.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134"))
        << rtf.constData();
    // Width type 2 counts in fiftieths of a percent, so 5000 is the full 100 percent.
    EXPECT_TRUE(rtf.contains("\\trftsWidth2\\trwWidth5000"));
    // Two 50 percent columns put their right edges at half of 9638, which is 4819, and at the full
    // 9638.
    EXPECT_TRUE(rtf.contains("\\cellx4819"));
    EXPECT_TRUE(rtf.contains("\\cellx9638"));
}

} // namespace

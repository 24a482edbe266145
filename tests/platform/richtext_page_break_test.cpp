/*
 * Drives the editor's page-break command and checks each place a break must hold: splitting or
 * marking paragraphs at the caret, undo, Enter, a file inserted in front, the native body format,
 * RTF written and read, printing, and the line the editor draws. The fixture's two paragraphs put
 * caret positions 0 to 6 in the first, while 7 starts the second. Results are compared through
 * paragraphs(), which prefixes "|" to each block carrying the always-before break flag.
 */
#include "richtext_golden.h"

#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_print.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace platform::richtext;

namespace {

// Masks the flag rather than comparing, so a policy that also carries other page-break flags still
// counts as starting a page.
bool breaksBefore(const QTextBlock& b) {
    return b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// The paragraphs' texts, each that starts a page marked with "|".
QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << (breaksBefore(b) ? "|" : "") + b.text();
    return out;
}

class RichTextPageBreak : public ::testing::Test {
protected:
    void SetUp() override {
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setPlainText(QStringLiteral("第一页的文字\n下一段"));
    }
    void caretAt(int position) {
        QTextCursor c(editor.document());
        c.setPosition(position);
        editor.setTextCursor(c);
    }

    RichViewEdit editor;
};

} // namespace

TEST_F(RichTextPageBreak, BreakInAParagraphSplitsIt) {
    // Position 3 falls between 第一页 and 的文字, inside the first paragraph.
    caretAt(3);
    editor.insertPageBreak();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第一页"), QStringLiteral("|的文字"),
                           QStringLiteral("下一段")}));
    // The caret is left at the start of the paragraph that now begins the page.
    EXPECT_EQ(editor.textCursor().block().text(), QStringLiteral("的文字"));
    EXPECT_TRUE(editor.isModified());
    // A single undo restores both paragraphs, so the split and the mark form one undo step.
    editor.undo();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第一页的文字"), QStringLiteral("下一段")}));
}

TEST_F(RichTextPageBreak, BreakAtTheStartOfAParagraphMarksIt) {
    // Position 7 is the start of 下一段, so that paragraph is marked and nothing is split.
    caretAt(7);
    editor.insertPageBreak();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第一页的文字"), QStringLiteral("|下一段")}));
    // At the very start a new page needs a paragraph before it.
    caretAt(0);
    editor.insertPageBreak();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QString(), QStringLiteral("|第一页的文字"), QStringLiteral("|下一段")}));
}

// Enter splits a paragraph with its format; the new page must not start twice.
TEST_F(RichTextPageBreak, EnterDoesNotRepeatTheBreak) {
    caretAt(7);
    editor.insertPageBreak();
    editor.moveCursor(QTextCursor::End);
    // Return at the end adds an empty paragraph after 下一段, without the mark.
    QTest::keyClick(&editor, Qt::Key_Return);
    // Position 8 lies between 下 and 一; splitting there must leave the mark on the first half only.
    caretAt(8);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第一页的文字"), QStringLiteral("|下"),
                           QStringLiteral("一段"), QString()}));
    // Undo takes back only the second Return, so the empty paragraph from the first stays.
    editor.undo();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第一页的文字"), QStringLiteral("|下一段"), QString()}));
}

// What the batch import does with a day that has an entry: the file at the
// caret, then a page break, in front of the old text.
TEST_F(RichTextPageBreak, ImportedTextGoesInFrontOfAPageBreak) {
    TempFolder folder;
    QFile file(folder.file(QStringLiteral("2024-05-03.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The trailing newline ends 日记, leaving the caret at the start of the old first paragraph,
    // which the break then marks.
    file.write(QStringLiteral("第二篇\n日记\n").toUtf8());
    file.close();
    caretAt(0);
    ASSERT_TRUE(editor.insertFile(file.fileName()).ok());
    editor.insertPageBreak();
    EXPECT_EQ(paragraphs(*editor.document()),
              (QStringList{QStringLiteral("第二篇"), QStringLiteral("日记"),
                           QStringLiteral("|第一页的文字"), QStringLiteral("下一段")}));
}

TEST_F(RichTextPageBreak, BreakSurvivesTheNativeFormat) {
    caretAt(3);
    editor.insertPageBreak();
    const QByteArray saved = editor.saveBody();
    RichViewEdit other;
    ASSERT_TRUE(other.loadBody(saved).ok());
    EXPECT_EQ(paragraphs(*other.document()), paragraphs(*editor.document()));
    EXPECT_EQ(other.saveBody(), saved);
}

TEST_F(RichTextPageBreak, BreakIsWrittenToRtfAsPageAndReadBack) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    QTextCursor c = golden.find(QStringLiteral("靠右对齐"));
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
    const QByteArray rtf = RtfWriter::write(golden);
    // The break must be written once, as a \page control word followed by a newline.
    EXPECT_EQ(rtf.count("\\page\n"), 1);
    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(rtf, back).ok());
    EXPECT_EQ(richtext_test::describe(back), richtext_test::describe(golden));
    EXPECT_NE(richtext_test::describe(golden).find("page-break-before"), std::string::npos);
}

// \page as word processors write it: inside a paragraph, between
// paragraphs, or as the paragraph property \pagebb.
TEST(RichTextPageBreakInRtf, EveryFormOfPageBreakIsRead) {
    // The forms differ in where \page sits: inline, after \par, in a group of its own, or as
    // \pagebb on the paragraph; the last case shows \sect splits paragraphs without marking one.
    const struct {
        const char* rtf;
        QStringList paragraphs;
    } cases[] = {
        {"{\\rtf1 one\\page two\\par}", {"one", "|two"}},
        {"{\\rtf1 one\\par\\page two\\par}", {"one", "|two"}},
        {"{\\rtf1 one\\par {\\page }\\pard two\\par}", {"one", "|two"}},
        {"{\\rtf1 one\\par\\pard\\pagebb two\\par\\pard three\\par}", {"one", "|two", "three"}},
        {"{\\rtf1 one\\sect two\\par}", {"one", "two"}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader::load(c.rtf, doc).ok()) << c.rtf;
        EXPECT_EQ(paragraphs(doc), c.paragraphs) << c.rtf;
    }
}

TEST_F(RichTextPageBreak, PrintedBreakStartsANewPage) {
    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file(QStringLiteral("分页.pdf")));
    EXPECT_EQ(RichPrint::print(*editor.document(), printer), 1);
    caretAt(3);
    editor.insertPageBreak();
    // One page before the break and two after it: the short text fits a page, so only the break
    // adds the second.
    EXPECT_EQ(RichPrint::print(*editor.document(), printer), 2);
}

// The editor is one long page: a break shows as a line across it.
TEST_F(RichTextPageBreak, BreakShowsAsALine) {
    editor.setPlainText(QStringLiteral("上\n下"));
    const QColor paper = editor.palette().color(QPalette::Base);
    const auto lineRows = [&] {
        const QImage shot = editor.viewport()->grab().toImage();
        int rows = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int marked = 0;
            for (int x = 0; x < shot.width(); ++x)
                marked += shot.pixelColor(x, y) != paper;
            // A row counts when more than a third of its pixels differ from the base colour; in a
            // viewport 390 pixels wide that means over 130.
            rows += marked > shot.width() / 3;
        }
        return rows;
    };
    // Lines of text leave most of a row blank; a break crosses it.
    EXPECT_EQ(lineRows(), 0);
    caretAt(2);
    editor.insertPageBreak();
    // Exactly one row passes, so the break is drawn as a line one pixel high across the text.
    EXPECT_EQ(lineRows(), 1);

    // Far down a long text the line shows once scrolled to.
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    editor.setPlainText(lines.join('\n'));
    // The caret goes to the start of block 70, far below the 300-pixel-high view, so the break
    // marks that line.
    caretAt(editor.document()->findBlockByNumber(70).position());
    editor.insertPageBreak();
    editor.verticalScrollBar()->setValue(0);
    EXPECT_EQ(lineRows(), 0);
    // The caret stays on the marked paragraph after the break, so making it visible scrolls down
    // to the line.
    editor.ensureCursorVisible();
    EXPECT_GT(editor.verticalScrollBar()->value(), 0);
    EXPECT_EQ(lineRows(), 1);
}

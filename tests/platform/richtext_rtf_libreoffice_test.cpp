/*
 * Round-trips documents through a real LibreOffice install and checks what survives. Each test
 * builds a QTextDocument and hands it to throughLibreOffice. That helper writes the document with
 * RtfWriter into a temporary folder, has LibreOffice convert the file to its own RTF, and returns
 * those bytes. The test then either loads them with RtfReader into a fresh document and compares
 * formats, or scans the raw RTF control words. The fixture skips every test when no LibreOffice
 * executable is found, so these checks run only where it is installed.
 */
#include "richtext_golden.h"

#include "platform/richtext/list_editing.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "support/libre_office.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using namespace platform::richtext;

namespace {

// LibreOffice's own RTF of our RTF of `doc`; empty (with a test failure) when
// LibreOffice did not write it.
QByteArray throughLibreOffice(const QTextDocument& doc) {
    TempFolder folder;
    // Input and output go in separate folders because LibreOffice names its output after the input
    // file and would otherwise write over ours.
    QDir(folder.path()).mkpath(QStringLiteral("in"));
    QDir(folder.path()).mkpath(QStringLiteral("out"));
    // The non-ASCII file name makes the conversion also go through a path with CJK characters.
    QFile ours(folder.file(QStringLiteral("in/金色文档.rtf")));
    EXPECT_TRUE(ours.open(QIODevice::WriteOnly));
    ours.write(RtfWriter::write(doc));
    ours.close();

    QString error;
    // "rtf:Rich Text Format" selects LibreOffice's RTF export filter; on failure `error` carries
    // the message streamed below.
    QFile theirs(LibreOffice::convert(ours.fileName(), QStringLiteral("rtf:Rich Text Format"),
                                      folder.file(QStringLiteral("out")), &error));
    // If no file was written, the open fails and readAll yields empty bytes, so callers stop at
    // their ASSERT_FALSE(rtf.isEmpty()).
    EXPECT_TRUE(theirs.open(QIODevice::ReadOnly)) << error.toStdString();
    const QByteArray rtf = theirs.readAll();
    EXPECT_FALSE(rtf.contains("Tesmora")); // really LibreOffice's own writing
    return rtf;
}

// Runs only where LibreOffice is installed.
class RichTextRtfInLibreOffice : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp marks the test skipped instead of failed, and the test body does not
        // run.
        if (LibreOffice::executable().isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
    }
};

} // namespace

// What we write opens in LibreOffice: the golden document goes out as our
// RTF, LibreOffice reads it and writes its own RTF, and that comes back with
// the formats.
TEST_F(RichTextRtfInLibreOffice, OurRtfOpensFormatted) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray rtf = throughLibreOffice(golden);
    ASSERT_FALSE(rtf.isEmpty());

    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(rtf, back).ok());
    const QString text = back.toPlainText();
    // Each piece is text from the golden document; the whole plain text is printed on a miss so a
    // lost or merged paragraph is easy to spot.
    for (const char* part : {"岚舟随记 Golden 文档", "加粗", "Italic 倾斜", "红色 red",
                             "第一项 first", "编号二", "合并 A1-B1", "C2-C3 合并", "结束 End."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    bool bold = false, red = false, numbered = false, bullets = false, picture = false;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        if (QTextList* l = b.textList())
            (ListStyle::numbered(l->format().style()) ? numbered : bullets) = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A flag is set only by the fragment carrying the marked word, so bold or red
            // elsewhere in the document cannot satisfy the check.
            bold |= it.fragment().text().contains(QStringLiteral("加粗")) &&
                    f.fontWeight() == QFont::Bold;
            red |= it.fragment().text().contains(QStringLiteral("红色")) &&
                   f.foreground().color() == QColor(200, 0, 0);
            // Any image fragment counts; the picture's size is not compared here.
            picture |= f.isImageFormat();
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(red);
    EXPECT_TRUE(bullets);
    EXPECT_TRUE(numbered);
    EXPECT_TRUE(picture);
    QTextTable* table = nullptr;
    for (QTextFrame* f : back.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    // The golden table's merges: cell (0,0) spans two columns and cell (1,2) spans two rows.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
}

// Every kind of list the dialog offers, on its level, reads back from
// LibreOffice's RTF of ours as the same kind, level and numbers.
TEST_F(RichTextRtfInLibreOffice, EveryListKindAndLevelSurvivesLibreOffice) {
    // Each kind is paired with the nesting level it is applied at, so levels 0 to 3 are all
    // covered.
    const QList<QPair<ListKind, int>> kinds = {
        {ListKind::Disc, 0},       {ListKind::Circle, 1},     {ListKind::Square, 2},
        {ListKind::Decimal, 0},    {ListKind::LowerAlpha, 1}, {ListKind::UpperAlpha, 0},
        {ListKind::LowerRoman, 2}, {ListKind::UpperRoman, 3}};
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < kinds.size(); ++i) {
        // Two items of each, a plain paragraph between the kinds.
        c.insertText(QStringLiteral("正文%1").arg(i));
        for (int item = 0; item < 2; ++item) {
            c.insertBlock();
            c.insertText(QStringLiteral("列表%1项%2").arg(i).arg(item));
            // Applied after each item's text, so every item becomes its own entry of this kind and
            // level.
            ListEditing::apply(c, kinds[i].first, kinds[i].second);
        }
        c.insertBlock();
        // ListKind::None takes the new block out of the list, so the next kind starts after a
        // plain paragraph.
        ListEditing::apply(c, ListKind::None, 0);
    }
    const QByteArray rtf = throughLibreOffice(doc);
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(rtf, back).ok());
    // Returns the first block whose text equals `text` exactly, or an invalid block when none
    // does.
    const auto find = [](const QTextDocument& d, const QString& text) {
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            if (b.text() == text)
                return b;
        return QTextBlock();
    };
    for (int i = 0; i < kinds.size(); ++i)
        for (int item = 0; item < 2; ++item) {
            const QString text = QStringLiteral("列表%1项%2").arg(i).arg(item);
            const QTextBlock ours = find(doc, text), theirs = find(back, text);
            ASSERT_TRUE(theirs.isValid()) << text.toStdString();
            ASSERT_NE(theirs.textList(), nullptr) << text.toStdString();
            const QTextListFormat f = theirs.textList()->format();
            EXPECT_EQ(ListStyle::kind(f), kinds[i].first) << text.toStdString();
            EXPECT_EQ(ListStyle::level(f), kinds[i].second) << text.toStdString();
            // Only numbered lists are compared by item text, since their markers depend on
            // position and level; for example, the second LowerRoman item must read the same
            // marker in both documents.
            if (ListStyle::numbered(f.style()))
                EXPECT_EQ(theirs.textList()->itemText(theirs), ours.textList()->itemText(ours))
                    << text.toStdString();
        }
    // The plain paragraph between the first and second kinds must not have been pulled into a
    // neighbouring list.
    EXPECT_EQ(find(back, QStringLiteral("正文1")).textList(), nullptr);
}

// LibreOffice starts a page at our \page and writes it back as \pagebb.
TEST_F(RichTextRtfInLibreOffice, PageBreakSurvivesLibreOffice) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("第一页"));
    QTextBlockFormat newPage;
    // Only the middle block carries the break; the last block is inserted with a default format so
    // the break does not carry into it.
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("第二页"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("还是第二页"));
    const QByteArray rtf = throughLibreOffice(doc);
    ASSERT_FALSE(rtf.isEmpty());

    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(rtf, back).ok());
    QStringList pages;
    // Empty paragraphs are left out, and each block with a page break before it gets a leading
    // "|", so the expected list encodes both the texts and where pages start.
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty())
            pages << ((b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                          ? "|" + b.text()
                          : b.text());
    EXPECT_EQ(pages, (QStringList{QStringLiteral("第一页"), QStringLiteral("|第二页"),
                                  QStringLiteral("还是第二页")}));
}

// A table inserted in the editor fills its width; LibreOffice lays our RTF of
// it out across its page's whole text width.
TEST_F(RichTextRtfInLibreOffice, APercentTableSpansThePagesTextWidth) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("表格之前"));
    QTextTableFormat f;
    // Table width and both columns are given as percentages.
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50),
                                 QTextLength(QTextLength::PercentageLength, 50)});
    c.insertTable(2, 2, f);
    const QByteArray rtf = throughLibreOffice(doc);
    ASSERT_FALSE(rtf.isEmpty());
    // Returns the number of the last occurrence of an RTF control word with a signed numeric
    // parameter, or 0 when the word never appears.
    const auto last = [&rtf](const char* word) {
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("\\\\%1(-?\\d+)").arg(QLatin1String(word)))
                .globalMatch(QString::fromLatin1(rtf));
        int value = 0;
        while (it.hasNext())
            value = it.next().captured(1).toInt();
        return value;
    };
    // Text width in twips; for example, paperw 11906 with margl and margr of 1134 each leaves
    // 9638, above the 9000 floor.
    const int text = last("paperw") - last("margl") - last("margr");
    EXPECT_GT(text, 9000);
    // The last cellx is the row's right edge and trleft its left offset, so their difference is
    // the table's width, allowed to differ from the text width by 120 twips.
    EXPECT_NEAR(last("cellx") - last("trleft"), text, 120) << rtf.constData();
}

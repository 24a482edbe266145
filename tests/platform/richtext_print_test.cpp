#include "richtext_golden.h"

#include "platform/richtext/rich_print.h"
#include "support/pdf_text.h"
#include "support/refusing_target.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace platform::richtext;

namespace {

QByteArray printToPdf(const QTextDocument& doc, const QString& path, int* pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    *pages = RichPrint::print(doc, printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("打印设置"));
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int pageObjects(const QByteArray& pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
               pdf.count("/Type /Page/"));
}

TEST(RichTextPrint, GoldenDocumentPrintsToPdf) {
    TempFolder folder;
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    int pages = 0;
    const QString path = folder.file(QStringLiteral("打印 ' or '1'='1.pdf"));
    const QByteArray pdf = printToPdf(golden, path, &pages);
    EXPECT_EQ(pages, 1);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_EQ(pageObjects(pdf), 1);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("岚舟随记"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合并 A1-B1")));
}

TEST(RichTextPrint, LongDocumentRunsOverSeveralPages) {
    TempFolder folder;
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < 150; ++i)
        c.insertText(QStringLiteral("第 %1 段：岚舟随记的打印测试。\n").arg(i));
    int pages = 0;
    const QByteArray pdf = printToPdf(doc, folder.file(QStringLiteral("长文档.pdf")), &pages);
    EXPECT_GT(pages, 2);
    EXPECT_EQ(pageObjects(pdf), pages);
}

// A page holds its own lines only: the first line of the next page, which
// the page's edge cuts off, is not on it, not even invisibly for a search or
// a copy. Lines, wrapped paragraphs, numbered items and table cells each
// carry words of their own; read page by page, every word and number shows
// once, in order.
TEST(RichTextPrint, EveryPageHoldsOnlyItsOwnLines) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QStringList expected;
    int word = 0;
    const auto words = [&](int count) {
        QStringList line;
        for (int i = 0; i < count; ++i)
            line << QStringLiteral("w%1").arg(++word, 4, 10, QLatin1Char('0'));
        expected += line;
        return line.join(u' ');
    };
    for (int i = 0; i < 40; ++i) {
        c.insertText(QStringLiteral("日记 ") + words(1));
        c.insertBlock();
    }
    c.createList(QTextListFormat::ListDecimal);
    for (int item = 1; item <= 30; ++item) {
        if (item > 1)
            c.insertBlock(); // the next item of the list
        // Each item wraps over several lines, so some fall across a page's edge.
        expected << QStringLiteral("%1.").arg(item);
        c.insertText(QStringLiteral("项 ") + words(60));
    }
    c.insertBlock(QTextBlockFormat());
    QTextTable* table = c.insertTable(40, 1);
    for (int row = 0; row < 40; ++row)
        table->cellAt(row, 0).firstCursorPosition().insertText(words(1));
    TempFolder folder;
    int pages = 0;
    const QString path = folder.file(QStringLiteral("日记 ' or '1'='1.pdf"));
    printToPdf(doc, path, &pages);
    ASSERT_GT(pages, 3);

    QStringList pageTexts = pdfText(path).split(u'\f');
    pageTexts.removeLast(); // after the last page's form feed
    ASSERT_EQ(pageTexts.size(), pages);
    const QRegularExpression piece(QStringLiteral("\\bw\\d{4}\\b|\\b\\d+\\."));
    qsizetype next = 0; // where the next page goes on
    for (int i = 0; i < pageTexts.size(); ++i) {
        QStringList own;
        for (auto it = piece.globalMatch(pageTexts[i]); it.hasNext();)
            own << it.next().captured();
        EXPECT_FALSE(own.isEmpty()) << "page " << i + 1;
        EXPECT_EQ(own, expected.mid(next, own.size())) << "page " << i + 1;
        next += own.size();
    }
    EXPECT_EQ(next, expected.size());
}

// Indents and spacing are in the editor's pixels: on paper a pixel is what it
// is on the screen, whatever the printer's resolution.
TEST(RichTextPrint, ParagraphsKeepTheirIndentsAndSpacing) {
    TempFolder folder;
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("甲段无缩进"));
    QTextBlockFormat firstLine;
    firstLine.setTextIndent(28);
    c.insertBlock(firstLine);
    c.insertText(QStringLiteral("乙段首行缩进"));
    QTextBlockFormat leftAndSpaced;
    leftAndSpaced.setLeftMargin(40);
    leftAndSpaced.setTopMargin(30);
    c.insertBlock(leftAndSpaced);
    c.insertText(QStringLiteral("丙段左缩进段前距"));
    int pages = 0;
    const QString path = folder.file(QStringLiteral("缩进.pdf"));
    printToPdf(doc, path, &pages);
    ASSERT_EQ(pages, 1);

    QMap<QChar, QRectF> boxes;
    for (const Word& word : pageWords(path).value(0))
        boxes.insert(word.text.at(0), word.box);
    ASSERT_EQ(boxes.size(), 3) << boxes.keys().size();
    const QRectF plain = boxes.value(QChar(u'甲'));
    const QRectF indented = boxes.value(QChar(u'乙'));
    const QRectF spaced = boxes.value(QChar(u'丙'));
    const double pointsPerPixel =
        72.0 / qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    EXPECT_NEAR(plain.left(), 20 * 72 / 25.4, 1.0);
    EXPECT_NEAR(indented.left() - plain.left(), 28 * pointsPerPixel, 1.0);
    EXPECT_NEAR(spaced.left() - plain.left(), 40 * pointsPerPixel, 1.0);
    const double lineStep = indented.top() - plain.top();
    EXPECT_NEAR(spaced.top() - indented.top() - lineStep, 30 * pointsPerPixel, 1.0);
}

class RichTextPrintToARefusingFile : public ::testing::TestWithParam<Refusal> {};

// A long day printed to a PDF file that refuses it leaves the file that was
// there whole, writes through no link, and says which file and why.
TEST_P(RichTextPrintToARefusingFile, KeepsTheOldFileAndSaysWhy) {
    const RefusingTarget target(GetParam(), QStringLiteral("日记 ' or '1'='1.pdf"),
                                "%PDF-1.4 上次打印的日记");
    if (!target.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < 600; ++i)
        c.insertText(QStringLiteral("第 %1 段：岚舟随记的打印测试。\n").arg(i));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target.path());
    int pages = -1;
    QString error;
    target.write([&] { pages = RichPrint::print(doc, printer, &error); });

    EXPECT_EQ(pages, 0);
    EXPECT_EQ(error, target.error() + QStringLiteral("。"));
    target.expectKept();
    EXPECT_EQ(printer.outputFileName(), target.path()) << "the printer keeps the user's choice";
}

INSTANTIATE_TEST_SUITE_P(Refusals, RichTextPrintToARefusingFile,
                         ::testing::Values(Refusal::FileTooLarge, Refusal::DiskFull, Refusal::Link,
                                           Refusal::ReadOnly),
                         ::testing::PrintToStringParamName());

} // namespace

#include "richtext_golden.h"

#include "platform/richtext/rich_print.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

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

} // namespace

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
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return; // poppler-utils not installed: the file checks above stand
    QProcess p;
    p.start(pdftotext, {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // The PDF maps some CJK glyphs back to their Kangxi radical look-alikes
    // (舟 as U+2F88); compatibility normalisation folds them back.
    const QString text =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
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

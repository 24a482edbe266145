/*
 * Exercises PrintOutput over a QPrinter. The page rect and the device come from the printer, begin
 * starts painting with a QPainter, and end finishes the job and leaves any message in error(). The
 * jobs print to PDF files in a temporary folder. The files are read back through pdfText,
 * pageWords and pdftoppm to check page text, landscape A5 size and grey colour mode. One test
 * checks the message for a printer that cannot start.
 */
#include "platform/print_output.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

using platform::PrintOutput;

// A job printed to a file is drawn in memory on the printer's page, and the
// file appears only when the job ends, whole.
TEST(PrintOutput, AFileIsWrittenWhenTheJobEndsOnThePrintersPage) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("年度总结 ' or '1'='1.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);

    PrintOutput output(printer);
    // The page rect must equal the printer's paint rectangle in device pixels at its resolution,
    // with the margins already taken off.
    EXPECT_EQ(output.pageRect(), printer.pageLayout().paintRectPixels(printer.resolution()));
    EXPECT_EQ(output.device().logicalDpiX(), printer.resolution());
    QPainter painter;
    ASSERT_TRUE(output.begin(painter));
    painter.drawText(QPointF(100, 200), QStringLiteral("岚舟随记 甲"));
    // The next page is started on the device, not on the painter. The two texts must land on
    // separate PDF pages.
    output.device().newPage();
    painter.drawText(QPointF(100, 200), QStringLiteral("岚舟随记 乙"));
    EXPECT_FALSE(QFile::exists(path)) << "nothing on disk while the job runs";
    ASSERT_TRUE(output.end(painter));

    EXPECT_EQ(output.error(), QString());
    // pdfText separates pages with form feeds, so two drawn pages give at least two pieces.
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0].trimmed(), QStringLiteral("岚舟随记 甲"));
    EXPECT_EQ(pages[1].trimmed(), QStringLiteral("岚舟随记 乙"));
    QVector<QSizeF> sizes;
    pageWords(path, &sizes);
    ASSERT_EQ(sizes.size(), 2);
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    // Landscape swaps A5's sides, so the first page's width equals A5's height in points, within
    // one point.
    EXPECT_NEAR(sizes[0].width(), a5.height(), 1);
    EXPECT_NEAR(sizes[0].height(), a5.width(), 1);
}

// Where no printer takes the job the user is told so.
TEST(PrintOutput, APrinterThatCannotStartIsNoPrinter) {
    QPrinter printer;
    // Native output to a printer name that does not exist makes begin fail.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QStringLiteral("没有这台打印机"));
    PrintOutput output(printer);
    QPainter painter;
    EXPECT_FALSE(output.begin(painter));
    EXPECT_EQ(output.error(), QStringLiteral("没有可用的打印机，无法打印。"));
}

// The job printed to a file keeps every setting of the printer, its colour
// mode too, and the printer names the chosen file again afterwards.
TEST(PrintOutput, AFileKeepsThePrintersColourModeAndName) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("灰度'打印.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(path);
    printer.setColorMode(QPrinter::GrayScale);
    {
        PrintOutput output(printer);
        QPainter painter;
        ASSERT_TRUE(output.begin(painter));
        // At high resolution a 2000-pixel square covers the page's top-left corner, which is
        // sampled below.
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::red);
        ASSERT_TRUE(output.end(painter));
    }
    // Read after the output has gone out of scope: the printer again names the chosen path.
    EXPECT_EQ(printer.outputFileName(), path);
    const QString png = folder.file(QStringLiteral("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("20"),
                                 QStringLiteral("-singlefile"), path, png}),
              0);
    // With -singlefile, pdftoppm adds .png to the prefix it was given.
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QColor corner = page.pixelColor(3, 3);
    EXPECT_LT(corner.lightness(), 200) << "the red square is printed";
    // Equal red, green and blue, with lightness under 200, show that the red square came out grey.
    EXPECT_EQ(corner.red(), corner.green());
    EXPECT_EQ(corner.green(), corner.blue());
}

/*
 * Checks the message printFailure gives when printing cannot start: a PDF target inside a folder
 * that does not exist is named with that reason, and a native printer with none available gives
 * the no-printer text.
 */
#include "controls/printer_choice.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QPrinter>

using controls::printFailure;

TEST(PrintFailure, APdfFileThatCannotBeWrittenIsNamedWithTheReason) {
    TempFolder folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = folder.file(QStringLiteral("没有的文件夹/日记 ' or '1'='1.pdf"));
    printer.setOutputFileName(path);
    EXPECT_EQ(printFailure(printer),
              QStringLiteral("无法写入文件“%1”：文件夹不存在。").arg(path));
}

TEST(PrintFailure, APrinterThatCannotStartIsNoPrinter) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    EXPECT_EQ(printFailure(printer), QStringLiteral("没有可用的打印机，无法打印。"));
}

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "support/source_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace platform::sheets;

namespace {

// Made from a workbook of our writer by LibreOffice ("soffice --headless
// --convert-to xls"): the money layout, three rows.
QString fixture() {
    return sourceFile(QStringLiteral("tests/platform/data_数据/日常收支_样例.xls"));
}

Cell text(const char* t) {
    return {CellType::Text, QString::fromUtf8(t)};
}

Cell number(double n) {
    return {CellType::Number, n};
}

Cell date(QDate day, QTime time = QTime(0, 0)) {
    return {CellType::Date, QDateTime(day, time, Qt::UTC)};
}

} // namespace

TEST(SheetsXls, OldWorkbooksReadWithTypesAndDates) {
    const Sheet sheet = readWorkbook(fixture());
    EXPECT_EQ(sheet.name(), u"日常收支");
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.columnCount(), 6);
    const Cell expected[4][6] = {
        {text("序号"), text("收支科目"), text("支付日期"), text("金额"), text("备注说明"),
         text("登记时间")},
        {number(1), text("工资收入"), date({2024, 1, 5}), number(8500.5), text("一月工资"),
         date({2024, 1, 5}, {20, 15, 30})},
        {number(2), text("餐饮"), date({2024, 1, 6}), number(-36.8), text("午饭 ' or '1'='1"),
         date({2024, 1, 6}, {20, 15, 30})},
        {number(3), text("交通"), date({2024, 2, 29}), number(-4), text("=1+1"),
         date({2024, 2, 29}, {20, 15, 30})},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(sheet.cell(r + 1, c + 1), expected[r][c])
                << "row " << r + 1 << " col " << c + 1;
}

TEST(SheetsXls, FormatIsToldByContentNotByName) {
    TempFolder folder;
    const QString renamed = folder.file(QStringLiteral("改了名字.xlsx"));
    ASSERT_TRUE(QFile::copy(fixture(), renamed));
    EXPECT_EQ(readWorkbook(renamed).cell(2, 2), text("工资收入"));
}

TEST(SheetsXls, DamagedAndOversizedFilesAreRefused) {
    TempFolder folder;
    QFile original(fixture());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    const QString cut = folder.file(QStringLiteral("截断.xls"));
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(bytes.size() / 3));
    f.close();
    EXPECT_THROW(readWorkbook(cut), SheetError);

    ReadLimits tiny;
    tiny.maxUnpackedBytes = bytes.size() - 1;
    try {
        readWorkbook(fixture(), tiny);
        FAIL() << "read past the limit";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("不予读取"))) << e.what();
    }
    tiny = {};
    tiny.maxCells = 5;
    EXPECT_THROW(readWorkbook(fixture(), tiny), SheetError);
}

TEST(SheetsXls, AMissingFileSaysSo) {
    TempFolder folder;
    try {
        readWorkbook(folder.file(QStringLiteral("不存在.xls")));
        FAIL() << "read a missing file";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("不存在.xls"))) << e.what();
    }
}

#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "support/calc_csv.h"
#include "support/libre_office.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace platform::sheets;

namespace {

// The sheet every test here writes: the columns of a contact and a money
// layout, with hostile texts.
void writeSample(const QString& path) {
    WorkbookWriter writer(QStringLiteral("友情通讯"));
    const char* headers[] = {"序号", "姓名", "生日", "金额", "移动电话", "备注", "登记"};
    for (int c = 0; c < 7; ++c)
        writer.writeText(1, c + 1, QString::fromUtf8(headers[c]));
    writer.setColumnFormat(1, QStringLiteral("000"), Alignment::Left);
    writer.setColumnFormat(3, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    writer.setColumnFormat(4, QStringLiteral("0.00"), Alignment::Right);
    writer.setColumnFormat(5, QStringLiteral("@"), Alignment::Left);
    const struct {
        const char* name;
        QDate birthday;
        double amount;
        const char* mobile;
        const char* note;
    } rows[] = {
        {"张三", {1990, 1, 1}, 1234.5, "13800000000", "=1+1"},
        {"李四", {1985, 12, 31}, -36.8, "0086-138", "' or '1'='1"},
        {"王\"五\"", {2000, 2, 29}, 0, "+86 139", "第一行\n第二行"},
    };
    int r = 2;
    for (const auto& row : rows) {
        writer.writeNumber(r, 1, r - 1);
        writer.writeText(r, 2, QString::fromUtf8(row.name));
        writer.writeDate(r, 3, QDateTime(row.birthday, QTime(0, 0), Qt::UTC));
        writer.writeNumber(r, 4, row.amount);
        writer.writeText(r, 5, QString::fromUtf8(row.mobile));
        writer.writeText(r, 6, QString::fromUtf8(row.note));
        writer.writeDate(r, 7, QDateTime(row.birthday, QTime(0, 0), Qt::UTC));
        ++r;
    }
    writer.save(path);
}

} // namespace

// LibreOffice Calc opens what we write and shows each cell in its format:
// numbers and dates formatted (so unquoted in its CSV), texts as texts, and
// a text that looks like a formula is not run.
TEST(SheetsInLibreOffice, CalcShowsOurCellsInTheirFormats) {
    TempFolder folder;
    const QString ours = folder.file(QStringLiteral("通讯录_导出.xlsx"));
    writeSample(ours);
    QString error;
    const QList<QList<CalcField>> rows = calcShows(ours, folder.path(), &error);
    ASSERT_FALSE(rows.isEmpty()) << error.toStdString();

    const QList<QList<CalcField>> expected = {
        {txt("序号"), txt("姓名"), txt("生日"), txt("金额"), txt("移动电话"), txt("备注"),
         txt("登记")},
        {shown("001"), txt("张三"), shown("1990.01.01"), shown("1234.50"), txt("13800000000"),
         txt("=1+1"), shown("1990-01-01")},
        {shown("002"), txt("李四"), shown("1985.12.31"), shown("-36.80"), txt("0086-138"),
         txt("' or '1'='1"), shown("1985-12-31")},
        {shown("003"), txt("王\"五\""), shown("2000.02.29"), shown("0.00"), txt("+86 139"),
         txt("第一行\n第二行"), shown("2000-02-29")},
    };
    EXPECT_EQ(rows, expected);
}

// What LibreOffice saves, as .xlsx or as .xls, reads back as the cells we
// wrote: our reader does not lean on our writer's habits.
TEST(SheetsInLibreOffice, WorkbooksCalcSavesReadBackAsWritten) {
    TempFolder folder;
    const QString ours = folder.file(QStringLiteral("通讯录.xlsx"));
    writeSample(ours);
    const Sheet expected = readWorkbook(ours);
    for (const QString& filter :
         {QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("xls:MS Excel 97")}) {
        const QString out = folder.file(filter.left(4));
        ASSERT_TRUE(QDir().mkpath(out));
        QString error;
        const QString theirs = LibreOffice::convert(ours, filter, out, &error);
        ASSERT_FALSE(theirs.isEmpty()) << error.toStdString();
        const Sheet sheet = readWorkbook(theirs);
        EXPECT_EQ(sheet.name(), u"友情通讯") << filter.toStdString();
        ASSERT_EQ(sheet.rowCount(), expected.rowCount()) << filter.toStdString();
        ASSERT_EQ(sheet.columnCount(), expected.columnCount()) << filter.toStdString();
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (int c = 1; c <= sheet.columnCount(); ++c)
                EXPECT_EQ(sheet.cell(r, c), expected.cell(r, c))
                    << filter.toStdString() << " row " << r << " column " << c << ": "
                    << sheet.cell(r, c).value.toString().toStdString();
    }
}

#include "record_sheet_window.h"

#include "support/calc_csv.h"
#include "support/libre_office.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QStringList kMoneyYear = {"迷你财务－财务日历", "本年账目"};

class RecordSheetsInLibreOffice : public RecordSheetWindow {
protected:
    void SetUp() override {
        RecordSheetWindow::SetUp();
        open();
        execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,note,"
                "accountid) values ('M5','书','2024-03-01',2.5,?,'',?,'现金账户')",
                {"' or '1'='1", "=1+1"});
    }
};

} // namespace

// Calc shows the money sheet in the layout's formats: numbers and dates as
// numbers and dates (unquoted), texts as texts, "=1+1" as the text it is.
TEST_F(RecordSheetsInLibreOffice, CalcShowsTheMoneySheetInItsFormats) {
    exportAt(kMoneyYear, "本年账目.xlsx");
    QString error;
    const QList<QList<CalcField>> rows =
        calcShows(exportedPath("本年账目.xlsx"), folder.path(), &error);
    ASSERT_FALSE(rows.isEmpty()) << error.toStdString();
    const CalcField empty = shown("");
    const QList<QList<CalcField>> expected = {
        {txt("序号"), txt("收支科目"), txt("支付日期"), txt("金额"), txt("支出类别"),
         txt("收入类别"), txt("备注说明"), txt("支付方式")},
        {shown("001"), txt("房租"), shown("2024.05.18"), shown("-2500.00"), txt("住房"), empty,
         empty, txt("现金账户")},
        {shown("002"), txt("工资"), shown("2024.05.15"), shown("8000.00"), empty, txt("工资"),
         txt("五月"), txt("B1")},
        {shown("003"), txt("房租"), shown("2024.04.18"), shown("-2500.00"), txt("住房"), empty,
         empty, txt("现金账户")},
        {shown("004"), txt("书"), shown("2024.03.01"), shown("2.50"), txt("' or '1'='1"), empty,
         txt("=1+1"), txt("现金账户")},
    };
    EXPECT_EQ(rows, expected);
}

// The old .xls format, as Calc saves our sheet, is told by its content and
// imported like the .xlsx.
TEST_F(RecordSheetsInLibreOffice, AnXlsWorkbookFromCalcImportsLikeOurs) {
    exportAt(kMoneyYear, "本年账目.xlsx");
    const QString out = folder.file("xls");
    ASSERT_TRUE(QDir().mkpath(out));
    QString error;
    const QString xls =
        LibreOffice::convert(exportedPath("本年账目.xlsx"), "xls:MS Excel 97", out, &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    const QString columns = QStringLiteral(
        "Select projectid,atdate,amount,categoryout,categoryin,note,accountid From my_money Where "
        "atdate>='2024-01-01' And atdate<'2025-01-01' Order By atdate,projectid");
    QList<QVariantList> expected;
    for (const QVariantList& row : rows(columns))
        expected << row << row;

    importAt({"迷你财务－财务日历", "日常收支"}, xls);
    EXPECT_EQ(statusText(), u" 数据导入成功，共有4条数据导入数据库。");
    EXPECT_EQ(emptyAsNull(rows(columns)), emptyAsNull(expected));
}

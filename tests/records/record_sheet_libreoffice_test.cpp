/*
 * Checks record sheets against LibreOffice: exported workbooks are read as Calc shows them, and
 * Calc-saved .xls and .xlsx files are imported back through the window. The money tests export the
 * year view to .xlsx and either compare Calc's shown fields with expected ones, or convert the
 * file to .xls, import it and compare the database rows. The plan test writes a flat ODS sheet
 * with formulas and long remarks. Calc saves it in each parameter's format before it is imported
 * under a plan node.
 */
#include "record_sheet_window.h"

#include "records/record_sheet_layouts.h"
#include "support/calc_csv.h"
#include "support/flat_ods.h"
#include "support/libre_office.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QStringList kMoneyYear = {"迷你财务－财务日历", "本年账目"};

class RecordSheetsInLibreOffice : public RecordSheetWindow {
protected:
    // The base SetUp fills the data file first. open() comes next because execute runs on the
    // window's connection. The category and note are bound values, so both are stored as plain
    // texts. The row dates 2024-03-01, so it is the fourth row of the year export.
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
    // The calendar is fixed at 2024-05-15, so the year view holds 2024's rows, newest date first.
    // The SetUp row comes last, as 004.
    exportAt(kMoneyYear, "本年账目.xlsx");
    QString error;
    // Returns each row's fields as Calc displays them. An empty list means Calc failed, and
    // `error` tells why.
    const QList<QList<CalcField>> rows =
        calcShows(exportedPath("本年账目.xlsx"), folder.path(), &error);
    ASSERT_FALSE(rows.isEmpty()) << error.toStdString();
    // A blank cell compares as a shown empty field, not as an empty text.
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
    // Converts with the given filter into `out`. It returns the saved file's path, or an empty
    // string on failure.
    const QString xls =
        LibreOffice::convert(exportedPath("本年账目.xlsx"), "xls:MS Excel 97", out, &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    // Ordering by date and subject puts each original row next to its imported copy.
    const QString columns = QStringLiteral(
        "Select projectid,atdate,amount,categoryout,categoryin,note,accountid From my_money Where "
        "atdate>='2024-01-01' And atdate<'2025-01-01' Order By atdate,projectid");
    QList<QVariantList> expected;
    // Importing adds a copy of every exported row, so each 2024 row is expected twice. The status
    // line reports 4 rows imported.
    for (const QVariantList& row : rows(columns))
        expected << row << row;

    // Imported at the subject list node rather than the year node it was exported from.
    importAt({"迷你财务－财务日历", "日常收支"}, xls);
    EXPECT_EQ(statusText(), u" 数据导入成功，共有4条数据导入数据库。");
    // Both sides treat empty texts as nulls, since an empty value comes back from a workbook as an
    // empty text.
    EXPECT_EQ(emptyAsNull(rows(columns)), emptyAsNull(expected));
}

namespace {

namespace ods = flat_ods;

// `name` becomes the output subfolder and the test name's suffix. `filter` is the conversion
// filter.
struct SavedAs {
    const char* name;
    const char* filter;
};

class PlanSheetFromCalc : public RecordSheetWindow,
                          public ::testing::WithParamInterface<SavedAs> {};

} // namespace

// A plan sheet Calc saves with formulas and long remarks imports every row
// whole, as .xls as well as .xlsx: each formula as the result Calc saved,
// a 32,767-character remark and a 9,000-character Chinese one entire.
TEST_P(PlanSheetFromCalc, ImportsEveryRowWhole) {
    // This fixture's SetUp only fills the data, so the window is opened here.
    open();
    QList<ods::Cell> headers;
    // The headers come from the plan layout, so each column lands in the field the importer
    // expects.
    for (const records::SheetColumn& c : records::sheetLayout(records::RecordSheet::Plans).columns)
        headers << ods::text(c.header);
    // 32,767 characters is the most an Excel cell holds.
    const QString longRemark = QString(32767, u'a');
    const QString chineseRemark = QString(9000, u'长');
    const QString calcFile = folder.file("计划公式.fods");
    // Columns map as 5 to project, 3 to start date, 6 to person, 8 to person-days and 9 to remark.
    // So "=1+1" imports as 2 person-days, and the concatenation imports as 公式名称.
    ods::write(calcFile, QStringLiteral("计划安排"),
               {headers,
                {ods::text("x"), ods::text("p"), ods::text("2024-05-01"), ods::text("2024-05-31"),
                 ods::formula(QStringLiteral("=\"公式\"&\"名称\"")), ods::text("张三"),
                 ods::text("F"), ods::formula(QStringLiteral("=1+1")), ods::text(longRemark)},
                {ods::text("y"), ods::text("q"), ods::text("2024-06-01"), ods::text("2024-06-30"),
                 ods::text("短计划"), ods::text("李四"), ods::text("F"), ods::number(3),
                 ods::text("三个字")},
                {ods::text("z ' or '1'='1"), ods::formula(QStringLiteral("=[.A4]")),
                 ods::text("2024-07-01"), ods::text("2024-07-31"), ods::text("引用计划"),
                 ods::text("王五"), ods::text("F"), ods::number(4), ods::text(chineseRemark)}});
    const QString out = folder.file(GetParam().name);
    ASSERT_TRUE(QDir().mkpath(out));
    QString error;
    // Calc recalculates and saves the formulas' results in the chosen format.
    const QString saved = LibreOffice::convert(calcFile, GetParam().filter, out, &error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();

    // Rows imported under this node are the ones the query finds with parentid P4.
    importAt({"计划安排－计划日历", "项目管理", "明年项目"}, saved);
    EXPECT_EQ(statusText(), u" 数据导入成功，共有3条数据导入数据库。");
    // An import that keeps every row whole shows no message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows("Select project,datebegin,person,persondays,input From my_plan Where "
                   "parentid='P4' Order By datebegin"),
              (QList<QVariantList>{{"公式名称", "2024-05-01", "张三", 2, longRemark},
                                   {"短计划", "2024-06-01", "李四", 3, "三个字"},
                                   {"引用计划", "2024-07-01", "王五", 4, chineseRemark}}));
}

// The lambda names each instance after its format, for example
// Formats/PlanSheetFromCalc.ImportsEveryRowWhole/xls.
INSTANTIATE_TEST_SUITE_P(Formats, PlanSheetFromCalc,
                         ::testing::Values(SavedAs{"xls", "xls:MS Excel 97"},
                                           SavedAs{"xlsx", "xlsx:Calc MS Excel 2007 XML"}),
                         [](const auto& info) { return std::string(info.param.name); });

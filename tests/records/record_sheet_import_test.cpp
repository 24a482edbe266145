/*
 * Runs the record-sheet import command end to end. Each test writes a workbook into the test
 * folder and imports it at a tree node through the fixture's importAt, then checks the status
 * line, the dialogs and messages, and the rows in the database. A workbook is written from the
 * layout's headers with writeWorkbook, from hand-made XML parts for shapes a writer would not
 * produce, or as a hand-built .xls. Import goes row by row, so a bad cell stops it and the rows
 * before stay. Row count, total text size, broken files and formula cells with no result are
 * refused before any row is added. Several tests export first and import the result to check the
 * round trip.
 */
#include "record_sheet_window.h"

#include "controls/pie_chart.h"
#include "core/main_controls.h"
#include "platform/db/sql_text.h"
#include "platform/sheets/workbook_writer.h"
#include "platform/widgets/dc_tree.h"
#include "records/number_ranges.h"
#include "records/record_sheet_import.h"
#include "records/record_sheet_layouts.h"
#include "support/dialog_folder.h"
#include "support/sheets_test_zip.h"
#include "support/waiting_pipe.h"
#include "support/xls_by_hand.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace records;

namespace {

// Money root. Rows imported here go into my_money.
const QStringList kMoneyRoot = {"迷你财务－财务日历", "日常收支"};
const QStringList kProjects = {"计划安排－计划日历", "项目管理"};
// Stock node. Rows imported here go into my_library.
const QStringList kStock = {"物料管理－采购日历", "当前库存"};
// Support root. Tests append an item's name to import under that item.
const QStringList kSupportRoot = {"保障条件－保障日历"};
// Status line of any failed import. Tests compare it whole.
const QString kImportFailed =
    QStringLiteral(" 数据导入过程中出现未知错误，请对照模板建立导入文件。");

// The layout's headers in column order, written as row 1 of each test workbook.
QStringList headersOf(RecordSheet sheet) {
    QStringList out;
    for (const SheetColumn& c : sheetLayout(sheet).columns)
        out << c.header;
    return out;
}

// Status line of a successful import of `count` rows. The count is 0 when the first data row
// already lacks column 2.
QString imported(int count) {
    return QStringLiteral(" 数据导入成功，共有%1条数据导入数据库。").arg(count);
}

// A new row's id must have the braced, upper-case 8-4-4-4-12 hex form, not the sheet's running
// number. The pattern is static, so it is built only once.
bool isRecordId(const QVariant& id) {
    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return guid.match(id.toString()).hasMatch();
}

// Texts of a node's direct children. A null node gives an empty list, so a node that is not found
// fails the check instead of crashing.
QStringList childTexts(platform::widgets::TreeNode* node) {
    QStringList out;
    for (int i = 0; node && i < node->childCount(); ++i)
        out << node->childNode(i)->text();
    return out;
}

class RecordSheetImportTest : public RecordSheetWindow {
protected:
    // Writes the layout's headers and `rows` into the test folder and returns the path for
    // importAt.
    QString workbook(const QString& name, RecordSheet sheet, const QList<QVariantList>& rows) {
        const QString path = folder.file(name);
        writeWorkbook(path, headersOf(sheet), rows);
        return path;
    }
};

} // namespace

// Money rows go into the money table wherever the view before left the
// record query (here on the stock), and the new subject shows in the tree.
TEST_F(RecordSheetImportTest, MoneyAtTheMoneyRootGoesIntoTheMoneyTable) {
    open();
    select(kStock);
    const QString path =
        workbook("收支.xlsx", RecordSheet::Money,
                 {{1, "新科目", QDate(2024, 5, 20), -12.5, "' or '1'='1", "", "=1+1", "现金账户"},
                  {2, "工资", QDate(2024, 5, 21), 100, "", "奖金", "第二行", "B1"}});
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), imported(2));
    const QList<QVariantList> added =
        rows("Select id,projectid,atdate,amount,categoryout,categoryin,note,accountid From "
             "my_money Where atdate>='2024-05-20' Order By atdate");
    ASSERT_EQ(added.size(), 2);
    EXPECT_TRUE(isRecordId(added[0][0]));
    EXPECT_NE(added[0][0], added[1][0]);
    // Texts come in as given, quotes and a leading '=' included. The date is stored as yyyy-MM-dd
    // text and the empty expense category as an empty string.
    EXPECT_EQ(added[0].mid(1),
              (QVariantList{"新科目", "2024-05-20", -12.5, "' or '1'='1", "", "=1+1", "现金账户"}));
    // The whole number 100 comes back as 100.0, the double the amount column holds.
    EXPECT_EQ(added[1].mid(1),
              (QVariantList{"工资", "2024-05-21", 100.0, "", "奖金", "第二行", "B1"}));
    // A subject that was not in the tree appears among the root's children after the import.
    EXPECT_TRUE(childTexts(node(kMoneyRoot)).contains(u"新科目"));
    ASSERT_FALSE(dialogs.asked.isEmpty());
    // The first dialog asked is the open-file dialog, opened in the default dialog folder.
    EXPECT_EQ(dialogs.asked.first().kind, u"openfile");
    EXPECT_EQ(dialogs.asked.first().caption, u"选择要导入的信息管理文件");
    EXPECT_EQ(dialogs.asked.first().folder, defaultDialogFolder());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

// At a subject every row takes the subject's name; at an account the
// account, and the sheet's subject stays.
TEST_F(RecordSheetImportTest, ASubjectOrAnAccountGivesItsOwnColumn) {
    open();
    const QString path = workbook("收支.xlsx", RecordSheet::Money,
                                  {{1, "随便", QDate(2024, 5, 22), 7, "图书", "", "", "现金账户"}});
    // At a subject node, every row takes the node's name in place of the sheet's subject,
    // apostrophes included.
    importAt(kMoneyRoot + QStringList{"O'Neil's 书"}, path);
    // At the account node, the account column becomes B1, the account's id, and the sheet's
    // subject stays.
    importAt({"迷你财务－财务日历", "银行帐号", "6222 工资卡"}, path);
    EXPECT_EQ(rows("Select projectid,accountid From my_money Where atdate='2024-05-22' Order By "
                   "accountid"),
              (QList<QVariantList>{{"随便", "B1"}, {"O'Neil's 书", "现金账户"}}));
    EXPECT_EQ(statusText(), imported(1));
}

// A sheet's amounts keep their signs, and the figures read them by the rule
// the editor stores them by: a refund under an expense category, a
// positive amount, is 5 less expense, and never an income.
TEST_F(RecordSheetImportTest, ARefundInASheetCountsAsLessExpense) {
    open();
    const QString path =
        workbook("退款.xlsx", RecordSheet::Money,
                 {{1, "餐饮", QDate(2024, 5, 10), -20, "午餐", "", "", "现金账户"},
                  {2, "餐饮", QDate(2024, 5, 11), 5, "午餐", "", "退款", "现金账户"}});
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), imported(2));
    // The refund keeps its positive sign as stored.
    EXPECT_EQ(rows("Select amount From my_money Where note='退款'"), QList<QVariantList>{{5.0}});
    select({"迷你财务－财务日历", "本月账目"});
    // Expense 2515.00 is the 2500 under the month's other expense subject, plus 20 for the meal,
    // minus its 5 refund. Income is 8000.00, and the balance is 8000 − 2515 = 5485.00.
    EXPECT_TRUE(statusText().endsWith(
        QStringLiteral("当前收入：8000.00　当前支出：2515.00　当前结余：5485.00")))
        << statusText().toStdString();
    select(kMoneyRoot);
    // The pie chart's accessible description gives the meal subject 15.00, with the refund taken
    // off, and its total matches the month's expense.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(controls().PieChart)->text(QAccessible::Description),
        QStringLiteral("房租 2500.00\n餐饮 15.00\n合计 2515.00"));
}

TEST_F(RecordSheetImportTest, APlanSheetBecomesChildrenOfTheSelectedPlan) {
    open();
    // Plan P1 and its sub-plan are exported to this file first, and the file is then imported
    // under another plan.
    const QString path = folder.file("岚舟项目.xlsx");
    select(kProjects + QStringList{"岚舟项目"});
    dialogs.answer(path);
    controls().MenuFileBatchOutputCorvel->trigger();
    importAt(kProjects + QStringList{"明年项目"}, path);
    EXPECT_EQ(statusText(), imported(2));
    // Both rows land directly under P4 and each gets a new id, so the sheet's sub-plan link is not
    // kept.
    const QList<QVariantList> children =
        rows("Select id,datebegin,dateend,project,person,status,persondays From my_plan Where "
             "parentid='P4' Order By project");
    ASSERT_EQ(children.size(), 2);
    for (const QVariantList& child : children)
        EXPECT_TRUE(isRecordId(child[0]));
    // Dates are stored as yyyy-MM-dd text, and person-days come back as whole numbers.
    EXPECT_EQ(children[0].mid(1),
              (QVariantList{"2024-05-13", "2024-05-14", "子计划甲", "张三", "T", 3}));
    EXPECT_EQ(children[1].mid(1),
              (QVariantList{"2024-05-01", "2024-05-31", "岚舟项目", "张三", "F", 20}));
    EXPECT_EQ(childTexts(node(kProjects + QStringList{"明年项目"})),
              (QStringList{"子计划甲", "岚舟项目"}));
}

TEST_F(RecordSheetImportTest, ContactsJoinTheSelectedDepartment) {
    open();
    const QString path = workbook("通讯录.xlsx", RecordSheet::Contacts,
                                  {{1, "赵九", QDate(1991, 7, 1), 13900000000.0, "010-1234",
                                    "zhao@岚舟", "", "", "", "", "007", QDate(2015, 9, 1)},
                                   {2, "' or '1'='1", "", "", "", "=1+1"}});
    importAt({"人力资源－生日日历", "财务部"}, path);
    EXPECT_EQ(statusText(), imported(2));
    const QList<QVariantList> added =
        rows("Select a.name,a.birthday,a.mobile,a.telephone,a.email,a.employeeid,"
             "a.employeedate,b.id=a.id,b.friendid=a.id From my_friend a Join my_department_menber "
             "b On b.friendid=a.id Where b.departmentid='D2' And a.id<>'F3' Order By a.name");
    // An empty date cell stores null, while an empty text cell stores an empty string. The mobile
    // number, a double in the sheet, is stored as digits with no fraction. Each membership row
    // shares its contact's id, so b.id=a.id gives 1.
    EXPECT_EQ(added, (QList<QVariantList>{{"' or '1'='1", {}, "", "", "=1+1", "", {}, 1, 1},
                                          {"赵九", "1991-07-01", "13900000000", "010-1234",
                                           "zhao@岚舟", "007", "2015-09-01", 1, 1}}));
}

// A name the contact import must refuse.
struct TakenName {
    const char* name;
};

class ContactNames : public RecordSheetImportTest,
                     public ::testing::WithParamInterface<TakenName> {};

// The names the contact editor refuses: the built-in account's in any case
// and another contact's. The rows before stay.
TEST_P(ContactNames, ARefusedNameStopsTheImport) {
    open();
    const QString path = workbook("通讯录.xlsx", RecordSheet::Contacts,
                                  {{1, "新人"}, {2, GetParam().name}, {3, "后来的人"}});
    importAt({"人力资源－生日日历", "财务部"}, path);
    EXPECT_EQ(statusText(), kImportFailed);
    ASSERT_FALSE(dialogs.asked.isEmpty());
    // The message names sheet row 3, the second data row under the header.
    EXPECT_EQ(dialogs.asked.last().text,
              QStringLiteral("工作表“导入”第 3 行：保存失败！姓名“%1”已经存在。")
                  .arg(QString::fromUtf8(GetParam().name)));
    EXPECT_EQ(dialogs.asked.last().caption, u"系统提示");
    EXPECT_EQ(rows("Select name From my_friend Where name in ('新人','后来的人')"),
              (QList<QVariantList>{{"新人"}}));
    // D2 holds its one member from before plus the contact from row 1.
    EXPECT_EQ(rows("Select count(*) From my_department_menber Where departmentid='D2'"),
              (QList<QVariantList>{{2}}));
}

INSTANTIATE_TEST_SUITE_P(Taken, ContactNames,
                         ::testing::Values(TakenName{"张三"}, TakenName{"O'NEIL 赵"},
                                           TakenName{"TESMORA"}, TakenName{"新人"}));

TEST_F(RecordSheetImportTest, StockTotalIsPriceTimesQuantityPlusFreight) {
    open();
    const QString path = workbook("库存.xlsx", RecordSheet::Stock,
                                  {{1,
                                    "无源器件",
                                    "被动件",
                                    "电阻",
                                    "10K电阻",
                                    "0603",
                                    "",
                                    2,
                                    4,
                                    2.5,
                                    1,
                                    999,
                                    QDate(2024, 5, 1),
                                    "SF001",
                                    QDate(2024, 5, 3),
                                    "岚舟供应",
                                    "周八",
                                    "010-1234",
                                    "' or '1'='1",
                                    77}});
    // The sheet gives 999 as the total, but zj is stored as 4 × 2.5 + 1 = 11: quantity bought
    // times unit price, plus freight.
    importAt(kStock, path);
    EXPECT_EQ(statusText(), imported(1));
    // The piece count js stays the whole number 2, while freight comes back as 1.0.
    EXPECT_EQ(rows("Select c1,c2,c3,mc,ph,js,sl,jg,yf,zj,rqcg,wl,rqrk,dw,lx,dh,nt From my_library "
                   "Where mc='10K电阻'"),
              (QList<QVariantList>{{"无源器件", "被动件", "电阻", "10K电阻", "0603", 2, 4, 2.5, 1.0,
                                    11.0, "2024-05-01", "SF001", "2024-05-03", "岚舟供应", "周八",
                                    "010-1234", "' or '1'='1"}}));
    EXPECT_TRUE(childTexts(node(kStock)).contains(u"无源器件"));
}

// One support import: the sheet's values for columns 6 to 11, and the five values expected in the
// table.
struct SupportCase {
    const char* name;
    QVariantList sheetColumns6To11; // quantity .. exchange
    QVariantList stored;            // price_rmb, price_dollar, amount_rmb, amount_dollar, exchange
};

class SupportAmounts : public RecordSheetImportTest,
                       public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportAmounts, AreComputedAgainFromQuantityPricesAndRate) {
    open();
    QVariantList row = {"2.1", "交换机", "S5720", "岚舟供应", "台"};
    // Columns 1 to 5 come first, then the case's columns 6 to 11, then columns 12 to 16.
    row += GetParam().sheetColumns6To11;
    row += QVariantList{"万兆", "已招标", "' or '1'='1", "是", "钱六"};
    importAt(kSupportRoot + QStringList{"服务器"},
             workbook("保障.xlsx", RecordSheet::Support, {row}));
    EXPECT_EQ(statusText(), imported(1));
    EXPECT_EQ(rows("Select price_rmb,price_dollar,amount_rmb,amount_dollar,exchange From "
                   "my_support Where mc='交换机' And parentid='S1'"),
              (QList<QVariantList>{GetParam().stored}));
    EXPECT_EQ(rows("Select bh,ph,supplier,taitao,quantity,performance,tender,memo,priority,"
                   "responsible From my_support Where mc='交换机'"),
              (QList<QVariantList>{{"2.1", "S5720", "岚舟供应", "台", 3.0, "万兆", "已招标",
                                    "' or '1'='1", "是", "钱六"}}));
}

// With rate 7, the home price becomes 2 × 7 = 14 and the amounts become 3 × 14 = 42 and 3 × 2 = 6,
// so the sheet's 99s are ignored. With rate 0, the home price 5 stays, the foreign price drops to
// 0 and the home amount is 3 × 5 = 15. An empty rate gives the same, but stores null.
INSTANTIATE_TEST_SUITE_P(
    Rates, SupportAmounts,
    ::testing::Values(
        SupportCase{"withRate", {3, 99, 2, 99, 99, 7}, {14.0, 2.0, 42.0, 6.0, 7.0}},
        SupportCase{"rateZero", {3, 5, 2, 99, 99, 0}, {5.0, 0.0, 15.0, 0.0, 0.0}},
        SupportCase{"rateEmpty", {3, 5, 2, 99, 99, QVariant()}, {5.0, 0.0, 15.0, 0.0, QVariant()}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the export writes, the import reads back as it was.
TEST_F(RecordSheetImportTest, ExportedStockAndSupportComeBackAsTheyWere) {
    open();
    const QString stock = folder.file("库存.xlsx");
    select(kStock);
    dialogs.answer(stock);
    // The stock and the server item are exported first, each to its own file.
    controls().MenuFileBatchOutputCorvel->trigger();
    const QString support = folder.file("保障.xlsx");
    select(kSupportRoot + QStringList{"服务器"});
    dialogs.answer(support);
    controls().MenuFileBatchOutputCorvel->trigger();

    // The stock file is imported back: its one row is a second copy of the bolt.
    importAt(kStock, stock);
    EXPECT_EQ(statusText(), imported(1));
    const QString stockColumns =
        QStringLiteral("Select c1,c2,c3,mc,ph,th,js,sl,jg,yf,rqcg,wl,rqrk,dw,lx,dh,nt From "
                       "my_library Where mc='M8螺栓'");
    // Both copies are compared after emptyAsNull, and every listed column must match.
    const QList<QVariantList> bolts = emptyAsNull(rows(stockColumns));
    ASSERT_EQ(bolts.size(), 2);
    EXPECT_EQ(bolts[0], bolts[1]);

    // Imported under the hard-disk item, so the rows get parentid S2. The server item comes back
    // with the zero totals it went out with, and the sub-item's amount is computed again: 8 × 900
    // = 7200.
    importAt(kSupportRoot + QStringList{"服务器", "硬盘"}, support);
    EXPECT_EQ(statusText(), imported(2));
    EXPECT_EQ(
        rows("Select bh,mc,quantity,price_rmb,amount_rmb From my_support Where "
             "parentid='S2' Order By bh"),
        (QList<QVariantList>{{"1", "服务器", 8.0, 0.0, 0.0}, {"1.1", "硬盘", 8.0, 900.0, 7200.0}}))
        << "服务器 went out with the totals rolled up from its sub-item";
}

TEST_F(RecordSheetImportTest, ExportedContactsComeBackAsTheyWere) {
    open();
    const QString path = folder.file("研发部.xlsx");
    select({"人力资源－生日日历", "研发部"});
    dialogs.answer(path);
    controls().MenuFileBatchOutputCorvel->trigger();
    const QString columns = QStringLiteral(
        "Select name,birthday,mobile,telephone,email,college,company,department,post,employeeid,"
        "employeedate From my_friend Where id in (Select friendid From my_department_menber Where "
        "departmentid=%1) Order By name");
    const QList<QVariantList> before = rows(columns.arg("'D1'"));
    // The exported contacts are deleted first, because the import refuses a name another contact
    // holds.
    execute("Delete From my_friend Where id in ('F1','F2')");
    importAt({"人力资源－生日日历", "财务部"}, path);
    EXPECT_EQ(statusText(), imported(2));
    QList<QVariantList> after = emptyAsNull(rows(columns.arg("'D2'")));
    // D2's own member from before is dropped by name, so only the imported contacts are compared.
    after.removeIf([](const QVariantList& row) { return row[0] == QStringLiteral("王五"); });
    EXPECT_EQ(after, before);
}

TEST_F(RecordSheetImportTest, AWorkbookOfAnotherLayoutIsRefusedAsAWhole) {
    open();
    // Support rows imported at the support root itself. The whole workbook is refused with one
    // message and an error icon, and its row is not added.
    const QString path = workbook("保障.xlsx", RecordSheet::Support, {{"9", "路由器"}});
    importAt(kSupportRoot, path);
    EXPECT_EQ(messages(), QStringList{"文件格式不匹配，请对照模板建立导入文件。"});
    EXPECT_EQ(dialogs.asked.last().caption, u"系统提示");
    EXPECT_EQ(dialogs.asked.last().icon, platform::ui::Icon::Error);
    EXPECT_TRUE(rows("Select id From my_support Where mc='路由器'").isEmpty());
}

TEST_F(RecordSheetImportTest, ImportStopsAtTheFirstRowWithoutColumnTwo) {
    open();
    // Row 2 has an empty column 2, so nothing is read, not even row 3.
    importAt(kStock, workbook("空.xlsx", RecordSheet::Stock, {{1, ""}, {2, "电子", "", "", "X"}}));
    EXPECT_EQ(statusText(), imported(0));
    // The empty row 3 ends the import after one row, so row 4 is never read.
    importAt(kStock, workbook("断.xlsx", RecordSheet::Stock,
                              {{1, "电子", "", "", "甲"}, {}, {3, "电子", "", "", "乙"}}));
    EXPECT_EQ(statusText(), imported(1));
    // STM32 was already under this first category. Of the test's rows, only the first row of the
    // second sheet came in.
    EXPECT_EQ(rows("Select mc From my_library Where c1='电子' Order By mc"),
              (QList<QVariantList>{{"STM32"}, {"甲"}}));
}

// A cell its column cannot take ends the import; the rows above it stay.
TEST_F(RecordSheetImportTest, ADateThatIsNoDateStopsTheImport) {
    open();
    importAt(kMoneyRoot, workbook("收支.xlsx", RecordSheet::Money,
                                  {{1, "甲", "2024.06.01", 1}, {2, "乙", "昨天", 2}, {3, "丙"}}));
    EXPECT_EQ(statusText(), kImportFailed);
    EXPECT_EQ(rows("Select projectid,atdate From my_money Where projectid in ('甲','乙','丙')"),
              (QList<QVariantList>{{"甲", "2024-06-01"}}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(u"昨天")) << messages()[0].toStdString();
}

TEST_F(RecordSheetImportTest, AFractionInAWholeNumberColumnStopsTheImport) {
    open();
    // 2.5 goes into column 9, the bought quantity, which is a whole-number column, so the row is
    // not stored.
    importAt(kStock, workbook("库存.xlsx", RecordSheet::Stock,
                              {{1, "电子", "", "", "甲", "", "", 1, 2.5}}));
    EXPECT_EQ(statusText(), kImportFailed);
    EXPECT_TRUE(rows("Select id From my_library Where mc='甲'").isEmpty());
}

namespace {

// One number column to test: the node to import at, the column the number goes in, and how the
// test's rows are found again.
struct ImportRangeCase {
    const char* name;
    QStringList at;
    RecordSheet sheet;
    int column;         // of the number, from 1
    int markColumn;     // of a stored text that tells the test's rows
    const char* marked; // its field
    const char* table;
    const char* field;
    int rateColumn; // where a rate of 7 goes; 0 for none
    const char* largest;
    const char* beyond;
};

// Lets gtest print a case by its name in test output instead of by its bytes.
void PrintTo(const ImportRangeCase& c, std::ostream* out) {
    *out << c.name;
}

class ImportRanges : public RecordSheetImportTest,
                     public ::testing::WithParamInterface<ImportRangeCase> {
protected:
    // A sheet of one row for each number, in the case's column, its column 2
    // filled and its rows marked "范围测试".
    QString numbers(const QString& name, const QVariantList& values) {
        const ImportRangeCase& c = GetParam();
        QList<QVariantList> rows;
        for (const QVariant& value : values) {
            // Long enough for the highest of the three columns in use.
            QVariantList row(std::max({c.column, c.markColumn, c.rateColumn}));
            // Column 2 is filled, so the import does not stop at this row.
            row[1] = QStringLiteral("甲");
            // When markColumn is 2, the mark replaces the text just set and column 2 stays filled.
            row[c.markColumn - 1] = QStringLiteral("范围测试");
            if (c.rateColumn)
                row[c.rateColumn - 1] = 7;
            row[c.column - 1] = value;
            rows << row;
        }
        return workbook(name, c.sheet, rows);
    }
    // The case's field from every row carrying the mark.
    QList<QVariantList> storedNumbers() {
        const ImportRangeCase& c = GetParam();
        return rows(
            QStringLiteral("Select %1 From %2 Where %3='范围测试'")
                .arg(QLatin1String(c.field), QLatin1String(c.table), QLatin1String(c.marked)));
    }
};

} // namespace

// A number column takes the largest number of its field's range, from a
// number cell and, read digit by digit, from a text cell; a number beyond
// it, of any length, stops the import as too large, naming the cell.
TEST_P(ImportRanges, TakeTheLargestNumberAndRefuseALargerOneAsTooLarge) {
    const ImportRangeCase& c = GetParam();
    open();
    const QString largest = QString::fromLatin1(c.largest);
    // The largest value once as a number cell and once as a text cell: two rows.
    importAt(c.at, numbers("上限.xlsx", {largest.toDouble(), largest}));
    EXPECT_EQ(statusText(), imported(2));
    const QList<QVariantList> taken = storedNumbers();
    ASSERT_EQ(taken.size(), 2);
    for (const QVariantList& row : taken)
        EXPECT_EQ(row[0].toDouble(), largest.toDouble());
    // These rows are removed, so the refusals below must leave no marked row behind.
    execute(QStringLiteral("Delete From %1 Where %2='范围测试'")
                .arg(QLatin1String(c.table), QLatin1String(c.marked)));

    const QString beyond = QString::fromLatin1(c.beyond);
    const QString tooLarge = QStringLiteral("超出范围（最大 %1）。").arg(largest);
    // Each refused workbook has a single data row, which is sheet row 2.
    const QString cell = QStringLiteral("第 2 行第 %1 列").arg(c.column);
    // Each beyond value is tried as text, as a double, and as 400 nines of text, each in a
    // workbook of its own.
    for (const QVariant& value :
         {QVariant(beyond), QVariant(beyond.toDouble()), QVariant(QString(400, u'9'))}) {
        // Clears the dialogs, so messages() holds only this import's messages.
        dialogs.asked.clear();
        importAt(c.at, numbers("超限.xlsx", {value}));
        EXPECT_EQ(statusText(), kImportFailed);
        ASSERT_EQ(messages().size(), 1) << value.toString().left(20).toStdString();
        EXPECT_TRUE(messages()[0].contains(cell) && messages()[0].endsWith(tooLarge))
            << messages()[0].toStdString();
        EXPECT_TRUE(storedNumbers().isEmpty());
    }
}

// Each beyond value lies just past its largest, e.g. 90000000.01 over 90000000 and 10001 over
// 10000. Only the foreign-price case writes rate 7, into column 11.
INSTANTIATE_TEST_SUITE_P(
    Fields, ImportRanges,
    ::testing::Values(
        ImportRangeCase{"personDays", kProjects, RecordSheet::Plans, 8, 5, "project", "my_plan",
                        "persondays", 0, "999999999", "12345678901234567"},
        ImportRangeCase{"amount", kMoneyRoot, RecordSheet::Money, 4, 2, "projectid", "my_money",
                        "amount", 0, "90000000", "90000000.01"},
        ImportRangeCase{"pieces", kStock, RecordSheet::Stock, 8, 2, "c1", "my_library", "js", 0,
                        "999999999", "1000000000"},
        ImportRangeCase{"quantityBought", kStock, RecordSheet::Stock, 9, 2, "c1", "my_library",
                        "sl", 0, "999999999", "6222021234567890"},
        ImportRangeCase{"unitPrice", kStock, RecordSheet::Stock, 10, 2, "c1", "my_library", "jg", 0,
                        "90000000", "90000000.5"},
        ImportRangeCase{"freight", kStock, RecordSheet::Stock, 11, 2, "c1", "my_library", "yf", 0,
                        "90000000", "100000000"},
        ImportRangeCase{"supportQuantity", kSupportRoot + QStringList{"服务器"},
                        RecordSheet::Support, 6, 2, "mc", "my_support", "quantity", 0, "999999999",
                        "1000000000"},
        ImportRangeCase{"homePrice", kSupportRoot + QStringList{"服务器"}, RecordSheet::Support, 7,
                        2, "mc", "my_support", "price_rmb", 0, "900000000000", "900000000000.5"},
        ImportRangeCase{"foreignPrice", kSupportRoot + QStringList{"服务器"}, RecordSheet::Support,
                        8, 2, "mc", "my_support", "price_dollar", 11, "90000000", "90000000.5"},
        ImportRangeCase{"exchangeRate", kSupportRoot + QStringList{"服务器"}, RecordSheet::Support,
                        11, 2, "mc", "my_support", "exchange", 0, "10000", "10001"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number column the import reads has its field's range.
TEST(ImportedNumberColumns, HaveARange) {
    // Walks each import rule's layout. Any imported Integer or Float column needs a range from
    // numberRangeOf for its table and source, so a new number column without one fails here.
    for (const ImportRule& rule : importRules()) {
        const SheetLayout& layout = sheetLayout(rule.sheet);
        for (const SheetColumn& column : layout.columns)
            if (column.imported &&
                (column.type == ValueType::Integer || column.type == ValueType::Float))
                EXPECT_TRUE(numberRangeOf(layout.table, column.source))
                    << column.source.toStdString();
    }
}

namespace {

// One text column and the length it declares.
struct LongCellCase {
    const char* name;
    QStringList at; // the node imported at
    RecordSheet sheet;
    int column; // of the long text, from 1
    const char* table;
    const char* field;
    int maxLength; // what its column declares
};

class LongCells : public RecordSheetImportTest,
                  public ::testing::WithParamInterface<LongCellCase> {};

// Column letters count from A, so only columns 1 to 26 can be addressed. The text is HTML-escaped
// so the cell stays valid XML.
QByteArray inlineCell(int row, int column, const QString& text) {
    return QStringLiteral(R"(<c r="%1%2" t="inlineStr"><is><t>%3</t></is></c>)")
        .arg(QChar(u'A' + column - 1))
        .arg(row)
        .arg(text.toHtmlEscaped())
        .toUtf8();
}

// Made by hand, as a spreadsheet holds no more than 32,767 characters in a
// cell: the layout's headers, then a row for each text, its column 2 "甲"
// (the column that must be filled) and the text in `column`.
void writeLongCells(const QString& path, RecordSheet sheet, int column, const QStringList& texts) {
    QByteArray data = "<row r=\"1\">";
    const std::vector<SheetColumn>& columns = sheetLayout(sheet).columns;
    for (size_t c = 0; c < columns.size(); ++c)
        data += inlineCell(1, int(c) + 1, columns[c].header);
    data += "</row>";
    for (int i = 0; i < texts.size(); ++i) {
        const int row = i + 2;
        data += QStringLiteral(R"(<row r="%1">)").arg(row).toUtf8();
        // Column 2 gets a short text unless the long text itself goes in column 2.
        if (column != 2)
            data += inlineCell(row, 2, QStringLiteral("甲"));
        data += inlineCell(row, column, texts[i]) + "</row>";
    }
    // workbookParts wraps the row XML in the parts of a workbook, and writeParts stores those
    // parts as the file.
    sheets_test::writeParts(path, sheets_test::workbookParts(data));
}

} // namespace

// A text as long as its column declares comes in, whatever its editor takes;
// one character more stops the import at that cell, the row before staying.
TEST_P(LongCells, ATextLongerThanItsFieldStopsTheImport) {
    const LongCellCase& c = GetParam();
    open();
    const QString fits(c.maxLength, u'长');
    const QString path = folder.file("长文字.xlsx");
    // Row 2 holds exactly maxLength characters and row 3 one more.
    writeLongCells(path, c.sheet, c.column, {fits, fits + u'长'});
    importAt(c.at, path);
    EXPECT_EQ(statusText(), kImportFailed);
    ASSERT_EQ(messages().size(), 1);
    // The sheet has the name workbookParts gives it. The message names row 3 and the case's
    // column.
    EXPECT_EQ(messages()[0], QStringLiteral("工作表“表一”第 3 行第 %1 列的文字超过 %2 个字符。")
                                 .arg(c.column)
                                 .arg(c.maxLength));
    // Exactly one stored value is at least maxLength long, and it is exactly maxLength long: the
    // one from row 2.
    EXPECT_EQ(rows(QStringLiteral("Select length(%1) From %2 Where length(%1)>=%3")
                       .arg(QLatin1String(c.field), QLatin1String(c.table))
                       .arg(c.maxLength)),
              (QList<QVariantList>{{c.maxLength}}));
}

// Three columns of 128 characters, and the 255-character stock note in column 19.
INSTANTIATE_TEST_SUITE_P(
    Fields, LongCells,
    ::testing::Values(LongCellCase{"planPersonAsItsColumn", kProjects, RecordSheet::Plans, 6,
                                   "my_plan", "person", 128},
                      LongCellCase{"moneySubjectAsItsColumn", kMoneyRoot, RecordSheet::Money, 2,
                                   "my_money", "projectid", 128},
                      LongCellCase{"contactNameAsItsColumn",
                                   {"人力资源－生日日历", "财务部"},
                                   RecordSheet::Contacts,
                                   2,
                                   "my_friend",
                                   "name",
                                   128},
                      LongCellCase{"stockNoteAsItsColumn", kStock, RecordSheet::Stock, 19,
                                   "my_library", "nt", 255}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text the import reads is held to its column's declared length, or,
// for a memo, to the import's bound: each is a text column of its table.
TEST_F(RecordSheetImportTest, EveryImportedTextColumnIsATextColumnOfItsTable) {
    open();
    for (const ImportRule& rule : importRules()) {
        const SheetLayout& layout = sheetLayout(rule.sheet);
        QHash<QString, QString> types;
        // SQLite's table_info gives each column's name at index 1 and its declared type at index
        // 2. Names are lower-cased so the lookup ignores case.
        for (const QVariantList& column : rows("PRAGMA table_info(" + layout.table + ")"))
            types.insert(column.value(1).toString().toLower(), column.value(2).toString());
        for (const SheetColumn& column : layout.columns)
            if (column.imported && column.type == ValueType::Text)
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^(nvarchar\\(\\d+\\)|longtext)$"))
                                .match(types.value(column.source.toLower()))
                                .hasMatch())
                    << layout.table.toStdString() << "." << column.source.toStdString();
    }
}

// A memo column declares no length: a plan's remark and a support memo
// longer than any editor's come in whole.
TEST_F(RecordSheetImportTest, MemoCellsComeInWhole) {
    open();
    // 70,000 characters, more than a spreadsheet cell holds, followed by a quoted tail.
    const QString remark = QString(70000, u'长') + QStringLiteral(" ' or '1'='1");
    const QString plans = folder.file("长备注.xlsx");
    writeLongCells(plans, RecordSheet::Plans, 9, {remark});
    importAt(kProjects, plans);
    EXPECT_EQ(statusText(), imported(1));
    const QString support = folder.file("长说明.xlsx");
    writeLongCells(support, RecordSheet::Support, 14, {remark});
    importAt(kSupportRoot + QStringList{"服务器"}, support);
    EXPECT_EQ(statusText(), imported(1));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // sqlText turns the remark into a literal, so the compare is against the whole stored text.
    EXPECT_EQ(rows("Select count(*) From my_plan Where input=" + platform::db::sqlText(remark)),
              (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("Select count(*) From my_support Where memo=" + platform::db::sqlText(remark)),
              (QList<QVariantList>{{1}}));
}

// A 20 KB workbook whose one 1 MB shared text fills the plan remark, a memo,
// of 40 rows: the import is refused before it adds a row, naming the cell
// that passes 32 MB of text.
TEST_F(RecordSheetImportTest, TheTextOfOneImportIsBounded) {
    open();
    QByteArray sheetData = "<row r=\"1\">";
    const QStringList headers = headersOf(RecordSheet::Plans);
    for (int c = 0; c < headers.size(); ++c)
        sheetData += inlineCell(1, c + 1, headers[c]);
    sheetData += "</row>";
    // Rows 2 to 41 each hold a short plan name in column 2 and shared text 0 in column 9 (I).
    for (int r = 2; r <= 41; ++r)
        sheetData += QStringLiteral(R"(<row r="%1">)").arg(r).toUtf8() +
                     inlineCell(r, 2, QStringLiteral("计划 ' or '1'='1")) +
                     QStringLiteral(R"(<c r="I%1" t="s"><v>0</v></c></row>)").arg(r).toUtf8();
    QMap<QString, QByteArray> parts = sheets_test::workbookParts(sheetData);
    // The shared text that the parts hold as the single character becomes 1,048,576 bytes of x.
    // The repeats compress, which keeps the file under 64 KB.
    parts["xl/sharedStrings.xml"].replace("甲", QByteArray(1 << 20, 'x'));
    const QString path = folder.file("小文件大备注.xlsx");
    sheets_test::writeParts(path, parts);
    ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
    // 32 << 20 is 33,554,432 bytes, the number the message quotes.
    ASSERT_EQ(SheetImport::kMaxTextBytes, 32 << 20);
    importAt(kProjects, path);
    EXPECT_EQ(statusText(), kImportFailed);
    // Rows 2 to 33 hold 32 remarks, exactly 33,554,432 bytes, which do not pass the bound. Row
    // 34's remark does.
    EXPECT_EQ(
        messages(),
        QStringList{"工作表“表一”第 34 行第 9 列：导入的文字合计超过 32 MB（33554432 字节）。"});
    // No 1 MiB remark was stored, because the refusal comes before the first row is added.
    EXPECT_EQ(rows("Select count(*) From my_plan Where length(input)=1048576"),
              (QList<QVariantList>{{0}}));
}

// An 80 KB .xls whose one shared text of 32,767 characters fills the plan
// remark of 400 rows, 39 MB as the import would store it: refused before a
// row is added, at the cell that passes 32 MB.
TEST_F(RecordSheetImportTest, AnXlsRepeatingOneLongTextIsRefusedBeforeAnythingIsAdded) {
    open();
    // Row 0 holds header text 0 in 0-based column 2. Rows 1 to 400 each get text 2 in 0-based
    // column 1 and the long text 1 in 0-based column 8, i.e. columns 2 and 9.
    QByteArray cells = xls_test::sharedTextCell(0, 2, 0);
    for (int row = 1; row <= 400; ++row)
        cells += xls_test::sharedTextCell(row, 1, 2) + xls_test::sharedTextCell(row, 8, 1);
    const QString path = folder.file("重复备注.xls");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xls_test::compoundFile(
        xls_test::biff8Workbook(
            QStringLiteral("计划安排"),
            xls_test::sharedTexts({QStringLiteral("开始日期"), QString(32767, u'长'),
                                   QStringLiteral("计划 ' or '1'='1")}),
            cells),
        QStringLiteral("Workbook")));
    file.close();
    // The file stays under 100 KB because the long text is held only once.
    ASSERT_LT(QFileInfo(path).size(), 100 * 1024);
    const int before = rows("Select id From my_plan").size();
    importAt(kProjects, path);
    EXPECT_EQ(statusText(), kImportFailed);
    // A remark is 32,767 × 3 = 98,301 UTF-8 bytes. 341 remarks stay under 33,554,432, and the
    // 342nd, in sheet row 343, passes it.
    EXPECT_EQ(messages(), QStringList{"工作表“计划安排”第 343 行第 9 列：导入的文字合计超过 32 MB"
                                      "（33554432 字节）。"});
    EXPECT_EQ(rows("Select id From my_plan").size(), before);
}

// A 13 KB workbook whose one 1 MB shared text fills column 2 of 1,000 rows
// once grew the data file by gigabytes.
TEST_F(RecordSheetImportTest, OneHugeSharedTextUsedByManyRowsAddsNothing) {
    open();
    // Only the column-2 header is given.
    QByteArray sheetData =
        R"(<row r="1"><c r="B1" t="inlineStr"><is><t>收支科目</t></is></c></row>)";
    for (int r = 2; r <= 1001; ++r)
        sheetData +=
            QStringLiteral(R"(<row r="%1"><c r="B%1" t="s"><v>0</v></c></row>)").arg(r).toUtf8();
    QMap<QString, QByteArray> parts = sheets_test::workbookParts(sheetData);
    // The same shared-text swap as above: one 1 MiB text, used by all 1,000 rows.
    parts["xl/sharedStrings.xml"].replace("甲", QByteArray(1 << 20, 'x'));
    const QString path = folder.file("小文件大文字.xlsx");
    sheets_test::writeParts(path, parts);
    ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
    const int before = rows("Select id From my_money").size();
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), kImportFailed);
    // Row 2 already passes the 128-character subject column, so not one of the 1,000 rows is
    // added.
    EXPECT_EQ(messages(), QStringList{"工作表“表一”第 2 行第 2 列的文字超过 128 个字符。"});
    EXPECT_EQ(rows("Select id From my_money").size(), before);
}

// The message quotes a cell its column cannot take, but not a whole page of it.
TEST_F(RecordSheetImportTest, ALongTextThatIsNoDateIsQuotedShort) {
    open();
    importAt(kMoneyRoot,
             workbook("长日期.xlsx", RecordSheet::Money, {{1, "甲", QString(30000, u'昨')}}));
    EXPECT_EQ(statusText(), kImportFailed);
    // The quote keeps only the first 40 characters, followed by an ellipsis.
    EXPECT_EQ(
        messages(),
        QStringList{
            QStringLiteral("工作表“导入”第 2 行第 3 列的“%1…”不是日期。").arg(QString(40, u'昨'))});
}

struct ControlCase {
    const char* name;
    const char* escaped; // as the workbook writes it
};

class ControlCharacters : public RecordSheetImportTest,
                          public ::testing::WithParamInterface<ControlCase> {};

// Tabs and line breaks are kept; any other control character, a NUL above
// all, stops the import at its cell.
TEST_P(ControlCharacters, AreRefusedButTabsAndLineBreaksAreKept) {
    open();
    // Row 2's note in column 7 carries a tab, a line feed and a carriage return, written as the
    // workbook format's _xHHHH_ escapes. Row 3's note carries the case's code.
    const QByteArray sheetData =
        R"(<row r="1"><c r="B1" t="inlineStr"><is><t>收支科目</t></is></c></row>)"
        R"(<row r="2"><c r="B2" t="inlineStr"><is><t>控制甲</t></is></c>)"
        R"(<c r="G2" t="inlineStr"><is><t>一_x0009_二_x000A_三_x000D_</t></is></c></row>)"
        R"(<row r="3"><c r="B3" t="inlineStr"><is><t>控制乙</t></is></c>)"
        R"(<c r="G3" t="inlineStr"><is><t>坏)" +
        QByteArray(GetParam().escaped) + R"(字</t></is></c></row>)";
    const QString path = folder.file("控制字符.xlsx");
    sheets_test::writeParts(path, sheets_test::workbookParts(sheetData));
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), kImportFailed);
    EXPECT_EQ(messages(), QStringList{"工作表“表一”第 3 行第 7 列的文字含有控制字符。"});
    // Row 2 is stored with its tab and line feed kept, and its trailing carriage return is not in
    // the stored note. Row 3 is not stored.
    EXPECT_EQ(rows("Select projectid,note From my_money Where projectid like '控制%'"),
              (QList<QVariantList>{{"控制甲", "一\t二\n三"}}));
}

INSTANTIATE_TEST_SUITE_P(Codes, ControlCharacters,
                         ::testing::Values(ControlCase{"nul", "_x0000_"},
                                           ControlCase{"bell", "_x0007_"},
                                           ControlCase{"escape", "_x001B_"},
                                           ControlCase{"delete", "_x007F_"},
                                           ControlCase{"nextLine", "_x0085_"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A way to write a file that is no readable workbook, and a part of the message that must name the
// failure.
struct BrokenCase {
    const char* name;
    std::function<void(const QString& path)> write;
    const char* reason; // in the message
};

class BrokenWorkbooks : public RecordSheetImportTest,
                        public ::testing::WithParamInterface<BrokenCase> {};

// The smallest money sheet: the column-2 header and one filled row.
QByteArray moneySheetData() {
    return R"(<row r="1"><c r="B1" t="inlineStr"><is><t>收支科目</t></is></c></row>)"
           R"(<row r="2"><c r="B2" t="inlineStr"><is><t>坏</t></is></c></row>)";
}

// A sheet whose part claims to inflate to 300 MB.
void writeZipBomb(const QString& path) {
    const QMap<QString, QByteArray> parts = sheets_test::workbookParts(moneySheetData());
    QList<sheets_test::ZipEntry> entries;
    // Every part becomes a zip entry as it is.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        entries.append({it.key(), it.value()});
    for (sheets_test::ZipEntry& e : entries)
        if (e.name == u"xl/worksheets/sheet1.xml")
            e.statedSize = 300 << 20;
    sheets_test::writeZip(path, entries);
}

void writeWithoutSheet(const QString& path) {
    QMap<QString, QByteArray> parts = sheets_test::workbookParts(moneySheetData());
    // The workbook lacks its only worksheet part.
    parts.remove(QStringLiteral("xl/worksheets/sheet1.xml"));
    sheets_test::writeParts(path, parts);
}

void writeTruncated(const QString& path) {
    sheets_test::writeParts(path, sheets_test::workbookParts(moneySheetData()));
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    // Half the file is cut off, taking the zip's end records with it.
    file.resize(file.size() / 2);
}

// Ten million levels: 30 MB of XML the parser would hold in memory.
void writeNestedDeep(const QString& path) {
    // Ten million <x> tags of 3 bytes each add 30 MB to the sheet data. The nesting is refused
    // past 256 levels.
    sheets_test::writeParts(path, sheets_test::workbookParts(
                                      moneySheetData() + QByteArray("<x>").repeated(10'000'000)));
}

void writeText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Comma-separated text under an .xlsx name.
    file.write("序号,收支科目\n1,甲\n");
}

} // namespace

// A workbook that cannot be read is reported, and nothing is added.
TEST_P(BrokenWorkbooks, AreReportedAndAddNothing) {
    open();
    const QString path = folder.file("坏的.xlsx");
    GetParam().write(path);
    const int before = rows("Select id From my_money").size();
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), kImportFailed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(GetParam().reason)))
        << messages()[0].toStdString();
    EXPECT_EQ(dialogs.asked.last().caption, u"系统提示");
    EXPECT_EQ(dialogs.asked.last().icon, platform::ui::Icon::Error);
    EXPECT_EQ(rows("Select id From my_money").size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWorkbooks,
    ::testing::Values(BrokenCase{"zipBomb", writeZipBomb, "解压后超过 256 MB"},
                      BrokenCase{"missingSheet", writeWithoutSheet, "缺少工作表"},
                      BrokenCase{"truncated", writeTruncated, "压缩包已损坏"},
                      BrokenCase{"notAWorkbook", writeText, "不是 Excel 工作簿"},
                      BrokenCase{"nestedDeep", writeNestedDeep,
                                 "“xl/worksheets/sheet1.xml”第 1 行：元素嵌套超过 256 层。"},
                      BrokenCase{"missingFile", [](const QString&) {}, "坏的.xlsx"}),
    [](const auto& info) { return std::string(info.param.name); });

// A named pipe chosen as the workbook would hold the window until something
// wrote into it: it is refused unread, with what it is.
TEST_F(RecordSheetImportTest, AWorkbookIsReadOnlyFromARegularFile) {
    open();
    // A named pipe with content ready for whoever opens it. Its name carries quotes.
    const WaitingPipe pipe(folder.file("工作簿管道 ' or '1'='1.xlsx"), "PK\x03\x04");
    const int before = rows("Select id From my_money").size();
    importAt(kMoneyRoot, pipe.path());
    // Nobody opened the pipe: it was refused by its file type alone.
    EXPECT_FALSE(pipe.opened());
    EXPECT_EQ(statusText(), kImportFailed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].endsWith("这是命名管道，不是普通文件。"))
        << messages()[0].toStdString();
    EXPECT_EQ(rows("Select id From my_money").size(), before);
}

TEST_F(RecordSheetImportTest, AWorkbookWithTooManyRowsIsRefusedBeforeAnythingIsAdded) {
    open();
    const QString path = folder.file("太多.xlsx");
    {
        // The writer lives in its own block, so it is gone before the import opens the file.
        platform::sheets::WorkbookWriter writer({});
        writer.writeText(1, 2, QStringLiteral("收支科目"));
        // Rows 2 to kMaxRows + 2 give kMaxRows + 1 data rows, one past the limit.
        for (int r = 2; r <= SheetImport::kMaxRows + 2; ++r)
            writer.writeText(r, 2, QStringLiteral("多"));
        writer.save(path);
    }
    importAt(kMoneyRoot, path);
    EXPECT_EQ(statusText(), kImportFailed);
    // None of the rows is added.
    EXPECT_TRUE(rows("Select id From my_money Where projectid='多'").isEmpty());
}

TEST_F(RecordSheetImportTest, CancellingTheOpenDialogDoesNothing) {
    open();
    TreeNode* root = select(kMoneyRoot);
    const int children = root->childCount();
    const QString before = statusText();
    // No answer is queued, so the open dialog is the only dialog asked and it returns no file.
    controls().MenuFileBatchInputCorvel->trigger();
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(statusText(), before);
    EXPECT_EQ(root->childCount(), children);
}

// The command tests its right again: an item enabled by mistake reaches
// nothing.
TEST_F(RecordSheetImportTest, AUserWithoutTheRightCannotImport) {
    open(QStringLiteral("李四"));
    select(kProjects);
    // The action is disabled for this user. Even forced on, it asks no dialog.
    EXPECT_FALSE(controls().MenuFileBatchInputCorvel->isEnabled());
    controls().MenuFileBatchInputCorvel->setEnabled(true);
    dialogs.answer(folder.file("任意.xlsx"));
    controls().MenuFileBatchInputCorvel->trigger();
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

namespace {

struct UnreadableCase {
    const char* name;
    const char* cell; // in row 3, the formula 1+1 saved without its result
    const char* place;
};

class UnreadableCells : public RecordSheetImportTest,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// A plan sheet: the layout's headers, row 2 a plan, row 3 a plan with the
// cells `row3`, then the rows `below`.
QByteArray planSheet(const QByteArray& row3, const QByteArray& below = {}) {
    QByteArray data = "<row r=\"1\">";
    const QStringList headers = headersOf(RecordSheet::Plans);
    for (int c = 0; c < headers.size(); ++c)
        data += inlineCell(1, c + 1, headers[c]);
    data += "</row><row r=\"2\">" + inlineCell(2, 2, QStringLiteral("甲")) +
            inlineCell(2, 5, QStringLiteral("公式前的计划")) + R"(<c r="H2"><v>3</v></c></row>)";
    data += "<row r=\"3\">" + inlineCell(3, 5, QStringLiteral("公式计划 ' or '1'='1")) + row3;
    return data + "</row>" + below;
}

} // namespace

// A cell the workbook holds no value for, such as a formula openpyxl saved
// without its result, is refused naming its sheet, row and column, before
// any row is added; a column 2 among them too, which is no empty one.
TEST_P(UnreadableCells, AreRefusedBeforeAnythingIsAdded) {
    open();
    QByteArray row3 = GetParam().cell;
    // Column 2 gets a text unless the case's own cell is B3.
    if (!row3.contains("r=\"B3\""))
        row3 = inlineCell(3, 2, QStringLiteral("乙")) + row3;
    const QString path = folder.file("公式.xlsx");
    sheets_test::writeParts(path, sheets_test::workbookParts(planSheet(row3)));
    const int before = rows("Select id From my_plan").size();
    importAt(kProjects, path);
    EXPECT_EQ(statusText(), kImportFailed);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("工作表“表一”%1：“xl/worksheets/sheet1.xml”中的公式“1+1”"
                                         "没有保存计算结果，本程序不计算公式；请用电子表格程序"
                                         "打开并保存后再导入。")
                              .arg(QString::fromUtf8(GetParam().place))});
    EXPECT_EQ(dialogs.asked.last().caption, u"系统提示");
    // Row 2, which comes before the unreadable row, is not added either.
    EXPECT_EQ(rows("Select id From my_plan").size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, UnreadableCells,
    ::testing::Values(
        UnreadableCase{"personDays", R"(<c r="H3"><f>1+1</f><v></v></c>)", "第 3 行第 8 列"},
        UnreadableCase{"remark", R"(<c r="I3" t="str"><f>1+1</f></c>)", "第 3 行第 9 列"},
        UnreadableCase{"columnTwo", R"(<c r="B3"><f>1+1</f><v></v></c>)", "第 3 行第 2 列"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unreadable cells the import does not read hinder nothing: the plan's
// column 1, and rows past the first empty column 2.
TEST_F(RecordSheetImportTest, UnreadableCellsNobodyReadsHinderNothing) {
    open();
    const QString path = folder.file("公式.xlsx");
    sheets_test::writeParts(
        path, sheets_test::workbookParts(planSheet(
                  inlineCell(3, 2, QStringLiteral("乙")) + R"(<c r="A3"><f>1+1</f><v></v></c>)",
                  R"(<row r="5"><c r="B5"><f>1+1</f></c><c r="H5"><f>1+1</f></c></row>)")));
    importAt(kProjects, path);
    EXPECT_EQ(statusText(), imported(2));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // Rows imported at the projects root take parentid 01. Row 3 has no person-days, so it stores
    // null. The quotes in the name are doubled inside the SQL literal.
    EXPECT_EQ(rows("Select project,persondays From my_plan Where parentid='01' And project in "
                   "('公式前的计划','公式计划 '' or ''1''=''1') Order By project"),
              (QList<QVariantList>{{"公式前的计划", 3}, {"公式计划 ' or '1'='1", {}}}));
}

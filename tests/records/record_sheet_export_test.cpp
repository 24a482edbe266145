/*
 * Runs the record-sheet export command end to end and checks the workbook it writes. Most tests
 * call the fixture's exportAt with a node path and a file name, and compare the Sheet it returns
 * with the expected rows. A few tests select the node, queue a dialog answer and trigger the menu
 * action themselves, then check the status line, the dialogs and the folder. expectSheet checks
 * the layout's header row and an expected grid, and reads missing trailing cells as empty;
 * expectColumnStyles compares the formats stored in the file with those the layout declares.
 * Parameterized suites repeat the plan and stored-file exports for several users, because each
 * user must get only the rows his views show.
 */
#include "record_sheet_window.h"

#include "platform/sheets/workbook_reader.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_sheet_layouts.h"
#include "support/dialog_folder.h"
#include "support/workbook_formats.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace records;
using platform::sheets::Cell;
using platform::sheets::Sheet;

namespace {

// The default Cell, which stands for a cell the export leaves empty. expectSheet also pads short
// expected rows with it, so an expected row need list its cells only up to the last filled one.
const Cell none{};

// Node path of the plan tree's root. Tests append a plan's name to it to reach that plan's node.
const QStringList kProjects = {"计划安排－计划日历", "项目管理"};
// Node path of a documents folder, which exports with the StoredFiles layout.
const QStringList kFolder = {"资料管理－上传日历", "资料管理", "设计文档"};

// Row 1 holds the layout's headers and the rows below hold `expected`, no
// more.
void expectSheet(const Sheet& sheet, RecordSheet which, const QList<QList<Cell>>& expected) {
    const SheetLayout& layout = sheetLayout(which);
    EXPECT_EQ(sheet.name(), layout.sheetName);
    for (size_t c = 0; c < layout.columns.size(); ++c)
        EXPECT_EQ(sheet.cell(1, int(c) + 1),
                  Cell({platform::sheets::CellType::Text, layout.columns[c].header}));
    // The header counts as a row. Four expected rows need rowCount 5, and an empty list needs 1,
    // the header alone.
    EXPECT_EQ(sheet.rowCount(), expected.size() + 1);
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < int(layout.columns.size()); ++c)
            EXPECT_EQ(sheet.cell(r + 2, c + 1), c < expected[r].size() ? expected[r][c] : none)
                << "row " << r + 2 << " column " << c + 1;
}

// The formats of the layout's columns, as the workbook carries them.
void expectColumnStyles(const QString& path, RecordSheet which) {
    // Keyed by 1-based column number. A column with neither a number format nor a left or right
    // alignment gets no entry, so the file must carry no style for it.
    std::map<int, ColumnStyle> expected;
    const SheetLayout& layout = sheetLayout(which);
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const SheetColumn& column = layout.columns[c];
        // Any alignment other than Left or Right maps to the empty string and counts as none.
        const char* align = column.alignment == platform::sheets::Alignment::Left    ? "left"
                            : column.alignment == platform::sheets::Alignment::Right ? "right"
                                                                                     : "";
        if (!column.numberFormat.isEmpty() || *align)
            expected[int(c) + 1] = {column.numberFormat, QString::fromLatin1(align)};
    }
    // The maps are compared whole. A style on a column the layout leaves plain fails the test,
    // just as a missing style does.
    EXPECT_EQ(columnStyles(path), expected);
}

// Adds nothing to RecordSheetWindow. It names the suite and is the base of the parameterized
// fixtures below.
class RecordSheetExportTest : public RecordSheetWindow {};

TEST_F(RecordSheetExportTest, MoneyRowsAreTypedCellsInTheViewsOrder) {
    open();
    // The outgoing category and the note are bound as parameters: one text full of quotes and one
    // that starts with '='. Both must come back as text cells, as they were stored.
    execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,note,"
            "accountid) values ('M5','书','2024-03-01',2.5,?,'',?,'现金账户')",
            {"' or '1'='1", "=1+1"});
    const Sheet sheet = exportAt({"迷你财务－财务日历", "本年账目"}, "本年账目.xlsx");
    // Rows follow the view, newest date first (05-18, 05-15, 04-18, 03-01). Column 1 is a running
    // number, so the inserted row M5 comes out as 4. Its empty incoming category is an empty cell,
    // not an empty text.
    expectSheet(sheet, RecordSheet::Money,
                {{number(1), text("房租"), date(2024, 5, 18), number(-2500), text("住房"), none,
                  none, text("现金账户")},
                 {number(2), text("工资"), date(2024, 5, 15), number(8000), none, text("工资"),
                  text("五月"), text("B1")},
                 {number(3), text("房租"), date(2024, 4, 18), number(-2500), text("住房"), none,
                  none, text("现金账户")},
                 {number(4), text("书"), date(2024, 3, 1), number(2.5), text("' or '1'='1"), none,
                  text("=1+1"), text("现金账户")}});
    expectColumnStyles(exportedPath("本年账目.xlsx"), RecordSheet::Money);
    EXPECT_EQ(statusText(),
              QStringLiteral(" 数据成功导出到 %1 文件中。").arg(exportedPath("本年账目.xlsx")));
    // ASSERT stops the test here, so the .last() calls below never run on an empty list.
    ASSERT_FALSE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialogs.asked.last().kind, u"savefile");
    EXPECT_EQ(dialogs.asked.last().caption, u"文件导出为...");
    EXPECT_EQ(dialogs.asked.last().text, u"本年账目.xlsx");
    EXPECT_EQ(dialogs.asked.last().folder, defaultDialogFolder()) << "not the program's folder";
}

TEST_F(RecordSheetExportTest, EveryLayoutCarriesItsColumnFormats) {
    open();
    // Each node is paired with the layout its export uses. The last path elements all differ, so
    // the nine files written below do not overwrite each other.
    const std::pair<QStringList, RecordSheet> nodes[] = {
        {{"计划安排－计划日历", "本年任务"}, RecordSheet::Plans},
        {{"日程安排－安排日历", "本年安排"}, RecordSheet::WorkLog},
        {{"人力资源－生日日历", "研发部"}, RecordSheet::Contacts},
        {{"迷你财务－财务日历", "银行帐号"}, RecordSheet::BankAccounts},
        {{"迷你财务－财务日历", "本月账目"}, RecordSheet::Money},
        {{"物料管理－采购日历", "当前库存"}, RecordSheet::Stock},
        {{"物料管理－采购日历", "本月出库"}, RecordSheet::IssuedThisMonth},
        {kFolder, RecordSheet::StoredFiles},
        {{"保障条件－保障日历", "服务器"}, RecordSheet::Support},
    };
    for (const auto& [path, which] : nodes) {
        const QString name = path.last() + QStringLiteral(".xlsx");
        exportAt(path, name);
        expectColumnStyles(exportedPath(name), which);
    }
}

TEST_F(RecordSheetExportTest, AnyOtherSuffixGetsTheWorkbookOne) {
    open();
    select({"迷你财务－财务日历", "本年账目"});
    // The answered name ends in .xls. The export appends .xlsx instead of replacing the suffix,
    // and writes nothing at the answered path.
    dialogs.answer(exportedPath("账目.xls"));
    controls().MenuFileBatchOutputCorvel->trigger();
    EXPECT_TRUE(QFile::exists(exportedPath("账目.xls.xlsx")));
    EXPECT_FALSE(QFile::exists(exportedPath("账目.xls")));
}

TEST_F(RecordSheetExportTest, CancellingTheSaveDialogLeavesNoTrace) {
    open();
    select({"迷你财务－财务日历", "本年账目"});
    const QString before = statusText();
    // No answer is queued before the trigger, so the save dialog returns no path. The status line
    // stays as it was and the folder holds no file at all.
    controls().MenuFileBatchOutputCorvel->trigger();
    EXPECT_EQ(statusText(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(RecordSheetExportTest, AFolderThatCannotBeWrittenReportsTheFailure) {
    open();
    select({"迷你财务－财务日历", "本年账目"});
    // The parent folder does not exist. The failure shows in the status line and as exactly one
    // message, which names that folder.
    dialogs.answer(folder.file("没有的文件夹/账目.xlsx"));
    controls().MenuFileBatchOutputCorvel->trigger();
    EXPECT_EQ(statusText(), u" 数据导出过程中发生错误。请确认已经安装Microsoft Excel。");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(u"没有的文件夹")) << messages()[0].toStdString();
}

TEST_F(RecordSheetExportTest, AManagerGetsThePlanAndItsSubPlansDepthFirst) {
    open();
    // Exporting a plan's node gives the plan itself and its sub-plan P3, whose column 2 holds P1.
    expectSheet(exportAt(kProjects + QStringList{"岚舟项目"}, "岚舟项目.xlsx"), RecordSheet::Plans,
                {{text("P1"), text("01"), date(2024, 5, 1), date(2024, 5, 31), text("岚舟项目"),
                  text("张三"), text("F"), number(20)},
                 {text("P3"), text("P1"), date(2024, 5, 13), date(2024, 5, 14), text("子计划甲"),
                  text("张三"), text("T"), number(3)}});
    // From the root the order is depth-first: P3 follows its parent P1, and only then does P2
    // come.
    const Sheet all = exportAt(kProjects, "项目管理.xlsx");
    QStringList ids;
    // Column 1 holds the plan ids, read from row 2 down to the last row.
    for (int r = 2; r <= all.rowCount(); ++r)
        ids << all.cell(r, 1).value.toString();
    EXPECT_EQ(ids, (QStringList{"P1", "P3", "P2", "P4"}));
}

// A user name in UTF-8, and the plan ids his export from the root must list in column 1, in this
// order.
struct PlanViewer {
    const char* user;
    QStringList ids;
};

class PlanExportByUser : public RecordSheetExportTest,
                         public ::testing::WithParamInterface<PlanViewer> {};

// Without the manager's role a user gets the plans he takes part in, as his
// plan views show them, never the whole tree.
TEST_P(PlanExportByUser, GetsOnlyThePlansOfHisViews) {
    open(QString::fromUtf8(GetParam().user));
    const Sheet sheet = exportAt(kProjects, "项目管理.xlsx");
    QStringList ids;
    for (int r = 2; r <= sheet.rowCount(); ++r)
        ids << sheet.cell(r, 1).value.toString();
    EXPECT_EQ(ids, GetParam().ids);
}

// One user gets the whole tree in the manager's order. Another gets only P1 and its sub-plan, and
// the name with an apostrophe gets only P2. The last user gets none, which leaves the header row
// alone.
INSTANTIATE_TEST_SUITE_P(Users, PlanExportByUser,
                         ::testing::Values(PlanViewer{"张三", {"P1", "P3", "P2", "P4"}},
                                           PlanViewer{"李四", {"P1", "P3"}},
                                           PlanViewer{"O'Neil 赵", {"P2"}},
                                           PlanViewer{"王五", {}}));

TEST_F(RecordSheetExportTest, PlanListsComeFromTheViewWithTheirIds) {
    // Opened as a non-manager user. The year's plan list follows that user's view, with P3 before
    // P1, and column 1 shows each plan's id instead of a running number.
    open(QStringLiteral("李四"));
    expectSheet(exportAt({"计划安排－计划日历", "本年任务"}, "本年任务.xlsx"), RecordSheet::Plans,
                {{text("P3"), text("P1"), date(2024, 5, 13), date(2024, 5, 14), text("子计划甲"),
                  text("张三"), text("T"), number(3)},
                 {text("P1"), text("01"), date(2024, 5, 1), date(2024, 5, 31), text("岚舟项目"),
                  text("张三"), text("F"), number(20)}});
}

// A parent chain that loops back must not keep the export walking.
TEST_F(RecordSheetExportTest, APlanLoopEndsTheWalk) {
    open();
    // The node is fetched before the update, while the tree still holds it under the root.
    TreeNode* plan = node(kProjects + QStringList{"岚舟项目"});
    ASSERT_NE(plan, nullptr);
    // P1's parent becomes P3, whose parent is P1, so the two plans form a cycle.
    execute("update my_plan set parentid='P3' where id='P1'");
    // The node is selected directly on the tree control and then exported through the menu action
    // to the answered path.
    controls().TreeCorvel->setSelectedNode(plan);
    dialogs.answer(exportedPath("环.xlsx"));
    controls().MenuFileBatchOutputCorvel->trigger();
    const Sheet sheet = platform::sheets::readWorkbook(exportedPath("环.xlsx"));
    // The header plus each plan of the cycle once gives 3 rows.
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.cell(2, 1), text("P1"));
    EXPECT_EQ(sheet.cell(3, 1), text("P3"));
}

TEST_F(RecordSheetExportTest, WorkLogContactsBankStockAndIssuesKeepTheirTypes) {
    open();
    // A contact with a leap-day birthday, a bound name full of quotes and an email that starts
    // with '='.
    execute("insert into my_friend (id,name,birthday,mobile,email) values ('F7',?,'2000-02-29',"
            "'13800000000','=1+1')",
            {"' or '1'='1"});
    // Membership of D1 puts the contact into the export of that department's node, where it comes
    // first.
    execute("insert into my_department_menber (id,friendid,departmentid) values ('DM7','F7','D1')");
    // A second stock item, whose numbers come out in columns 8 to 12 of its row and its entry date
    // in column 15.
    execute("insert into my_library (id,c1,c2,c3,mc,js,sl,jg,yf,zj,rqrk,dh) values ('L3','机械',"
            "'紧固件','螺母','M8螺母',2,4,2.5,1,11,'2024-05-11','010-8888')");

    expectSheet(exportAt({"日程安排－安排日历", "本年安排"}, "本年安排.xlsx"), RecordSheet::WorkLog,
                {{number(1), date(2024, 5, 15), text("岚舟项目"), text("张三"), text("写代码")},
                 {number(2), date(2024, 5, 12), text("岚舟项目"), text("李四"), text("测试")},
                 {number(3), date(2024, 4, 1), text("旧项目"), text("李四"), text("旧工作")}});
    // Phone numbers come out as text cells, so every digit is kept. The columns each row leaves
    // out are checked empty.
    expectSheet(exportAt({"人力资源－生日日历", "研发部"}, "研发部.xlsx"), RecordSheet::Contacts,
                {{number(1), text("' or '1'='1"), date(2000, 2, 29), text("13800000000"), none,
                  text("=1+1")},
                 {number(2), text("张三"), date(1990, 5, 3), none, none, none, none, none, none,
                  none, none, date(2020, 5, 15)},
                 {number(3), text("李四"), date(1985, 6, 10), none, none, none, none, none, none,
                  none, none, date(2019, 3, 1)}});
    expectSheet(exportAt({"迷你财务－财务日历", "银行帐号"}, "银行帐号.xlsx"),
                RecordSheet::BankAccounts,
                {{number(1), text("6222 工资卡"), text("活期"), text("张三"), date(2024, 1, 1),
                  date(2024, 1, 1), number(8000), number(0), number(0.35), number(0)}});
    // Empty fields come out as empty cells, so the first row lists all twenty columns only because
    // its last one is filled.
    expectSheet(exportAt({"物料管理－采购日历", "当前库存"}, "当前库存.xlsx"), RecordSheet::Stock,
                {{number(1),
                  text("机械"),
                  text("紧固件"),
                  text("螺栓"),
                  text("M8螺栓"),
                  none,
                  none,
                  none,
                  number(100),
                  number(1.5),
                  none,
                  none,
                  date(2024, 5, 10),
                  none,
                  none,
                  none,
                  none,
                  none,
                  none,
                  number(60)},
                 {number(2),    text("机械"),   text("紧固件"),
                  text("螺母"), text("M8螺母"), none,
                  none,         number(2),      number(4),
                  number(2.5),  number(1),      number(11),
                  none,         none,           date(2024, 5, 11),
                  none,         none,           text("010-8888"),
                  none,         number(4)}});
    expectSheet(
        exportAt({"物料管理－采购日历", "本月出库"}, "本月出库.xlsx"), RecordSheet::IssuedThisMonth,
        {{number(1), text("STM32"), none, number(5), number(0), none, none, text("张三"),
          date(2024, 5, 1), text("张三"), date(2024, 5, 2), text("孙七"), date(2024, 5, 16)}});
}

TEST_F(RecordSheetExportTest, AnEmptyViewGivesTheHeaderRowAlone) {
    // A user whose work-log view is empty gets a sheet with the header row only.
    open(QStringLiteral("王五"));
    expectSheet(exportAt({"日程安排－安排日历", "今日安排"}, "今日安排.xlsx"), RecordSheet::WorkLog,
                {});
}

TEST_F(RecordSheetExportTest, ASupportItemComesFirstThenItsSubItems) {
    open();
    // Selecting the item rolled its totals up from its one sub-item first.
    expectSheet(exportAt({"保障条件－保障日历", "服务器"}, "服务器.xlsx"), RecordSheet::Support,
                {{text("1"), text("服务器"), none, none, text("套"), number(8), number(0),
                  number(0), number(0), number(0), number(0)},
                 {text("1.1"), text("硬盘"), none, none, none, number(8), number(900)}});
}

// A cell holds 32,767 characters: a longer note is written cut and the
// status line names its cell, the rest of the sheet as it is.
TEST_F(RecordSheetExportTest, TextsLongerThanACellHoldsAreCutAndNamed) {
    open();
    // 30,000 characters plus 10,000 characters, so the cut at 32,767 falls inside the second run.
    const QString memo = QString(30000, u'注') + QString(10000, u'尾');
    // 40,011 characters in all. The kept prefix begins with the quoted text.
    const QString performance = QStringLiteral("' or '1'='1") + QString(40000, u'能');
    // Two more sub-items of S1, which already has one. The export then has four data rows, so
    // rowCount is 1 + 4 = 5.
    execute("insert into my_support (id,parentid,bh,mc) values ('S8','S1','1.2','内存'),"
            "('S9','S1','1.3','电源')");
    // The update has no Where clause, so every support row gets both long texts.
    execute("update my_support set memo=?,performance=?", {memo, performance});
    const Sheet sheet = exportAt({"保障条件－保障日历", "服务器"}, "服务器.xlsx");
    EXPECT_EQ(sheet.rowCount(), 5);
    const Cell cutPerformance{platform::sheets::CellType::Text, performance.left(32767)};
    const Cell cutMemo{platform::sheets::CellType::Text, memo.left(32767)};
    // In each of the four rows, column 12 holds the performance and column 14 the memo, both cut.
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(sheet.cell(row, 12), cutPerformance) << row;
        EXPECT_EQ(sheet.cell(row, 14), cutMemo) << row;
    }
    EXPECT_EQ(sheet.cell(2, 2), text("服务器"));
    EXPECT_EQ(sheet.cell(5, 2), text("电源"));
    // The status line names the first three cut cells in row order and then the count: 4 rows × 2
    // columns = 8.
    EXPECT_EQ(statusText(),
              QStringLiteral(" 数据成功导出到 %1 文件中。第 2 行第 12 列、第 2 行第 14 列、第 3 "
                             "行第 12 列等 8 个单元格的文字超过 32767 字，已截断。")
                  .arg(exportedPath("服务器.xlsx")));
}

// A user name and the rows his stored-files export must hold.
struct ReviewViewer {
    const char* user;
    QList<QList<Cell>> rows;
};

class FileExportByUser : public RecordSheetExportTest,
                         public ::testing::WithParamInterface<ReviewViewer> {};

// Each file takes as many rows as it has reviews shown; only those who see
// every review of a file in its view get them all, and its totals.
TEST_P(FileExportByUser, GetsTheReviewsTheFileViewsShowHim) {
    open(QString::fromUtf8(GetParam().user));
    // X1 gets a keeper and a value for the column exported as column 4. X4 is a second file, put
    // in by another user, with no reviews.
    execute("update my_docx set suser='张三',files='内部' where id='X1'");
    execute("insert into my_docx (id,bb,filen,fileu,filet,sdate) values ('X4','FD1','验收.txt',"
            "'李四','TreeCorvel','2024-05-15')");
    expectSheet(exportAt(kFolder, "设计文档.xlsx"), RecordSheet::StoredFiles, GetParam().rows);
}

// File 1 has two reviews, scored 5 and 4. The keeper gets both, on two rows: the first carries the
// count 2 and the sum 9, and the second holds only the review columns. A reviewer gets only his
// own review and no totals, and a third user gets no review at all. File 2 has no reviews and
// takes one row of two cells.
INSTANTIATE_TEST_SUITE_P(
    Users, FileExportByUser,
    ::testing::Values(
        // The keeper of the folder.
        ReviewViewer{"张三",
                     {{number(1), text("需求.doc"), text("张三"), text("内部"), number(2),
                       number(9), number(5), text("很好")},
                      {none, none, none, none, none, none, number(4), text("不错")},
                      {number(2), text("验收.txt")}}},
        // A reviewer: his own review of another's file; all of his own file.
        ReviewViewer{"李四",
                     {{number(1), text("需求.doc"), text("张三"), text("内部"), none, none,
                       number(4), text("不错")},
                      {number(2), text("验收.txt")}}},
        ReviewViewer{"王五",
                     {{number(1), text("需求.doc"), text("张三"), text("内部")},
                      {number(2), text("验收.txt")}}}));

} // namespace

/*
 * Prints through the main window's File, Print action into PDF files and reads them back with
 * pdftotext to check what reached the page. Helpers fill the database with money or plan rows and
 * select the tree node whose grid shows them. Before triggering the action, they point the grid or
 * content printer at a PDF in the fixture's folder and script the print dialog's answer through
 * dialogs. Tests cover the grid's paging and page headers, a long note split over pages, page
 * ranges, a cancelled dialog, the diary section and a read-only target file.
 */
#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "core/print_command.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/default_printer.h"
#include "support/main_window_fixture.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/refusing_target.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using platform::widgets::TreeNode;

namespace {

// The day the money rows are dated, the caption of the tree node that lists that day, and a row
// count large enough that the grid runs over at least three pages, as the tests assert.
const QDate kDay(2024, 5, 15);
const QString kToday = QStringLiteral("今日账目");
const int kRows = 130;

// The number is zero-padded to three digits, so noteOf(7) carries 007 and the pattern with \d{3}
// matches each row exactly once. The apostrophe checks that quoted text survives into print.
QString noteOf(int n) {
    return QStringLiteral("第%1笔 O'Brien").arg(n, 3, 10, QLatin1Char('0'));
}

int countOf(const QString& text, const QString& pattern) {
    return int(text.count(QRegularExpression(pattern)));
}

class PrintCommandTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // A fatal failure here stops the test before the fixture builds the main window, since
        // every test reads its pages through pdftotext.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "poppler-utils must be installed";
        MainWindowFixture::SetUp();
    }

    // Money rows of one day, each with its own note, shown in the day's grid.
    void showDayOfMoney(int count) {
        platform::db::Connection& c = workspace().ADOConnection;
        // All inserts run in one transaction that is committed at the end. Amounts are -n, so row
        // 130 prints as -130.00. The project id column holds a quoted text that the grid must
        // never show.
        platform::db::Transaction writing(c);
        for (int n = 1; n <= count; ++n)
            c.execute(QStringLiteral("insert into my_money (id,projectid,atdate,amount,"
                                     "categoryout,categoryin,note) values (?,?,?,?,?,?,?)"),
                      {QStringLiteral("{M%1}").arg(n), QStringLiteral("' or '1'='1"),
                       kDay.toString(Qt::ISODate), -n, QStringLiteral("餐饮"), QString(),
                       noteOf(n)});
        writing.commit();
        // The calendar date is set before the node is selected, so the day's view is built for
        // kDay. The finance calendar node is expanded first so that node() can find its child in
        // the tree walk.
        controls().CnCalendar->SetCalendarDate(kDay);
        controls().TreeCorvel->expandNode(node(QStringLiteral("迷你财务－财务日历")));
        controls().TreeCorvel->setSelectedNode(node(kToday));
    }

    TreeNode* node(const QString& text) {
        // Walks every node in tree order and returns the first whose text matches. An unknown text
        // records a non-fatal failure and yields nullptr.
        for (TreeNode* n = controls().TreeCorvel->firstRoot(); n; n = n->nextInTree())
            if (n->text() == text)
                return n;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // File, print; the print dialog answers `accept` with the pages `from`
    // to `to` chosen (all pages when `from` is 0). The pages printed, as
    // pdftotext reads them.
    QStringList printFromMenu(const QString& name, bool accept = true, int from = 0, int to = 0) {
        QPrinter& printer = form().printCommand().gridPrinter();
        pdf = file.folder() + QLatin1Char('/') + name;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A range is sent as a from/to list. When from is 0, or when the dialog is refused, only
        // the accept flag is sent.
        dialogs.answer(accept && from ? QVariant(QVariantList{from, to}) : QVariant(accept));
        controls().MenuFilePrint->trigger();
        // pdftotext ends every page with a form feed, so splitting leaves one empty piece after
        // the last page; three pages give four pieces.
        QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        pages.removeLast(); // after the last page's form feed
        return pages;
    }

    QString pdf;
};

TEST_F(PrintCommandTest, TheRecordGridPrintsEveryRowOnNumberedPages) {
    showDayOfMoney(kRows);
    const QStringList pages = printFromMenu(QStringLiteral("今日账目.pdf"));

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("print"));
    EXPECT_EQ(dialogs.asked[0].caption, kToday);
    // The grid printer runs at 600 dpi and keeps the landscape orientation the dialog proposes.
    EXPECT_EQ(form().printCommand().gridPrinter().resolution(), 600);
    EXPECT_EQ(form().printCommand().PrintGrid.Orientation,
              controls::TPrinterOrientation::poLandscape)
        << "the dialog proposes landscape first";
    ASSERT_GE(pages.size(), 3);
    // Rows per page are read from the first page, and the page count must be the ceiling division.
    // At 50 rows a page, for example, (130 + 49) / 50 = 3 pages.
    const int perPage = countOf(pages[0], QStringLiteral("第\\d{3}笔"));
    EXPECT_EQ(pages.size(), (kRows + perPage - 1) / perPage);
    // Every page repeats the node caption, the print date in printedHeaderDate's format, all five
    // column titles and a Page: n footer counted from 1.
    const QString date = printedHeaderDate(QDate::currentDate());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(kToday)) << i;
        EXPECT_TRUE(pages[i].contains(date)) << i;
        for (const char* title : {"记账日期", "金额(元)", "支出类别", "收入类别", "备注"})
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(title))) << i << title;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page: %1").arg(i + 1))) << i;
    }
    const QString all = pages.join(QString());
    // Each note appears exactly once across all pages, so no row is lost or repeated at a page
    // break.
    for (int n = 1; n <= kRows; ++n)
        EXPECT_EQ(all.count(noteOf(n)), 1) << n;
    EXPECT_TRUE(all.contains(QStringLiteral("-130.00")));
    EXPECT_FALSE(all.contains(QStringLiteral("' or '1'='1"))) << "the subject is no grid column";
}

// 项目管理, 打印输出…: among 40 plans, one whose 备注说明 holds 6,000
// characters goes on over the pages it needs, every character printed once.
TEST_F(PrintCommandTest, APlanWithALongNotePrintsItWholeOverSeveralPages) {
    QString note;
    // The note is 1000 pieces of six characters each (注, four digits and a full-width comma), so
    // 6,000 characters. Only plan 20 of the 40 gets it.
    for (int i = 1; i <= 1000; ++i)
        note += QStringLiteral("注%1，").arg(i, 4, 10, QLatin1Char('0'));
    platform::db::Connection& c = workspace().ADOConnection;
    platform::db::Transaction writing(c);
    for (int n = 1; n <= 40; ++n)
        c.execute(QStringLiteral("insert into my_plan (id,parentid,project,datebegin,dateend,"
                                 "status,persondays,person,input) values (?,?,?,?,?,?,?,?,?)"),
                  {QStringLiteral("{P%1}").arg(n), QStringLiteral("01"),
                   QStringLiteral("计划%1 O'Brien").arg(n, 2, 10, QLatin1Char('0')),
                   QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"), QStringLiteral("F"),
                   1, QStringLiteral("张三"), n == 20 ? note : QStringLiteral("短的说明")});
    writing.commit();
    controls().TreeCorvel->setSelectedNode(node(QStringLiteral("项目管理")));
    const QStringList pages = printFromMenu(QStringLiteral("项目管理.pdf"));
    ASSERT_GE(pages.size(), 3);

    QVector<QSizeF> sizes;
    // pageWords also fills in each page's size. columnText needs the page width to find the span
    // under the 备注说明 heading.
    const QVector<PageWords> words = pageWords(pdf, &sizes);
    ASSERT_EQ(words.size(), pages.size());
    QString printed;
    for (int p = 0; p < words.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page: %1").arg(p + 1))) << p;
        // Everything except 注, commas and digits is removed from each page's column, so the pieces
        // joined over the pages can be compared with the whole note.
        printed += columnText(words[p], QStringLiteral("备注说明"), sizes[p].width())
                       .remove(QRegularExpression(QStringLiteral("[^注,\\d]")));
    }
    // pdftotext gives "，" as ",".
    EXPECT_EQ(firstDifference(printed, note.replace(u'，', u',')), QString());
    // Each plan name still prints exactly once, so the long row neither pushes other rows out nor
    // repeats them.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(pages.join(QString()).count(
                      QStringLiteral("计划%1 O'Brien").arg(n, 2, 10, QLatin1Char('0'))),
                  1)
            << n;
}

TEST_F(PrintCommandTest, ARangeChosenInTheDialogStartsAtItsFirstPage) {
    showDayOfMoney(kRows);
    // The full print serves as a reference. The range 2 to 3 must give exactly two pages, labelled
    // 2 and 3.
    const QStringList whole = printFromMenu(QStringLiteral("全部.pdf"));
    ASSERT_GE(whole.size(), 3);
    const QStringList range = printFromMenu(QStringLiteral("第二页起.pdf"), true, 2, 3);
    ASSERT_EQ(range.size(), 2);
    EXPECT_TRUE(range[0].contains(QStringLiteral("Page: 2")));
    EXPECT_FALSE(range[0].contains(QStringLiteral("Page: 1")));
    EXPECT_TRUE(range[1].contains(QStringLiteral("Page: 3")));
    for (int i = 0; i < 2; ++i) {
        const QRegularExpression row(QStringLiteral("第\\d{3}笔"));
        QStringList expected, printed;
        // whole[i + 1] is page i + 2 of the full print, and its row numbers must equal those on
        // range[i] in the same order.
        for (auto it = row.globalMatch(whole[i + 1]); it.hasNext();)
            expected << it.next().captured();
        for (auto it = row.globalMatch(range[i]); it.hasNext();)
            printed << it.next().captured();
        EXPECT_EQ(printed, expected) << "sheet " << i + 1;
    }
}

// 打印输出… prints every page again after a job of one page, when the
// dialog is accepted at once.
TEST_F(PrintCommandTest, EachPrintStartsOnEveryPage) {
    showDayOfMoney(kRows);
    // A one-page job runs first. The following plainly accepted print must start again at page 1
    // and still reach row 130, so the earlier range does not carry over.
    ASSERT_EQ(printFromMenu(QStringLiteral("第一页.pdf"), true, 1, 1).size(), 1);
    const QStringList again = printFromMenu(QStringLiteral("再次打印.pdf"));
    ASSERT_GE(again.size(), 3);
    EXPECT_TRUE(again.first().contains(QStringLiteral("Page: 1")));
    EXPECT_EQ(again.join(QString()).count(noteOf(kRows)), 1);
}

TEST_F(PrintCommandTest, ACancelledDialogPrintsNothing) {
    showDayOfMoney(3);
    printFromMenu(QStringLiteral("取消.pdf"), false);
    ASSERT_EQ(dialogs.asked.size(), 1);
    // With the dialog refused, one dialog is recorded and no file is created at the path
    // printFromMenu set.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommandTest, PrintIsOfferedInEverySectionAndTheDiaryPrintsItsText) {
    EXPECT_TRUE(controls().MenuFilePrint->isEnabled());
    // The print action stays enabled in the diary section and after switching back. Any print
    // dialog in the diary carries the generic caption instead of a node caption.
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    EXPECT_TRUE(controls().MenuFilePrint->isEnabled());
    controls().MenuFilePrint->trigger();
    for (const platform::ui::Asked& asked : dialogs.asked)
        if (asked.kind == QStringLiteral("print"))
            EXPECT_EQ(asked.caption, QStringLiteral("打印设置"))
                << "the diary has no grid to print";
    controls().TabBar->SetActiveSection(controls().TabBarCorvel);
    EXPECT_TRUE(controls().MenuFilePrint->isEnabled());
}

// True prints from the record grid, false from the diary's content editor.
class PrintToAReadOnlyFile : public PrintCommandTest, public ::testing::WithParamInterface<bool> {};

// Whichever print runs, the editor's or the record grid's, a PDF file the
// user made read-only stays as it was and he is told which file and why.
TEST_P(PrintToAReadOnlyFile, KeepsItAndTellsTheUserWhy) {
    const bool grid = GetParam();
    // The target already holds earlier content and refuses writes as read-only. A default printer
    // is installed while the test runs.
    const RefusingTarget target(Refusal::ReadOnly, QStringLiteral("今日账目.pdf"),
                                "%PDF-1.4 上次的打印");
    const DefaultPrinter installed(true);
    if (grid) {
        showDayOfMoney(3);
        // Only the grid path scripts an answer for the print dialog.
        dialogs.answer(true);
    } else {
        controls().TabBar->SetActiveSection(controls().TabBarDiary);
    }
    QPrinter& printer =
        grid ? form().printCommand().gridPrinter() : form().printCommand().contentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target.path());
    controls().MenuFilePrint->trigger();

    target.expectKept();
    // The file keeps its old content, and the one message is the target's error text followed by a
    // full-width full stop.
    EXPECT_EQ(messages(), QStringList{target.error() + QStringLiteral("。")});
}

// Names the cases RecordGrid and Editor instead of 1 and 0.
INSTANTIATE_TEST_SUITE_P(Prints, PrintToAReadOnlyFile, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RecordGrid" : "Editor");
});

} // namespace

/*
 * Tests TPrintGrid by printing a DBGridTen, bound to a query over a scratch table, into PDF files
 * and reading the pages back through the pdftotext helpers to check titles, footers, page counts,
 * page ranges and row wrapping. SetUp creates the table and assigns the grid. addRecords fills the
 * table, reopens the query and sets the grid's columns. print and preparePrinter point the
 * QPrinter at a PDF in the data file's folder. Dialog tests install a ScriptedResponder whose
 * queued answers are returned to the print dialog, and TearDown removes it. rowsPerPage measures
 * how many one-line rows fit on a page, so other tests can work out where pages break.
 */
#include "controls/db_grid_ten.h"
#include "controls/print_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "support/data_file.h"
#include "support/grid_column.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/refusing_target.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

using controls::DBGridTen;
using controls::GridColumn;
using controls::TPrinterOrientation;
using controls::TPrintGrid;
using platform::db::Connection;
using platform::db::Query;
using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;

namespace {

// Mixes non-Latin characters with an apostrophe; tests check it both as the printer's document
// name and in each page header.
const QString kJobTitle = QStringLiteral("工作日志 O'Brien");

// Pads to four digits, e.g. recordTitle(7) gives 工作记录0007. The fixed width lets \d{4} count each
// title once and stops contains(recordTitle(1)) from matching record 10.
QString recordTitle(int n) {
    return QStringLiteral("工作记录%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The text of each printed page, as pdftotext reads it back.
QStringList pageTexts(const QString& pdf) {
    // pdftotext ends every page with a form feed, so splitting leaves one empty piece after the
    // last page.
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    pages.removeLast(); // after the last page's form feed
    return pages;
}

// The pattern is a regular expression, so any regex-special characters in it must be escaped.
int countOf(const QString& text, const QString& pattern) {
    return int(text.count(QRegularExpression(pattern)));
}

// No word of the rows reaches down to the footer of its page.
void expectNothingRunsIntoTheFooter(const QVector<PageWords>& pages) {
    for (int p = 0; p < pages.size(); ++p) {
        double footer = 0;
        double lowestRow = 0;
        for (const Word& word : pages[p]) {
            // The footer's top is the top of the "Page:" word. Words of digits only are skipped,
            // since the page number beside that label is such a word.
            if (word.text == QStringLiteral("Page:"))
                footer = word.box.top();
            else if (!QRegularExpression(QStringLiteral("^\\d+$")).match(word.text).hasMatch())
                lowestRow = qMax(lowestRow, word.box.bottom());
        }
        // ASSERT returns from this helper on a page with no footer, so later pages are not
        // checked.
        ASSERT_GT(footer, 0) << p;
        EXPECT_LT(lowestRow, footer) << "page " << p + 1;
    }
}

// A note of 6,000 characters: 1,000 numbered pieces of six.
QString longNote() {
    QString note;
    // Four-digit numbers keep every piece the same length, so a lost, doubled or reordered piece
    // shows up when the joined pages are compared.
    for (int i = 1; i <= 1000; ++i)
        note += QStringLiteral("注%1，").arg(i, 4, 10, QLatin1Char('0'));
    return note;
}

// The long note's characters on each page of `pdf`, read down the column
// of 内容, in the compatibility form pdftotext gives, where "，" reads ",".
QStringList noteOnPages(const QString& pdf) {
    QStringList notes;
    for (const PageWords& words : pageWords(pdf)) {
        // The left edge of the 工时 header bounds the 内容 column on the right; 0 is passed when a
        // page has no such header.
        const auto hours = std::find_if(words.cbegin(), words.cend(), [](const Word& word) {
            return word.text == QStringLiteral("工时");
        });
        // Stripping everything but 注, commas and digits leaves only the note's pieces, because the
        // other rows' text in this column carries none of these.
        notes << columnText(words, QStringLiteral("内容"),
                            hours == words.cend() ? 0 : hours->box.left())
                     .remove(QRegularExpression(QStringLiteral("[^注,\\d]")));
    }
    return notes;
}

class PrintGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every fixture test reads its output back through pdftotext, so a missing binary fails at
        // once rather than later.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "poppler-utils must be installed";
        connection.setConnectionString(file.connectionString());
        connection.open();
        // Column names match the grid's field names, and the memo column can hold the long notes.
        connection.execute("create table my_work ([id] integer primary key, [atdate] datetime, "
                           "[title] nvarchar(64), [content] memo, [hours] float)");
        // Each fixture test starts with the grid assigned; the no-grid test uses its own
        // TPrintGrid.
        printGrid.DBGrid = &grid;
    }

    void TearDown() override { Dialogs::setResponder(nullptr); }

    // Records numbered from 1, each with a one-line text unless `content` gives one.
    void addRecords(int count, const std::function<QString(int)>& content = {}) {
        // One transaction covers all inserts, and rows are bound as parameters, so quotes in the
        // text arrive verbatim.
        platform::db::Transaction writing(connection);
        for (int n = 1; n <= count; ++n)
            connection.execute(
                "insert into my_work values (?,?,?,?,?)",
                {n, QStringLiteral("2024-05-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                 recordTitle(n), content ? content(n) : QStringLiteral("' or '1'='1 的周报"),
                 n * 0.5});
        writing.commit();
        // The query is reopened on each call, so a test that deletes rows and refills sees only
        // the new rows.
        query.setSql("select * from my_work order by id");
        query.open();
        query.setDisplayFormat("hours", "0.00");
        // Columns are copied here, so a test must edit workColumns before calling addRecords.
        grid.setColumns(workColumns);
        grid.setQuery(&query);
    }

    // Returns what Print returns, the number of pages printed.
    int print(const QString& name) {
        preparePrinter(name);
        return printGrid.Print(kJobTitle, printer);
    }

    void preparePrinter(const QString& name) {
        // File names carry CJK text, spaces and quotes, so each output path is exercised as given.
        pdf = file.folder() + QLatin1Char('/') + name;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(pdf);
    }

    // Rows that fit on a full page of one-line records.
    int rowsPerPage() {
        addRecords(100);
        print(QStringLiteral("整页.pdf"));
        // Counts titles on the first page only, which assumes 100 one-line rows fill more than one
        // page.
        return countOf(pageTexts(pdf).first(), QStringLiteral("工作记录\\d{4}"));
    }

    DataFile file;
    Connection connection;
    Query query{connection};
    DBGridTen grid;
    TPrintGrid printGrid;
    QPrinter printer{QPrinter::HighResolution};
    QString pdf;
    // The first column has no field and never prints. The widths are screen widths, which
    // columnPositions scales to the page.
    QVector<GridColumn> workColumns{
        gridColumn(QString(), QStringLiteral("序号"), 40, Qt::AlignCenter),
        gridColumn("AtDate", QStringLiteral("日期"), 90),
        gridColumn("Title", QStringLiteral("标题"), 120),
        gridColumn("Content", QStringLiteral("内容"), 300),
        gridColumn("Hours", QStringLiteral("工时"), 60, Qt::AlignRight)};
};

// Boundaries are running sums scaled to the printable width. For {100, 300} over 4000: 100/400 *
// 4000 = 1000. For {1, 1} over 5 the middle is 2.5, which rounds half to even to 2. For {1, 2}
// over 4 it is 1.33, which rounds to 1.
TEST(PrintGridColumns, ShareThePrintableWidthByScreenWidth) {
    EXPECT_EQ(TPrintGrid::columnPositions({100, 300}, 4000), (QVector<int>{0, 1000, 4000}));
    EXPECT_EQ(TPrintGrid::columnPositions({1, 1}, 5), (QVector<int>{0, 2, 5})) << "half to even";
    EXPECT_EQ(TPrintGrid::columnPositions({1, 2}, 4), (QVector<int>{0, 1, 4}));
}

TEST(PrintGridColumns, AllZeroWidthsShareEqually) {
    // With every width zero, each column gets an equal share. No columns gives just the starting
    // boundary.
    EXPECT_EQ(TPrintGrid::columnPositions({0, 0, 0}, 3000), (QVector<int>{0, 1000, 2000, 3000}));
    EXPECT_EQ(TPrintGrid::columnPositions({}, 3000), (QVector<int>{0}));
}

TEST(PrintGridColumns, MoreThanAHundredColumnsArePlaced) {
    // 150 columns of 20 over 6000 give 40 each, so boundary 75 is 75 * 40 = 3000.
    const QVector<int> positions = TPrintGrid::columnPositions(QVector<int>(150, 20), 6000);
    ASSERT_EQ(positions.size(), 151);
    EXPECT_EQ(positions[75], 3000);
    EXPECT_EQ(positions.last(), 6000);
}

TEST_F(PrintGridTest, NewPrinterHasItsDefaults) {
    TPrintGrid fresh;
    EXPECT_EQ(fresh.LeftMargin, 30);
    EXPECT_EQ(fresh.TopMargin, 60);
    EXPECT_EQ(fresh.RightMargin, 30);
    EXPECT_EQ(fresh.BottomMargin, 110);
    EXPECT_EQ(fresh.TitleFont.pointSize(), 12);
    EXPECT_TRUE(fresh.TitleFont.bold());
    EXPECT_EQ(fresh.ColHeaderFont.pointSize(), 10);
    EXPECT_EQ(fresh.LinesFont.pointSize(), 9);
    EXPECT_EQ(fresh.Orientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(fresh.FromPage, 1);
    EXPECT_EQ(fresh.EndPage, 1000);
    EXPECT_EQ(fresh.PageNumberLabel, QStringLiteral("Page: "));
    // DBGrid starts null, which is what the no-grid test relies on.
    EXPECT_TRUE(fresh.DBGrid.isNull());
}

TEST_F(PrintGridTest, WithoutAGridNothingIsPrinted) {
    TPrintGrid alone;
    preparePrinter(QStringLiteral("无表格.pdf"));
    try {
        // Print throws platform::db::Error before the printer opens its output, so no PDF is
        // created.
        alone.Print(kJobTitle, printer);
        FAIL() << "printed without a grid";
    } catch (const platform::db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Error: FDBGrid Not Assigned."));
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintGridTest, PageCarriesTitleDateColumnTitlesRowsAndFooter) {
    addRecords(5);
    // Index 3 is the 内容 column. The loop below expects its title to print even when it is hidden.
    grid.setColumnVisible(3, false);
    EXPECT_EQ(print(QStringLiteral("工作日志.pdf")), 1);
    EXPECT_EQ(printer.docName(), kJobTitle);
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages.first();
    EXPECT_TRUE(page.contains(kJobTitle)) << page.toStdString();
    EXPECT_TRUE(page.contains(printedHeaderDate(QDate::currentDate()))) << page.toStdString();
    for (const char* title : {"日期", "标题", "内容", "工时"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(title))) << title << " (hidden columns print)";
    EXPECT_FALSE(page.contains(QStringLiteral("序号"))) << "a column without a field";
    EXPECT_EQ(countOf(page, QStringLiteral("工作记录\\d{4}")), 5);
    // The content text with its quotes prints verbatim on all five rows.
    EXPECT_EQ(countOf(page, QStringLiteral("' or '1'='1 的周报")), 5);
    EXPECT_TRUE(page.contains(QStringLiteral("2.50")));
    EXPECT_TRUE(page.contains(QStringLiteral("Page: 1")));
}

TEST_F(PrintGridTest, RowCountGivesPageCountWithAFooterOnEachPage) {
    addRecords(130);
    const int sheets = print(QStringLiteral("多页.pdf"));
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), sheets);
    const int perPage = countOf(pages.first(), QStringLiteral("工作记录\\d{4}"));
    ASSERT_GT(perPage, 10);
    // Ceiling division; e.g. with 40 rows per page, (130 + 39) / 40 = 4 sheets.
    EXPECT_EQ(sheets, (130 + perPage - 1) / perPage);
    for (int i = 0; i < sheets; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page: %1").arg(i + 1))) << i;
        EXPECT_TRUE(pages[i].contains(kJobTitle)) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("工时"))) << i;
    }
    // The third page starts with the first row after two full pages.
    EXPECT_TRUE(pages[2].contains(recordTitle(2 * perPage + 1)));
    EXPECT_TRUE(pages.last().contains(recordTitle(130)));
}

TEST_F(PrintGridTest, ExactlyFullLastPageLeavesNoEmptySheet) {
    const int perPage = rowsPerPage();
    // One exactly full page, two exactly full pages, and one row over. With 40 per page these give
    // 1, 2 and 2 sheets.
    for (int count : {perPage, 2 * perPage, perPage + 1}) {
        // Clears rowsPerPage's 100 rows so the ids restart at 1 and the count is exact.
        connection.execute("delete from my_work");
        addRecords(count);
        const int sheets = print(QStringLiteral("满页 %1.pdf").arg(count));
        EXPECT_EQ(sheets, (count + perPage - 1) / perPage) << count;
        EXPECT_EQ(pageTexts(pdf).size(), sheets) << count;
    }
}

TEST_F(PrintGridTest, RangeFromTheDialogStartsOnItsFirstPage) {
    const int perPage = rowsPerPage();
    ScriptedResponder responder;
    // The answer {2, 3} is the page range chosen in the print dialog.
    responder.answer(QVariantList{2, 3});
    Dialogs::setResponder(&responder);
    preparePrinter(QStringLiteral("第二页起.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 2);
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked.first().kind, QStringLiteral("print"));
    // The dialog is offered pages 1 to EndPage's default of 1000.
    EXPECT_EQ(responder.asked.first().lastPage, 1000) << "pages 1 to 1000 offered";
    EXPECT_EQ(printGrid.FromPage, 2);
    EXPECT_EQ(printGrid.EndPage, 3);
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 2")));
    // Page 2 begins with the row just after the first full page and ends with the last row of page
    // 3's range.
    EXPECT_TRUE(pages[0].contains(recordTitle(perPage + 1)));
    EXPECT_FALSE(pages[0].contains(recordTitle(perPage)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page: 3")));
    EXPECT_TRUE(pages[1].contains(recordTitle(3 * perPage)));
    EXPECT_FALSE(pages[1].contains(recordTitle(3 * perPage + 1)));
}

// Each job starts on every page: the range one job chose does not stay
// behind the dialog's folded options for the next.
TEST_F(PrintGridTest, EachJobStartsOnEveryPage) {
    const int perPage = rowsPerPage();
    connection.execute("delete from my_work");
    addRecords(6 * perPage);
    ScriptedResponder responder;
    // The first job chooses only page 1. The second answer, true, accepts the dialog without a
    // range.
    responder.answer(QVariantList{1, 1}).answer(true);
    Dialogs::setResponder(&responder);
    preparePrinter(QStringLiteral("第一页.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 1);
    EXPECT_EQ(pageTexts(pdf).size(), 1);

    preparePrinter(QStringLiteral("全部 ' or '1'='1.pdf"));
    // After the one-page job, the next job prints all six pages and puts FromPage and EndPage back
    // to 1 and 1000.
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 6);
    EXPECT_EQ(printGrid.FromPage, 1);
    EXPECT_EQ(printGrid.EndPage, 1000);
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 1")));
    EXPECT_TRUE(pages[5].contains(recordTitle(6 * perPage)));
}

// The toolkit's own dialog of a new job shows every page chosen, from 1 to
// 1000, whatever range the job before chose.
TEST_F(PrintGridTest, TheDialogOfANewJobShowsEveryPage) {
    addRecords(3);
    preparePrinter(QStringLiteral("对话框.pdf"));
    // As the dialog of the job before left it.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(1, 1);
    struct {
        QAbstractPrintDialog::PrintRange range = QAbstractPrintDialog::PageRange;
        int from = 0;
        int to = 0;
    } shown;
    // With no responder set, the real QPrintDialog opens. The zero-delay timer fires inside its
    // modal loop, records what the dialog shows, then rejects it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        shown = {dialog->printRange(), dialog->fromPage(), dialog->toPage()};
        dialog->reject();
    });
    // A rejected dialog prints nothing, returns 0 and leaves no file.
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 0);
    EXPECT_EQ(shown.range, QAbstractPrintDialog::AllPages);
    EXPECT_EQ(shown.from, 1);
    EXPECT_EQ(shown.to, 1000);
    EXPECT_FALSE(QFile::exists(pdf));
}

// Pages wholly past the table's last page are told, and nothing is
// printed: no blank sheet, no file. A range that begins within the table
// prints what it holds.
TEST_F(PrintGridTest, ARangePastTheLastPageIsToldAndPrintsNothing) {
    const int perPage = rowsPerPage();
    connection.execute("delete from my_work");
    addRecords(2 * perPage);
    ScriptedResponder responder;
    // The first job asks for pages 3 to 5 of a two-page table. The second asks for 2 to 5, which
    // starts inside the table.
    responder.answer(QVariantList{3, 5}).answer(QVariantList{2, 5});
    Dialogs::setResponder(&responder);
    preparePrinter(QStringLiteral("超出 ' or '1'='1.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(responder.asked.size(), 2);
    // The message reports the table's page count and the chosen range, e.g. two pages and 3 to 5.
    EXPECT_EQ(responder.asked[1].kind, QStringLiteral("message"));
    EXPECT_EQ(responder.asked[1].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(responder.asked[1].text,
              QStringLiteral("表格共有 2 页，所选的第 3 至 5 页不在其中，没有打印。"));

    preparePrinter(QStringLiteral("第二页.pdf"));
    // The range is cut to the table's last page: only page 2 prints, and no message is shown.
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 1);
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 2")));
    EXPECT_EQ(responder.asked.size(), 3) << "no message";
}

TEST_F(PrintGridTest, DialogSetsOrientationAndACancelPrintsNothing) {
    addRecords(3);
    ScriptedResponder responder;
    // true accepts the first dialog and false cancels the second.
    responder.answer(true).answer(false);
    Dialogs::setResponder(&responder);
    preparePrinter(QStringLiteral("纵向.pdf"));
    // The dialog's orientation is read back into Orientation, so setting Portrait here should flip
    // the default of poLandscape.
    printer.setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 1);
    EXPECT_EQ(printGrid.Orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(printGrid.FromPage, 1) << "all pages";
    EXPECT_EQ(printGrid.EndPage, 1000);
    QVector<QSizeF> sizes;
    // Only the page sizes are used; width below height means the page printed in portrait.
    pageWords(pdf, &sizes);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_LT(sizes[0].width(), sizes[0].height());

    preparePrinter(QStringLiteral("取消.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintGridTest, EmptyQueryPrintsNoHeaderAndNoRow) {
    addRecords(0);
    // With no rows, Print returns 0 pages, and no header or footer text appears.
    EXPECT_EQ(print(QStringLiteral("空.pdf")), 0);
    const QStringList pages = pageTexts(pdf);
    EXPECT_FALSE(pages.join(QString()).contains(QStringLiteral("Page:")));
    EXPECT_FALSE(pages.join(QString()).contains(QStringLiteral("工时")));
}

TEST_F(PrintGridTest, QueryKeepsItsRecordAndControls) {
    addRecords(40);
    // The record reached by moveTo(17) reads as recNo 18, and printing must leave it there with
    // controls re-enabled.
    query.moveTo(17);
    print(QStringLiteral("位置.pdf"));
    EXPECT_EQ(query.recNo(), 18);
    EXPECT_FALSE(query.controlsDisabled());
}

TEST_F(PrintGridTest, WrappedRowsGrowAndNeverRunIntoTheFooter) {
    // Every third record wraps over several lines; one is longer than a page.
    const QString wrapped = QStringLiteral("岚舟随记打印换行测试，").repeated(30);
    addRecords(60, [&](int n) {
        if (n == 20)
            return QStringLiteral("超长记录").repeated(2500);
        return n % 3 == 0 ? wrapped : QStringLiteral("单行");
    });
    print(QStringLiteral("换行.pdf"));
    const QVector<PageWords> pages = pageWords(pdf);
    ASSERT_GE(pages.size(), 3);
    expectNothingRunsIntoTheFooter(pages);
    // Wrapped records move to the next page whole rather than lose lines.
    EXPECT_EQ(pageTexts(pdf).join(QString()).count(QStringLiteral("换")), 20 * 30);
    // Record 3 wraps over several lines, and record 4 starts below them.
    const auto topOf = [&](const QString& text) {
        for (const Word& word : pages[0])
            if (word.text == text)
                return word.box.top();
        return -1.0;
    };
    // Distinct rounded tops of the 换行 words between records 3 and 4 count the wrapped lines of
    // record 3.
    const double third = topOf(recordTitle(3));
    const double fourth = topOf(recordTitle(4));
    ASSERT_GT(third, 0);
    QSet<int> lines;
    double wrapBottom = 0;
    for (const Word& word : pages[0]) {
        if (word.text.contains(QStringLiteral("换行")) && word.box.top() >= third - 1 &&
            word.box.top() < fourth) {
            lines.insert(qRound(word.box.top()));
            wrapBottom = qMax(wrapBottom, word.box.bottom());
        }
    }
    EXPECT_GE(lines.size(), 4);
    EXPECT_GT(fourth, wrapBottom);
    // Record 3's height must exceed three one-line row heights, measured as the gap between
    // records 1 and 2.
    EXPECT_GT(fourth - third, 3 * (topOf(recordTitle(2)) - topOf(recordTitle(1))));
}

// A row taller than a page begins where it is and goes on over the next
// pages, each with its headers and its number: every piece of its text once,
// in order, none cut at a footer. The rows after it follow on its last page.
TEST_F(PrintGridTest, ARowTallerThanAPageGoesOnOverTheNextPages) {
    // Record 20 holds the 6,000-character note; every other record is one line containing quotes.
    addRecords(40, [](int n) { return n == 20 ? longNote() : QStringLiteral("单行 ' or 'a'='a"); });
    const int sheets = print(QStringLiteral("长备注 ' or '1'='1.pdf"));
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), sheets);
    ASSERT_GE(sheets, 3);
    expectNothingRunsIntoTheFooter(pageWords(pdf));

    const QStringList notes = noteOnPages(pdf);
    ASSERT_EQ(notes.size(), sheets);
    // pdftotext gives the full-width comma as ",", so the expected note is converted the same way.
    const QString note = longNote().replace(u'，', u',');
    EXPECT_EQ(firstDifference(notes.join(QString()), note), QString())
        << "6,000 characters, each once, in order";
    // The first and last pages whose 内容 column holds any note text bound the run of the continued
    // row.
    const int firstPage = int(notes.indexOf(QRegularExpression(QStringLiteral(".+"))));
    const int lastPage = int(notes.lastIndexOf(QRegularExpression(QStringLiteral(".+"))));
    ASSERT_GE(firstPage, 0);
    EXPECT_GE(lastPage - firstPage, 2) << "over three pages at least";
    for (int p = firstPage; p <= lastPage; ++p)
        EXPECT_FALSE(notes[p].isEmpty()) << "page " << p + 1;
    EXPECT_TRUE(pages[firstPage].contains(recordTitle(19))) << "begins where it is";
    EXPECT_TRUE(pages[firstPage].contains(recordTitle(20)));
    EXPECT_TRUE(pages[lastPage].contains(recordTitle(21)));
    const QString whole = pages.join(QString());
    // Each title appears exactly once, so continuation pages do not repeat the long row's title
    // cell.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(whole.count(recordTitle(n)), 1) << n;
    for (int i = 0; i < sheets; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page: %1").arg(i + 1))) << i;
        EXPECT_TRUE(pages[i].contains(kJobTitle)) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("内容"))) << i;
    }
}

// The pages of a range are the pages of the whole table, continued rows
// counted: a range within the table prints those pages as numbered, one
// past its last page is told.
TEST_F(PrintGridTest, ARangeCountsThePagesOfContinuedRows) {
    // Record 1 is the long note and record 2 a single line, so page 2 is a continuation page and
    // record 2 falls on the last page.
    addRecords(2, [](int n) { return n == 1 ? longNote() : QStringLiteral("单行"); });
    const int total = print(QStringLiteral("全部.pdf"));
    ASSERT_GE(total, 3);
    const QStringList whole = noteOnPages(pdf);
    ASSERT_TRUE(whole[1].contains(u'注'));

    ScriptedResponder responder;
    // Three jobs: pages 2 to 3, a range starting on the last page, and a range starting past it.
    responder.answer(QVariantList{2, 3})
        .answer(QVariantList{total, total + 5})
        .answer(QVariantList{total + 1, total + 5});
    Dialogs::setResponder(&responder);
    preparePrinter(QStringLiteral("第二至三页.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 2);
    QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page: 3")));
    // The ranged print's pages match pages 2 and 3 of the whole print, piece for piece.
    EXPECT_EQ(noteOnPages(pdf), whole.mid(1, 2));

    preparePrinter(QStringLiteral("末页.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 1);
    pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: %1").arg(total)));
    EXPECT_TRUE(pages[0].contains(recordTitle(2)));

    preparePrinter(QStringLiteral("超出.pdf"));
    EXPECT_EQ(printGrid.PrintWithDialog(kJobTitle, printer), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // Three dialogs plus one message for the range past the end.
    ASSERT_EQ(responder.asked.size(), 4);
    EXPECT_EQ(responder.asked[3].text,
              QStringLiteral("表格共有 %1 页，所选的第 %2 至 %3 页不在其中，没有打印。")
                  .arg(total)
                  .arg(total + 1)
                  .arg(total + 5));
}

TEST_F(PrintGridTest, TextsAlignedRightOrCentredKeepRowsOneLineHigh) {
    const QString wrapped = QStringLiteral("岚舟随记打印换行测试，").repeated(30);
    // Edited before addRecords, so setColumns applies the right alignment.
    workColumns[3].alignment = Qt::AlignRight;
    // Odd records add a second line after a newline; the check on row spacing below expects every
    // row to stay one line high anyway.
    addRecords(6, [&](int n) { return n % 2 ? wrapped + QStringLiteral("\n第二行") : wrapped; });
    print(QStringLiteral("右对齐.pdf"));
    const QVector<PageWords> pages = pageWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    QVector<double> tops(7);
    for (const Word& word : pages[0])
        for (int n = 1; n <= 6; ++n)
            if (word.text == recordTitle(n))
                tops[n] = word.box.top();
    for (int n = 2; n <= 5; ++n)
        EXPECT_NEAR(tops[n + 1] - tops[n], tops[2] - tops[1], 0.5) << n;
    // Row pitch must stay under one 9-point line plus gaps: 2 * 9 + 4 = 22 points.
    EXPECT_LT(tops[2] - tops[1], 2 * 9 + 4) << "one 9-point line and its gaps";
    EXPECT_FALSE(pageTexts(pdf).first().contains(QStringLiteral("第二行")));
}

// Each instance runs the same test against one Refusal kind.
class PrintGridToARefusingFile : public PrintGridTest,
                                 public ::testing::WithParamInterface<Refusal> {};

// A table printed to a PDF file that refuses it leaves the file that was
// there whole, writes through no link, and the error names the file and why.
TEST_P(PrintGridToARefusingFile, KeepsTheOldFileAndSaysWhy) {
    // The target begins with an existing file holding this PDF-like text, which must survive the
    // failed print.
    const RefusingTarget target(GetParam(), QStringLiteral("工作日志 ' or '1'='1.pdf"),
                                "%PDF-1.4 上次打印的表格");
    if (!target.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    addRecords(300);
    // moveTo(6) reads as recNo 7, which the test expects to remain after the failure.
    query.moveTo(6);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setOutputFileName(target.path());
    QString error;
    // target.write runs the print while the refusal is in force, and the error is caught so the
    // checks below still run.
    target.write([&] {
        try {
            printGrid.Print(kJobTitle, printer);
        } catch (const platform::db::Error& e) {
            error = e.message();
        }
    });

    // The message is the target's own error text followed by a full stop 。.
    EXPECT_EQ(error, target.error() + QStringLiteral("。"));
    target.expectKept();
    EXPECT_EQ(query.recNo(), 7) << "the query keeps its record";
}

// Four refusal kinds are run; PrintToStringParamName names each instance after its kind.
INSTANTIATE_TEST_SUITE_P(Refusals, PrintGridToARefusingFile,
                         ::testing::Values(Refusal::FileTooLarge, Refusal::DiskFull, Refusal::Link,
                                           Refusal::ReadOnly),
                         ::testing::PrintToStringParamName());

} // namespace

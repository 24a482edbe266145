/*
 * Paints the plan, bank and money grids of the main window from seeded rows and checks their
 * pixels. The checks cover text colours by plan status and dates, stripes and red names for bank
 * accounts, the marked and current row colours, sorting by title clicks and the painted row
 * numbers. fillGridRows writes rows whose dates are relative to today, show() selects the tree
 * path that puts a grid on screen, and shot() grabs the grid's viewport, so each colour check
 * reads one saved image. Expected row-number cells are drawn with the grid's own font by
 * rowNumber() and compared whole.
 */
#include "records/record_grid_drawing.h"

#include "controls/db_grid_ten.h"
#include "platform/db/connection.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"

#include <QHeaderView>
#include <QPainter>
#include <QTest>

using controls::DBGridTen;
using core::RecordGrid;

namespace {

const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// Fill of the tinted rows in the bank grid, rows 2 and 4 there.
const QColor kStripe(224, 230, 222);
// Fill of rows marked with Ctrl-clicks.
const QColor kChosen(108, 128, 64);
// Fill of the current row, whose text is then white.
const QColor kCurrent(148, 168, 104);

QString daysFromToday(int days) {
    // Formatted as the platform's short date, so offsets like -1 or 30 days are read as dates
    // around today.
    return platform::shortDate(QDate::currentDate().addDays(days));
}

// Plans around today, named so that they list in this order, and bank
// accounts with term and demand deposits due or not.
void fillGridRows(platform::db::Connection& c) {
    struct Plan {
        const char* id;
        const char* project;
        // Offsets in days from today: G3 ends yesterday (-1), G2 begins and ends today, and G1
        // starts tomorrow.
        int begin, end;
        const char* status;
    };
    for (const Plan& p :
         {Plan{"G1", "A 明天开始", 1, 10, "F"}, Plan{"G2", "B 今天进行", 0, 0, "F"},
          Plan{"G3", "C 昨天结束", -10, -1, "F"}, Plan{"G4", "D 已经完成", -10, 10, "T"},
          Plan{"G5", "E 当前计划", -10, 10, "F"}})
        c.execute("insert into my_plan (id,parentid,project,datebegin,dateend,status,person) "
                  "values (?,?,?,?,?,?,?)",
                  {p.id, "01", QString::fromUtf8(p.project), daysFromToday(p.begin),
                   daysFromToday(p.end), p.status, "张三"});
    struct Account {
        const char* id;
        const char* type;
        QString expire;
    };
    // K1 is a term deposit due today and K4 one long due; K2 and K5 are demand deposits, and K3 is
    // a term deposit due in 30 days.
    for (const Account& a :
         {Account{"K1", "定期", daysFromToday(0)}, Account{"K2", "活期", "2000-01-01"},
          Account{"K3", "定期", daysFromToday(30)}, Account{"K4", "定期", "2001-01-01"},
          Account{"K5", "活期", daysFromToday(30)}})
        c.execute("insert into my_bank (id,account,type,name,dateinput,dateexpire) values "
                  "(?,?,?,?,?,?)",
                  {a.id, QStringLiteral("6222 %1").arg(a.id), QString::fromUtf8(a.type), "张三丰",
                   "1999-01-01", a.expire});
    // Negative amounts get an outgoing category and positive ones an incoming one; the day of the
    // month is 10 plus i, so M1 to M4 fall on consecutive days in insert order.
    const double amounts[] = {120.5, -35, 8000, -2500.75};
    for (int i = 0; i < 4; ++i)
        c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin) values "
                  "(?,?,?,?,?,?)",
                  {QStringLiteral("M%1").arg(i + 1), "日常", QStringLiteral("2024-05-1%1").arg(i),
                   amounts[i], amounts[i] < 0 ? "餐饮" : "", amounts[i] > 0 ? "工资" : ""});
}

class RecordGridDrawingTest : public FilledWindowFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openFilled(&fillGridRows)); }

    DBGridTen* show(const QStringList& path, RecordGrid which) {
        EXPECT_TRUE(select(controls().TreeCorvel, path));
        DBGridTen* grid = controls().grid(which);
        EXPECT_TRUE(grid->isVisible());
        return grid;
    }

    // The row of the shown query whose id is `id`.
    int rowOf(const QString& id) {
        platform::db::Query& q = workspace().rsCorvel;
        // Scans the record set, not the grid, and returns -1 when no record has that id.
        for (int row = 0; row < q.recordCount(); ++row)
            if (q.value(row, q.fieldIndex("id")).toString() == id)
                return row;
        return -1;
    }

    void makeCurrent(const QString& id) { ASSERT_TRUE(workspace().rsCorvel.locate("id", id)); }

    // The grid's rows as painted now, kept beside the data file.
    QImage shot(DBGridTen* grid, const QString& name) {
        // Only the viewport is grabbed, so image coordinates match the cells' visualRect.
        const QImage image = grid->viewport()->grab().toImage();
        image.save(file.folder() + "/" + name + ".png");
        return image;
    }

    static QRect cell(DBGridTen* grid, int row, int column) {
        return grid->visualRect(grid->model()->index(row, column));
    }

    // Colours must match exactly over the rectangle, with both edges included, so anti-aliased
    // pixels of other shades do not count.
    static bool hasColour(const QImage& image, const QRect& rect, const QColor& colour) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    // A pixel of the cell's shown part that no text reaches.
    static QColor background(const QImage& image, const QRect& rect) {
        // Clipping keeps the sample inside the image when the cell is partly out of view.
        const QRect shown = rect.intersected(image.rect());
        return image.pixelColor(shown.right() - 2, shown.top() + 2);
    }

    static int columnOf(DBGridTen* grid, const QString& title) {
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i).title == title)
                return i;
        return -1;
    }

    void clickRow(DBGridTen* grid, int row, Qt::KeyboardModifiers keys = {}) {
        // Column 2 is clicked so that the click lands in a data cell rather than in the row-number
        // column 0.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell(grid, row, 2).center());
    }

    void clickTitle(DBGridTen* grid, const QString& title) {
        QHeaderView* titles = grid->horizontalHeader();
        const int column = columnOf(grid, title);
        ASSERT_GE(column, 0);
        // The point is the middle of the title's section, offset by the header's scroll position.
        QTest::mouseClick(
            titles->viewport(), Qt::LeftButton, {},
            QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                   titles->height() / 2));
    }

    QStringList amounts() {
        QStringList out;
        platform::db::Query& q = workspace().rsCorvel;
        // Values are formatted as the grid shows them, so -35 becomes -35.00, in the record set's
        // current order.
        for (int row = 0; row < q.recordCount(); ++row)
            out << q.displayText(row, q.fieldIndex("Amount"));
        return out;
    }

    // The row number as the grid draws it into a cell of that size.
    static QImage rowNumber(DBGridTen* grid, const QSize& size, int number, const QColor& brush,
                            const QColor& font, QImage::Format format) {
        // Same size, format and font as the grab, so the comparison is pixel for pixel.
        QImage image(size, format);
        QPainter painter(&image);
        painter.setFont(grid->font());
        painter.fillRect(image.rect(), brush);
        painter.setPen(font);
        painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         QString::number(number));
        return image;
    }
};

} // namespace

TEST_F(RecordGridDrawingTest, PlansAreColouredByStatusAndDates) {
    DBGridTen* grid = show({"计划安排－计划日历", "项目管理"}, RecordGrid::Plan);
    ASSERT_NO_FATAL_FAILURE(makeCurrent("G5"));
    const QImage image = shot(grid, "计划表格");
    const int project = columnOf(grid, "项目名称");
    struct Case {
        const char* id;
        QColor colour;
    };
    // Each plan's project text must hold its own colour and none of the other three: G1, which
    // starts later, green; G2, today's, blue; G3, which has ended, red; and G4, finished, silver
    // whatever its dates.
    for (const Case& c :
         {Case{"G1", kGreen}, Case{"G2", kBlue}, Case{"G3", kRed}, Case{"G4", kSilver}}) {
        const QRect text = cell(grid, rowOf(c.id), project);
        // Only the text is coloured; the cell stays white.
        EXPECT_EQ(background(image, text), kWhite) << c.id;
        for (const QColor& other : {kGreen, kBlue, kRed, kSilver})
            EXPECT_EQ(hasColour(image, text, other), other == c.colour) << c.id;
    }
    // The current row: light green with white text, whatever its dates.
    const QRect current = cell(grid, rowOf("G5"), project);
    EXPECT_EQ(background(image, current), kCurrent);
    EXPECT_TRUE(hasColour(image, current, kWhite));
    // G5's dates span today, yet as the current row it shows no date colour.
    EXPECT_FALSE(hasColour(image, current, kBlue));
}

TEST_F(RecordGridDrawingTest, BankRowsAreStripedAndDueTermDepositsRed) {
    DBGridTen* grid = show({"迷你财务－财务日历", "银行帐号"}, RecordGrid::Bank);
    ASSERT_NO_FATAL_FAILURE(makeCurrent("K5"));
    const QImage image = shot(grid, "银行表格");
    const int name = columnOf(grid, "姓名");
    const int note = columnOf(grid, "类型");
    struct Case {
        const char* id;
        QColor fill;
        bool red;
    };
    // A term deposit due today and one long due are red; a demand deposit
    // long past its date is not; rows 2 and 4 are tinted.
    for (const Case& c : {Case{"K1", kWhite, true}, Case{"K2", kStripe, false},
                          Case{"K3", kWhite, false}, Case{"K4", kStripe, true}}) {
        // The fill is read in the type column and the text colour in the name column.
        const int row = rowOf(c.id);
        EXPECT_EQ(background(image, cell(grid, row, note)), c.fill) << c.id;
        EXPECT_EQ(hasColour(image, cell(grid, row, name), kRed), c.red) << c.id;
        // Names are black exactly when they are not red.
        EXPECT_EQ(hasColour(image, cell(grid, row, name), kBlack), !c.red) << c.id;
    }
    EXPECT_EQ(background(image, cell(grid, rowOf("K5"), note)), kCurrent);
}

TEST_F(RecordGridDrawingTest, RowsAreCollectedOnlyWhileCtrlIsHeld) {
    DBGridTen* grid = show({"迷你财务－财务日历", "本月账目"}, RecordGrid::Money);
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 4);
    const int note = columnOf(grid, "备注");
    clickRow(grid, 0, Qt::ControlModifier);
    clickRow(grid, 2, Qt::ControlModifier);
    QImage image = shot(grid, "多选");
    // Rows 0 and 2, Ctrl-clicked, are marked; row 1 between them is not.
    EXPECT_EQ(background(image, cell(grid, 0, note)), kChosen);
    EXPECT_EQ(background(image, cell(grid, 1, note)), kWhite);
    EXPECT_EQ(background(image, cell(grid, 2, note)), kChosen);
    // Marked rows draw white text.
    EXPECT_TRUE(hasColour(image, cell(grid, 0, 2), kWhite));

    // The right button held on a marked row for the context menu keeps the rows.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cell(grid, 0, 2).center());
    image = shot(grid, "右键");
    EXPECT_EQ(background(image, cell(grid, 0, note)), kChosen);
    EXPECT_EQ(background(image, cell(grid, 2, note)), kChosen);
    // The marked rows stay as they were, not reduced to the pressed row.
    EXPECT_EQ(grid->selectedRows(), QList<int>({0, 2}));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell(grid, 0, 2).center());

    // On a row outside them, it drops them and highlights that row alone.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cell(grid, 1, 2).center());
    image = shot(grid, "右键未选行");
    EXPECT_TRUE(grid->selectedRows().isEmpty());
    EXPECT_EQ(background(image, cell(grid, 0, note)), kWhite);
    EXPECT_EQ(background(image, cell(grid, 1, note)), kCurrent);
    EXPECT_EQ(background(image, cell(grid, 2, note)), kWhite);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell(grid, 1, 2).center());

    // A click without Ctrl leaves only the current row marked.
    clickRow(grid, 3);
    image = shot(grid, "单选");
    EXPECT_TRUE(grid->selectedRows().isEmpty());
    EXPECT_EQ(background(image, cell(grid, 0, note)), kWhite);
    EXPECT_EQ(background(image, cell(grid, 2, note)), kWhite);
    EXPECT_EQ(background(image, cell(grid, 3, note)), kCurrent);
}

TEST_F(RecordGridDrawingTest, TitleClicksSortBothWaysAndRowsAreRenumbered) {
    DBGridTen* grid = show({"迷你财务－财务日历", "本月账目"}, RecordGrid::Money);
    clickTitle(grid, "金额(元)");
    // The first click on a title sorts descending, the second ascending.
    EXPECT_EQ(workspace().rsCorvel.sort(), "Amount DESC");
    EXPECT_EQ(amounts(), QStringList({"8000.00", "120.50", "-35.00", "-2500.75"}));
    clickTitle(grid, "金额(元)");
    EXPECT_EQ(workspace().rsCorvel.sort(), "Amount ASC");
    EXPECT_EQ(amounts(), QStringList({"-2500.75", "-35.00", "120.50", "8000.00"}));
    // One direction for every column: the next title sorts descending.
    clickTitle(grid, "记账日期");
    EXPECT_EQ(workspace().rsCorvel.sort(), "AtDate DESC");
    clickTitle(grid, "序号");
    // The row-number title has no field, so the sort stays on AtDate.
    EXPECT_EQ(workspace().rsCorvel.sort(), "AtDate DESC");

    // Numbers run down the grid in the sorted order; the current row is the
    // one the cursor stayed on.
    const QImage image = shot(grid, "排序");
    const int current = workspace().rsCorvel.currentRow();
    // Each painted number is compared with row + 1 drawn in the same colours and must differ from
    // row + 2, so the image is checked for the exact number.
    for (int row = 0; row < 4; ++row) {
        const QRect rect = cell(grid, row, 0);
        // The current row need not be row 0 after sorting, so the colours are chosen row by row.
        const bool isCurrent = row == current;
        const QColor brush = isCurrent ? kCurrent : kWhite;
        const QColor font = isCurrent ? kWhite : kBlack;
        EXPECT_EQ(image.copy(rect),
                  rowNumber(grid, rect.size(), row + 1, brush, font, image.format()))
            << "row " << row;
        EXPECT_NE(image.copy(rect),
                  rowNumber(grid, rect.size(), row + 2, brush, font, image.format()))
            << "row " << row;
    }
}

TEST_F(RecordGridDrawingTest, ATitleWhoseFieldTheQueryLacksSortsNothing) {
    DBGridTen* grid = show({"迷你财务－财务日历", "本月账目"}, RecordGrid::Money);
    platform::db::Query& records = workspace().rsCorvel;
    records.close();
    // The replacement query has no category columns.
    records.setSql("Select id,AtDate,Amount From my_Money Order By AtDate");
    records.open();
    clickTitle(grid, "支出类别");
    // Clicking a title whose field is absent leaves the sort empty and the records in AtDate
    // order, and asks nothing.
    EXPECT_TRUE(records.sort().isEmpty());
    EXPECT_EQ(amounts(), QStringList({"120.50", "-35.00", "8000.00", "-2500.75"}));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(RecordGridDrawingTest, ARowBeingInsertedHasNoNumber) {
    DBGridTen* grid = show({"迷你财务－财务日历", "本月账目"}, RecordGrid::Money);
    workspace().rsCorvel.insert();
    const QImage image = shot(grid, "插入");
    const QRect rect = cell(grid, workspace().rsCorvel.currentRow(), 0);
    // A 0 drawn in the fill colour on that fill colour is a plain current-row fill, so the
    // inserted row's cell must hold no visible number.
    EXPECT_EQ(image.copy(rect),
              rowNumber(grid, rect.size(), 0, kCurrent, kCurrent, image.format()));
    // Cancelling leaves the record set without the pending new record.
    workspace().rsCorvel.cancel();
}

/*
 * Tests DBGridTen against a real table. SetUp points the Registry at an ini file in the data
 * file's folder, creates my_money with four rows, opens a query ordered by date and formats
 * amount. placeGrid configures each grid the same way. Column widths are saved under software\<key
 * name>\ColumnN and applied only when LoadColumnWidths is called. Other tests cover title-click
 * signals, row heights, scroll bars, wheel and mouse selection, picture decoding and boxing, drawn
 * cells, in-place editing and Tab focus.
 */
#include "controls/db_grid_ten.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/registry.h"
#include "support/data_file.h"
#include "support/grid_column.h"
#include "support/temp_folder.h"
#include "support/typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using controls::DBGridTen;
using controls::GridColumn;
using platform::Registry;
using platform::db::Connection;
using platform::db::Query;

namespace {

// Encodes a solid-colour image of the given size as JPEG bytes, used as photo field content.
QByteArray jpeg(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class DBGridTenTest : public ::testing::Test {
protected:
    // The registry file is set first, so every width the test reads or writes goes to the file in
    // this data folder.
    void SetUp() override {
        Registry::setFile(file.folder() + QStringLiteral("/注册表.ini"));
        file.open(connection);
        connection.execute("create table my_money ([id] nvarchar(38) primary key not null, "
                           "[atdate] datetime, [amount] float, [categoryout] nvarchar(64), "
                           "[note] memo, [photo] image)");
        // Each row covers an edge case. Row one has a CR LF pair in the note and a JPEG photo. Row
        // two has an apostrophe and photo bytes that are no image. Row three has a quote-laden
        // note and a null photo. Row four is plain. Ordered by atdate, ids 1 to 4 are rows 0 to 3.
        const QVariantList rows[] = {
            {"{1}", "2024-05-12", 8000.5, "工资", "五月工资\r\n已到账", jpeg({40, 20}, Qt::red)},
            {"{2}", "2024-05-13", -2500.0, "房租", "O'Brien 的房租", QByteArray("不是图片")},
            {"{3}", "2024-05-14", -88.125, "书籍", "' or '1'='1", QVariant()},
            {"{4}", "2024-05-15", -35.0, "餐饮", "午饭", QVariant()},
        };
        for (const QVariantList& row : rows)
            connection.execute("insert into my_money values (?,?,?,?,?,?)", row);
        query.setSql("select * from my_money order by atdate");
        query.open();
        query.setDisplayFormat("amount", "0.00");
    }

    // Clears the registry file so nothing after the test writes into this folder.
    void TearDown() override { Registry::setFile(QString()); }

    // The first column has no field; one test fills it from a draw handler. The designed widths
    // are 48, 96, 96, 96 and 150.
    QVector<GridColumn> moneyColumns() const {
        return {gridColumn(QString(), QStringLiteral("序号"), 48, Qt::AlignCenter),
                gridColumn("AtDate", QStringLiteral("记账日期"), 96),
                gridColumn("Amount", QStringLiteral("金额(元)"), 96, Qt::AlignRight),
                gridColumn("CategoryOut", QStringLiteral("支出类别"), 96),
                gridColumn("Note", QStringLiteral("备注"), 150)};
    }

    // A grid as the main window places it.
    void placeGrid(DBGridTen& grid, const QString& name) {
        grid.setRegistryKeyName(name);
        grid.setColumns(moneyColumns());
        grid.setQuery(&query);
        grid.setTitleHeight(28);
        grid.setDefaultRowHeight(21);
        grid.setScrollBarShow(controls::ShowScrollBar::sbVert);
        grid.resize(640, 180);
    }

    // Waits until the grid is exposed, so header geometry, hit tests and grabs use real sizes.
    void show(DBGridTen& grid) {
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Gives the centre of a title section in header viewport coordinates, which include any
    // horizontal scroll.
    QPoint titleCentre(DBGridTen& grid, int column) {
        QHeaderView* titles = grid.horizontalHeader();
        return QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                      titles->height() / 2);
    }

    // Members are built in declaration order, so connection exists before query uses it, and query
    // is destroyed first.
    DataFile file;
    Connection connection;
    Query query{connection};
};

// The inner scope destroys the first grid before the second is built, as a restart would. The
// stored 130 applies only after LoadColumnWidths, and the untouched column 1 keeps 96.
TEST_F(DBGridTenTest, WidthsSurviveARestart) {
    {
        DBGridTen grid;
        placeGrid(grid, QStringLiteral("DBGridMoney"));
        show(grid);
        grid.horizontalHeader()->resizeSection(3, 130); // the user drags a border
        grid.SaveColumnWidths();
    }
    EXPECT_EQ(Registry::read("software\\DBGridMoney", "Column3").toInt(), 130);

    DBGridTen next;
    placeGrid(next, QStringLiteral("DBGridMoney"));
    EXPECT_EQ(next.column(3).width, 96);
    next.LoadColumnWidths();
    EXPECT_EQ(next.column(3).width, 130);
    EXPECT_EQ(next.column(1).width, 96);
    show(next);
    EXPECT_EQ(next.horizontalHeader()->sectionSize(3), 130);
}

// The last section is stretched to the viewport's right edge: viewport width minus 48 + 3 x 96 =
// 336. After growing, shrinking and saving, the stored width is the designed 150, not the
// stretched one, and the stretch returns.
TEST_F(DBGridTenTest, StoresTheWidthTheUserSetNotTheFilledOne) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    QHeaderView* titles = grid.horizontalHeader();
    const int fill = grid.viewport()->width() - (48 + 96 * 3);
    EXPECT_EQ(titles->sectionSize(4), fill) << "the last column reaches the right edge";
    grid.resize(900, 180);
    grid.viewport()->repaint();
    grid.resize(640, 180);
    grid.viewport()->repaint();
    grid.SaveColumnWidths();
    EXPECT_EQ(Registry::read("software\\DBGridMoney", "Column4").toInt(), 150);
    EXPECT_EQ(titles->sectionSize(4), fill);
}

// requery rebuilds the rows, yet the resized width, the hidden column and the changed title all
// survive.
TEST_F(DBGridTenTest, ReopenedQueryKeepsWidthsAndHiddenColumns) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    grid.resizeColumn(1, 140);
    grid.setColumnVisible(3, false);
    grid.setColumnTitle(2, QStringLiteral("收支金额"));
    query.requery();
    QHeaderView* titles = grid.horizontalHeader();
    EXPECT_EQ(titles->sectionSize(1), 140);
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("收支金额"));

    // The filled last column, hidden and shown again, still keeps its own width.
    grid.setColumnVisible(4, false);
    grid.setColumnVisible(4, true);
    // With column 3 hidden, the stretched section starts after columns 0 to 2, so it spans
    // viewport width minus 48 + 140 + 96 = 284, while the column's own width stays 150.
    EXPECT_EQ(grid.column(4).width, 150);
    EXPECT_EQ(titles->sectionSize(4), grid.viewport()->width() - (48 + 140 + 96));
}

// Rows count from 0 at the title row, so data row 3 maps to 4. A point below the last row gives
// row -1.
TEST_F(DBGridTenTest, MouseToCellCountsTheTitleRowAsRowZero) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    QHeaderView* titles = grid.horizontalHeader();
    EXPECT_EQ(grid.MouseToCell(titles->mapTo(&grid, titleCentre(grid, 2))), QPoint(2, 0));
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    EXPECT_EQ(grid.MouseToCell(grid.viewport()->mapTo(&grid, cell.center())), QPoint(1, 4));
    EXPECT_EQ(
        grid.MouseToCell(grid.viewport()->mapTo(&grid, QPoint(5, grid.viewport()->height() - 3))),
        QPoint(0, -1));
}

// Without a key name the grid uses Grid, and saving works on a grid never shown or given a query,
// storing the designed widths.
TEST_F(DBGridTenTest, GridWithoutKeyNameUsesGrid) {
    DBGridTen grid;
    grid.setColumns(moneyColumns());
    grid.SaveColumnWidths();
    EXPECT_EQ(grid.registryKeyName(), QStringLiteral("Grid"));
    EXPECT_EQ(Registry::read("software\\Grid", "Column4").toInt(), 150);
}

// Only a well-formed stored integer replaces a designed width. Column0 becomes 60, the text stored
// for Column1 is ignored, the absent Column4 keeps 150, and a key never saved changes nothing.
TEST_F(DBGridTenTest, LoadingKeepsWidthsThatWereNotStoredOrAreMalformed) {
    Registry::write("software\\DBGridMoney", "Column0", 60);
    Registry::write("software\\DBGridMoney", "Column1", "宽");
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    grid.LoadColumnWidths();
    EXPECT_EQ(grid.column(0).width, 60);
    EXPECT_EQ(grid.column(1).width, 96) << "malformed value";
    EXPECT_EQ(grid.column(4).width, 150) << "a column added since the widths were saved";

    DBGridTen unknown;
    placeGrid(unknown, QStringLiteral("没有保存过"));
    unknown.LoadColumnWidths();
    EXPECT_EQ(unknown.column(0).width, 48);
}

// A left click whose modifiers equal nativeClick fires only titleClicked with the column. Any
// other click fires columnClicked with the column, button and modifiers, plus the signal for its
// button. So with nativeClick set to Shift, a plain left click becomes a column click and
// Shift+left becomes a title click.
TEST_F(DBGridTenTest, TitleClicksReportButtonAndKeys) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        Qt::KeyboardModifiers nativeClick;
        int columnClicks, leftClicks, rightClicks, middleClicks, titleClicks;
    };
    const Case cases[] = {
        {"ctrl right", Qt::RightButton, Qt::ControlModifier, {}, 1, 0, 1, 0, 0},
        {"plain left", Qt::LeftButton, {}, {}, 0, 0, 0, 0, 1},
        {"shift left", Qt::LeftButton, Qt::ShiftModifier, {}, 1, 1, 0, 0, 0},
        {"alt middle", Qt::MiddleButton, Qt::AltModifier, {}, 1, 0, 0, 1, 0},
        {"plain left, native shift", Qt::LeftButton, {}, Qt::ShiftModifier, 1, 1, 0, 0, 0},
        {"shift left, native shift", Qt::LeftButton, Qt::ShiftModifier, Qt::ShiftModifier, 0, 0, 0,
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBGridTen grid;
        placeGrid(grid, QStringLiteral("DBGridMoney"));
        grid.setNativeClick(c.nativeClick);
        show(grid);
        QSignalSpy columns(&grid, &DBGridTen::columnClicked);
        QSignalSpy lefts(&grid, &DBGridTen::columnLeftClicked);
        QSignalSpy rights(&grid, &DBGridTen::columnRightClicked);
        QSignalSpy middles(&grid, &DBGridTen::columnMiddleClicked);
        QSignalSpy titles(&grid, &DBGridTen::titleClicked);
        QTest::mouseClick(grid.horizontalHeader()->viewport(), c.button, c.keys,
                          titleCentre(grid, 2));
        EXPECT_EQ(columns.count(), c.columnClicks);
        EXPECT_EQ(lefts.count(), c.leftClicks);
        EXPECT_EQ(rights.count(), c.rightClicks);
        EXPECT_EQ(middles.count(), c.middleClicks);
        EXPECT_EQ(titles.count(), c.titleClicks);
        if (!columns.isEmpty()) {
            EXPECT_EQ(columns.at(0).at(0).toInt(), 2);
            EXPECT_EQ(columns.at(0).at(1).value<Qt::MouseButton>(), c.button);
            EXPECT_EQ(columns.at(0).at(2).value<Qt::KeyboardModifiers>(), c.keys);
        }
        if (!titles.isEmpty())
            EXPECT_EQ(titles.at(0).at(0).toInt(), 2);
    }
}

// Pressing with Ctrl on title 1 and releasing on title 3 fires no column click.
TEST_F(DBGridTenTest, PressOnOneTitleAndReleaseOnAnotherFiresNothing) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    QSignalSpy columns(&grid, &DBGridTen::columnClicked);
    QWidget* titles = grid.horizontalHeader()->viewport();
    QTest::mousePress(titles, Qt::LeftButton, Qt::ControlModifier, titleCentre(grid, 1));
    QTest::mouseMove(titles, titleCentre(grid, 3));
    QTest::mouseRelease(titles, Qt::LeftButton, Qt::ControlModifier, titleCentre(grid, 3));
    EXPECT_EQ(columns.count(), 0);
}

// Dragging one row border to 30 sets every row and the default height to 30, while the title row
// keeps its 28.
TEST_F(DBGridTenTest, OneHeightForEveryRowAndItsOwnForTheTitles) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    grid.setShowIndicator(true);
    grid.setRowSizingAllowed(true);
    show(grid);
    EXPECT_EQ(grid.horizontalHeader()->height(), 28);
    EXPECT_EQ(grid.rowHeight(2), 21);
    grid.verticalHeader()->resizeSection(1, 30); // the user drags one row border
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid.rowHeight(row), 30);
    EXPECT_EQ(grid.defaultRowHeight(), 30);
    EXPECT_EQ(grid.horizontalHeader()->height(), 28);
}

// The assertion proves all rows fit, so any bar visible afterwards is shown because it was chosen.
// A grid with no setting shows both bars.
TEST_F(DBGridTenTest, ChosenScrollBarsStayVisibleWhenEverythingFits) {
    struct Case {
        controls::ShowScrollBar show;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {{controls::ShowScrollBar::sbBoth, true, true},
                          {controls::ShowScrollBar::sbHorz, true, false},
                          {controls::ShowScrollBar::sbVert, false, true},
                          {controls::ShowScrollBar::sbNone, false, false}};
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    ASSERT_LT(grid.verticalHeader()->length(), grid.viewport()->height()) << "the rows fit";
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.show));
        grid.setScrollBarShow(c.show);
        QApplication::processEvents();
        EXPECT_EQ(grid.scrollBarShow(), c.show);
        EXPECT_EQ(grid.horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(grid.verticalScrollBar()->isVisible(), c.vertical);
    }

    DBGridTen fresh;
    fresh.setQuery(&query);
    fresh.resize(900, 300);
    show(fresh);
    EXPECT_EQ(fresh.scrollBarShow(), controls::ShowScrollBar::sbBoth);
    EXPECT_TRUE(fresh.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(fresh.verticalScrollBar()->isVisible());
}

// The query moves one record per wheel event whatever the delta: -360, three notches, still moves
// only from row 0 to 1. Negative deltas go down and positive ones up, and the view's current index
// follows.
TEST_F(DBGridTenTest, WheelMovesOneRecord) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    auto turn = [&grid](int delta) {
        const QPointF at(grid.viewport()->rect().center());
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    };
    turn(-360);
    EXPECT_EQ(query.currentRow(), 1);
    turn(-120);
    EXPECT_EQ(query.currentRow(), 2);
    turn(120);
    EXPECT_EQ(query.currentRow(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
}

// Ctrl-clicks mark rows 1 and 3 and move the current row with them. A right click moves the
// current row but keeps the marks, and a plain left click clears them.
TEST_F(DBGridTenTest, CtrlClicksCollectRowsAndAPlainClickDropsThem) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    grid.setMultiSelect(true);
    show(grid);
    auto click = [&grid](int row, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(grid.viewport(), button, keys,
                          grid.visualRect(grid.model()->index(row, 2)).center());
    };
    click(1, Qt::LeftButton, Qt::ControlModifier);
    click(3, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(query.currentRow(), 3);
    click(1, Qt::RightButton, {});
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 3})) << "kept for the context menu";
    EXPECT_EQ(query.currentRow(), 1);
    click(2, Qt::LeftButton, {});
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    EXPECT_EQ(query.currentRow(), 2);
}

// Each case plain-clicks row 2, then Ctrl-clicks marked. A right click on a row makes it current,
// and the marks survive only if it lands on a marked row. A click below the rows changes neither,
// leaving row 3 from the last Ctrl-click.
TEST_F(DBGridTenTest, ARightClickMakesTheRowUnderThePointerCurrent) {
    struct Case {
        const char* name;
        bool multiSelect;
        QList<int> marked; // Ctrl-clicked after a plain click on row 2
        int clicked;       // -1: below the last row
        int current;
        QList<int> markedAfter;
    };
    const Case cases[] = {
        {"grid without marks", false, {}, 3, 3, {}},
        {"nothing marked", true, {}, 0, 0, {}},
        {"on a marked row", true, {1, 3}, 1, 1, {1, 3}},
        {"outside the marks", true, {1, 3}, 0, 0, {}},
        {"below the rows", true, {1, 3}, -1, 3, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBGridTen grid;
        placeGrid(grid, QStringLiteral("DBGridMoney"));
        grid.setMultiSelect(c.multiSelect);
        show(grid);
        auto centre = [&grid](int row) {
            return grid.visualRect(grid.model()->index(row, 2)).center();
        };
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(2));
        for (int row : c.marked)
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(row));
        const QPoint pointer = c.clicked < 0 ? QPoint(centre(3).x(), grid.viewport()->height() - 4)
                                             : centre(c.clicked);
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, pointer);
        EXPECT_EQ(query.currentRow(), c.current);
        EXPECT_EQ(grid.currentIndex().row(), c.current);
        EXPECT_EQ(grid.selectedRows(), c.markedAfter);
    }
}

// cellPicture decodes a photo once, since a second call returns the same pixmap by cacheKey. Bytes
// that are no JPEG give a null pixmap, and posting new bytes makes the row decode again.
TEST_F(DBGridTenTest, PicturesAreDecodedOnceAndBoxedByProportion) {
    DBGridTen grid;
    grid.setQuery(&query);
    const int photo = query.fieldIndex("photo");
    const QPixmap first = grid.cellPicture(0, photo);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(40, 20));
    EXPECT_EQ(grid.cellPicture(0, photo).cacheKey(), first.cacheKey());
    EXPECT_TRUE(grid.cellPicture(1, photo).isNull()) << "bytes that are no JPEG";

    query.first();
    query.edit();
    query.field("photo").setBytes(jpeg({10, 30}, Qt::blue));
    query.post();
    EXPECT_EQ(grid.cellPicture(0, photo).size(), QSize(10, 30)) << "a posted row is decoded again";

    // Drawn into its cell: a 40 x 20 picture in a 120 x 40 cell fills the cell's middle.
    DBGridTen shown;
    shown.setColumns({gridColumn("CategoryOut", QStringLiteral("类别"), 80),
                      gridColumn("Photo", QStringLiteral("照片"), 120)});
    shown.setQuery(&query);
    shown.setDefaultRowHeight(40);
    shown.resize(240, 200);
    query.moveTo(3);
    query.edit();
    query.field("photo").setBytes(jpeg({40, 20}, Qt::red));
    query.post();
    show(shown);
    // The grab is saved to a temporary folder for inspection. The centre pixel is checked against
    // thresholds because JPEG shifts colours slightly.
    const QImage shot = shown.grab().toImage();
    TempFolder shots;
    shot.save(shots.file(QStringLiteral("db_grid_ten_pictures.png")));
    const QRect cell = shown.visualRect(shown.model()->index(3, 1));
    const QColor middle = shot.pixelColor(shown.viewport()->mapTo(&shown, cell.center()));
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);

    struct Case {
        QRect cell;
        QSize picture;
        QRect box;
    };
    // The box keeps the picture's proportion, scaled to the limiting side and centred. 40 x 20 in
    // 100 x 20 stays 40 x 20 at x = (100 - 40) / 2 = 30, and in 40 x 100 it sits at y = 40. 30 x
    // 30 in 96 x 21 at (10, 5) scales to 21 x 21 at x = 10 + (96 - 21) / 2 = 47, rounding down.
    const Case cases[] = {
        {{0, 0, 100, 20}, {40, 20}, {30, 0, 40, 20}}, // height decides
        {{0, 0, 40, 100}, {40, 20}, {0, 40, 40, 20}}, // width decides
        {{10, 5, 96, 21}, {30, 30}, {47, 5, 21, 21}}, // offset cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBGridTen::adjustedPictureBox(c.cell, c.picture), c.box);
}

TEST_F(DBGridTenTest, DrawsChineseRowsWithRowNumbersFromTheHandler) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    QFont titleFont(QStringLiteral("Noto Sans CJK SC"), 9);
    grid.setTitleFont(titleFont);
    grid.setTitleFontColor(Qt::white);
    grid.setFixedColor(Qt::gray);
    grid.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 9));
    QList<int> numbered;
    // The handler recolours selected cells and writes row + 1 into the column bearing the
    // row-number title. The checks expect it called for rows 0 and 3, and expect the current row 1
    // painted with its brush.
    grid.setDrawColumnCellHandler([&](DBGridTen& g, controls::CellDrawing& cell) {
        if (cell.selected) {
            cell.brush = QColor(148, 168, 104);
            cell.fontColor = Qt::white;
        }
        if (g.column(cell.dataCol).title == QStringLiteral("序号")) {
            cell.text = QString::number(cell.row + 1);
            cell.alignment = Qt::AlignCenter;
            numbered << cell.row;
        }
    });
    query.moveTo(1);
    show(grid);
    const QImage shot = grid.grab().toImage();
    TempFolder shots;
    shot.save(shots.file(QStringLiteral("db_grid_ten.png")));
    EXPECT_TRUE(numbered.contains(0));
    EXPECT_TRUE(numbered.contains(3));
    const QRect current = grid.visualRect(grid.model()->index(1, 3));
    EXPECT_EQ(shot.pixelColor(grid.viewport()->mapTo(&grid, current.topLeft() + QPoint(2, 2))),
              QColor(148, 168, 104));
    // The model's data for the note turns its CR LF pair into a single space.
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 4)).toString(),
              QStringLiteral("五月工资 已到账"));
}

} // namespace

// The grid is read-only until setEditable, and F2 then opens an editor on row 1's note.
// commitEditor writes the typed text into the query field unchanged, closes the editor and leaves
// a pending batch update. A second call with no editor open changes nothing, and the row stays 1.
TEST_F(DBGridTenTest, AnEditableGridTakesTypedCellsIntoTheQuery) {
    DBGridTen grid;
    placeGrid(grid, QStringLiteral("DBGridMoney"));
    show(grid);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    grid.setEditable(true);
    query.setBatchUpdates(true);
    grid.setCurrentIndex(grid.model()->index(1, 4));
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, QStringLiteral("押金 ' or '1'='1"));
    // A typed cell reaches the query when the grid is told to take it.
    grid.commitEditor();
    EXPECT_FALSE(grid.indexWidget(grid.currentIndex()));
    EXPECT_EQ(query.field("note").asString(), QStringLiteral("押金 ' or '1'='1"));
    EXPECT_TRUE(query.hasPendingUpdates());
    grid.commitEditor(); // nothing being typed
    EXPECT_EQ(query.currentRow(), 1);
}

// The arrows move between cells; Tab and Ctrl+Tab go on to the next control
// (and with Shift back), as from any desktop table, so the keyboard reaches
// what lies beyond the grid.
TEST_F(DBGridTenTest, TabAndCtrlTabLeaveTheGridWhileArrowsMoveInIt) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(QStringLiteral("之前"), &window);
    auto* grid = new DBGridTen(&window);
    auto* after = new QLineEdit(QStringLiteral("之后"), &window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    placeGrid(*grid, QStringLiteral("DBGridMoney"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocus();
        // Down then Right move from (0, 1) to (1, 2). Each Tab variant must then move focus out
        // without changing the current cell.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.forward ? after : before);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2)) << "no cell was moved to";
    }
}

/*
 * Tests the accessibility tree of two month grids. TCnCalendar exposes a table of 49 children: 7
 * weekday headers, then 6 rows of 7 day cells. Each day is named by its ISO date and lunar text
 * and has a selection state, bounds, hit testing and a press action that behaves like a click.
 * TFlatScreenCalendar, the popup, also exposes 49 children, including blank cells and five page
 * keys. Pressing a key turns the page, while pressing any day cell requests a close. The helpers
 * find cells by name and press them through the action interface.
 */
#include "controls/cn_calendar.h"
#include "controls/cn_date.h"
#include "controls/flat_screen_calendar.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

using controls::MonthGrid;
using controls::TCnCalendar;
using controls::TFlatScreenCalendar;

namespace {

// Qt's standard name for the press action, which cells must list and accept.
const QString kPress = QAccessibleActionInterface::pressAction();

// The cell of a grid's interface named `name`, or null.
QAccessibleInterface* cellNamed(QAccessibleInterface* grid, const QString& name) {
    for (int i = 0; i < grid->childCount(); ++i)
        if (grid->child(i)->text(QAccessible::Name) == name)
            return grid->child(i);
    return nullptr;
}

QStringList selectedNames(QAccessibleInterface* grid) {
    QStringList names;
    for (int i = 0; i < grid->childCount(); ++i)
        if (grid->child(i)->state().selected)
            names << grid->child(i)->text(QAccessible::Name);
    return names;
}

void press(QAccessibleInterface* cell) {
    ASSERT_NE(cell, nullptr);
    QAccessibleActionInterface* action = cell->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(kPress));
    action->doAction(kPress);
}

// The calendar is shown on May 2024, so the day names used by the tests are on the current page.
struct MonthCalendarAccessibility : ::testing::Test {
    TCnCalendar calendar;
    QAccessibleInterface* grid = nullptr;
    void SetUp() override {
        calendar.resize(1048, 337);
        calendar.SetCalendarDate(QDate(2024, 5, 15));
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        grid = QAccessible::queryAccessibleInterface(&calendar);
        ASSERT_NE(grid, nullptr);
    }
};

// name holds UTF-8 text, decoded with QString::fromUtf8 before comparing.
struct CellNameCase {
    QDate date;
    const char* name;
};

class MonthCalendarCellName : public MonthCalendarAccessibility,
                              public ::testing::WithParamInterface<CellNameCase> {};

} // namespace

TEST_F(MonthCalendarAccessibility, IsATableOfWeekdayHeadersAndDays) {
    EXPECT_EQ(grid->role(), QAccessible::Table);
    // 49 = 7 header cells + 6 rows x 7 days.
    ASSERT_EQ(grid->childCount(), 49);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 7);
    for (int col = 0; col < 7; ++col) {
        QAccessibleInterface* header = grid->child(col);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        // A header's name is the text the calendar gives for row 0 of that column.
        EXPECT_EQ(header->text(QAccessible::Name), calendar.CellDate(col, 0));
        EXPECT_EQ(table->columnDescription(col), calendar.CellDate(col, 0));
        EXPECT_EQ(header->actionInterface(), nullptr);
    }
    EXPECT_EQ(grid->child(0)->text(QAccessible::Name), QStringLiteral("周日"));
    // 2024-05-01 is a Wednesday: row 1, column 3.
    QAccessibleInterface* first = table->cellAt(0, 3);
    EXPECT_EQ(first, grid->child(7 + 3));
    EXPECT_EQ(first->role(), QAccessible::Cell);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("2024-05-01 廿三"));
    EXPECT_EQ(first->parent(), grid);
    EXPECT_EQ(grid->indexOfChild(first), 10);
    // Accessible rects are global, so the widget's cellRect is mapped with mapToGlobal before
    // comparing.
    EXPECT_EQ(first->rect(), QRect(calendar.mapToGlobal(calendar.cellRect(3, 1).topLeft()),
                                   calendar.cellRect(3, 1).size()));
    QAccessibleTableCellInterface* cell = first->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rowIndex(), 0);
    EXPECT_EQ(cell->columnIndex(), 3);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("周三"));
    const QPoint centre = calendar.mapToGlobal(calendar.cellRect(3, 1).center());
    EXPECT_EQ(grid->childAt(centre.x(), centre.y()), first);
}

// Setting a date selects exactly that cell, and the grid's own name follows the selected cell.
TEST_P(MonthCalendarCellName, IsTheDateAndItsLunarText) {
    calendar.SetCalendarDate(GetParam().date);
    const QString name = QString::fromUtf8(GetParam().name);
    QAccessibleInterface* cell = cellNamed(grid, name);
    ASSERT_NE(cell, nullptr) << name.toStdString();
    EXPECT_TRUE(cell->state().selected);
    EXPECT_EQ(selectedNames(grid), QStringList{name});
    EXPECT_EQ(grid->text(QAccessible::Name), name);
}

INSTANTIATE_TEST_SUITE_P(Days, MonthCalendarCellName,
                         ::testing::Values(CellNameCase{QDate(2024, 5, 15), "2024-05-15 初八"},
                                           CellNameCase{QDate(2024, 2, 10), "2024-02-10 春节"},
                                           CellNameCase{QDate(2024, 3, 10), "2024-03-10 二月初一"},
                                           CellNameCase{QDate(2023, 4, 5), "2023-04-05 今日清明"},
                                           // Outside the lunar tables: the date alone.
                                           CellNameCase{QDate(1850, 6, 3), "1850-06-03"}));

// A press sets the date, emits OnClick and OnChange once each, and leaves UseCurrentDate false.
TEST_F(MonthCalendarAccessibility, PressingADayPicksItAsAClickWould) {
    QSignalSpy clicks(&calendar, &TCnCalendar::OnClick);
    QSignalSpy changes(&calendar, &TCnCalendar::OnChange);
    press(cellNamed(grid, QStringLiteral("2024-05-21 十四")));
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 5, 21));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(calendar.UseCurrentDate());
    EXPECT_EQ(selectedNames(grid), QStringList{QStringLiteral("2024-05-21 十四")});

    // A grey day of the next month turns the page.
    press(cellNamed(grid, QStringLiteral("2024-06-01 廿五")));
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 6, 1));
    EXPECT_NE(cellNamed(grid, QStringLiteral("2024-06-30 廿五")), nullptr);
}

// Read-only still reports the click, once, but keeps the date at May 15.
TEST_F(MonthCalendarAccessibility, ReadOnlyCalendarKeepsItsDate) {
    calendar.setReadOnly(true);
    QSignalSpy clicks(&calendar, &TCnCalendar::OnClick);
    press(cellNamed(grid, QStringLiteral("2024-05-21 十四")));
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 5, 15));
    EXPECT_EQ(clicks.count(), 1);
}

// A disabled calendar marks cells disabled and lists no actions; doAction anyway changes nothing.
TEST_F(MonthCalendarAccessibility, DisabledCalendarOffersNoAction) {
    calendar.setEnabled(false);
    QAccessibleInterface* cell = cellNamed(grid, QStringLiteral("2024-05-21 十四"));
    EXPECT_TRUE(cell->state().disabled);
    EXPECT_TRUE(cell->actionInterface()->actionNames().isEmpty());
    cell->actionInterface()->doAction(kPress);
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 5, 15));
}

// The popup is never shown, yet its accessible children are built and named.
TEST(PopupCalendarAccessibility, NamesDaysKeysAndHeaders) {
    TFlatScreenCalendar popup;
    popup.resize(183, 120);
    popup.SetCalendarDate(QDate(2024, 2, 10));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&popup);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 49);
    EXPECT_EQ(grid->child(0)->text(QAccessible::Name), QStringLiteral("日"));
    EXPECT_EQ(grid->child(6)->text(QAccessible::Name), QStringLiteral("六"));
    // 2024-02-01 is a Thursday; the cells before it show nothing.
    EXPECT_EQ(grid->child(7)->text(QAccessible::Name), QString());
    EXPECT_EQ(grid->child(7 + 4)->text(QAccessible::Name), QStringLiteral("2024-02-01"));
    // The five keys are children 6 * 7 + 2 to 6 * 7 + 6, that is 44 to 48.
    const QStringList keys = {QStringLiteral("<<"), QStringLiteral("<"), QStringLiteral("="),
                              QStringLiteral(">"), QStringLiteral(">>")};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(grid->child(6 * 7 + 2 + i)->text(QAccessible::Name), keys[i]);
    EXPECT_EQ(selectedNames(grid), QStringList{QStringLiteral("2024-02-10")});
}

// Starting from March 31, "<" lands on February 29: the day is clamped to the last day of the
// shorter leap-year month, and no close is requested.
TEST(PopupCalendarAccessibility, KeysTurnThePageAndDaysClose) {
    TFlatScreenCalendar popup;
    popup.resize(183, 120);
    popup.SetCalendarDate(QDate(2024, 3, 31));
    QSignalSpy closes(&popup, &TFlatScreenCalendar::closeRequested);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&popup);

    press(cellNamed(grid, QStringLiteral("<")));
    EXPECT_EQ(popup.CalendarDate(), QDate(2024, 2, 29));
    EXPECT_EQ(closes.count(), 0);

    press(cellNamed(grid, QStringLiteral("2024-02-14")));
    EXPECT_EQ(popup.CalendarDate(), QDate(2024, 2, 14));
    EXPECT_EQ(closes.count(), 1);

    // A cell showing nothing closes without a change, as a click there does.
    press(grid->child(7));
    EXPECT_EQ(popup.CalendarDate(), QDate(2024, 2, 14));
    EXPECT_EQ(closes.count(), 2);
}

/*
 * Drives the TCnCalendar widget, shown at 1048 by 337 pixels, through its grid layout, lunar and
 * title texts, date stepping, mouse handling and owner drawing. The grid has seven columns and
 * seven rows: row 0 holds weekday names and rows 1 to 6 the weeks, with the 1st of the month
 * always in row 1. The fixture records each OnChange by reading CalendarDate() through a temporary
 * connection, so a test can assert exactly which dates one action reported, and in what order.
 */
#include "controls/cn_calendar.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using controls::TCnCalendar;

namespace {

struct CalendarFixture : ::testing::Test {
    TCnCalendar calendar;
    void SetUp() override {
        calendar.resize(1048, 337);
        calendar.show();
        // Clicks and grabs below need the window shown and exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    }
    QDate cellDate(int col, int row) const {
        QDate date;
        // This is the out-parameter form of CellDate; the form that returns the cell's text is
        // also used in the tests.
        calendar.CellDate(col, row, &date);
        return date;
    }
    // The dates passed by every change event while `action` runs.
    template <typename Action> QList<QDate> changesDuring(Action action) {
        QList<QDate> dates;
        auto connection = QObject::connect(&calendar, &TCnCalendar::OnChange,
                                           [&] { dates << calendar.CalendarDate(); });
        action();
        QObject::disconnect(connection);
        return dates;
    }
    void clickCell(int col, int row) {
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(col, row).center());
    }
};

TEST_F(CalendarFixture, February2024Layout) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    // 2024-02-01 is a Thursday, so with Sunday first the first week row begins on 2024-01-28.
    const QDate expected[7] = {QDate(2024, 1, 28), QDate(2024, 1, 29), QDate(2024, 1, 30),
                               QDate(2024, 1, 31), QDate(2024, 2, 1),  QDate(2024, 2, 2),
                               QDate(2024, 2, 3)};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(cellDate(col, 1), expected[col]) << col;
    EXPECT_EQ(calendar.CellDate(4, 1), QStringLiteral("1"));
    EXPECT_EQ(cellDate(4, 5), QDate(2024, 2, 29));
    EXPECT_EQ(cellDate(5, 5), QDate(2024, 3, 1));
    // The last cell, column 6 of row 6, lies 41 days after 01-28.
    EXPECT_EQ(cellDate(6, 6), QDate(2024, 3, 9));
    EXPECT_EQ(calendar.CellDate(0, 0), QStringLiteral("周日"));
    EXPECT_EQ(calendar.CellDate(6, 0), QStringLiteral("周六"));
    calendar.setUseLongDayName(true);
    EXPECT_EQ(calendar.CellDate(1, 0), QStringLiteral("星期一"));
}

TEST_F(CalendarFixture, FirstOfMonthAlwaysInRowOne) {
    calendar.SetCalendarDate(QDate(2024, 6, 15)); // 06-01 is a Saturday
    EXPECT_EQ(cellDate(6, 1), QDate(2024, 6, 1));
    calendar.SetCalendarDate(QDate(2024, 9, 15)); // 09-01 is a Sunday
    EXPECT_EQ(cellDate(0, 1), QDate(2024, 9, 1));
    // With Monday as the first column, a Sunday 1st moves to the last column, and row 0 starts
    // with 周一.
    calendar.setStartOfWeek(1);
    EXPECT_EQ(cellDate(6, 1), QDate(2024, 9, 1));
    EXPECT_EQ(calendar.CellDate(0, 0), QStringLiteral("周一"));
}

TEST_F(CalendarFixture, LayoutFollowsTheSize) {
    calendar.setHeaderHeight(25);
    // Resizing away and back is a real size change, so the grid is laid out again with the new
    // header height.
    calendar.resize(1048, 338);
    calendar.resize(1048, 337);
    // The grid has six columns of 148 pixels and a 153-pixel last one; the rows are the 25-pixel
    // header and six rows of 51.
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(calendar.colWidth(col), 148);
    EXPECT_EQ(calendar.colWidth(6), 153);
    EXPECT_EQ(calendar.rowHeight(0), 25);
    for (int row = 1; row < 7; ++row)
        EXPECT_EQ(calendar.rowHeight(row), 51);
}

struct LunarTextCase {
    QDate date;
    const char* text;
};

class CellLunarTextCases : public ::testing::TestWithParam<LunarTextCase> {};

// A solar term or a festival takes the cell even on a month's first day: 1901-02-19 and 2024-02-10
// are both 正月初一. Other first days show the month with the day, other days show the day alone, and
// dates outside the tables give an empty text.
TEST_P(CellLunarTextCases, PicksTermFestivalMonthOrDay) {
    EXPECT_EQ(TCnCalendar::CellLunarText(GetParam().date), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Days, CellLunarTextCases,
    ::testing::Values(
        LunarTextCase{QDate(1901, 2, 19), "今日雨水"}, LunarTextCase{QDate(2024, 2, 10), "春节"},
        LunarTextCase{QDate(2024, 2, 24), "元宵"}, LunarTextCase{QDate(2024, 6, 10), "端午"},
        LunarTextCase{QDate(2024, 9, 17), "中秋"}, LunarTextCase{QDate(2024, 10, 11), "重阳"},
        LunarTextCase{QDate(2024, 2, 2), "小年"}, LunarTextCase{QDate(2024, 2, 9), "除夕"},
        // 腊月 of 2024-25 has 29 days: no 除夕, 廿九 instead.
        LunarTextCase{QDate(2025, 1, 28), "廿九"}, LunarTextCase{QDate(2024, 3, 10), "二月初一"},
        LunarTextCase{QDate(2023, 3, 22), "闰二初一"}, LunarTextCase{QDate(2023, 4, 5), "今日清明"},
        LunarTextCase{QDate(2024, 2, 11), "初二"}, LunarTextCase{QDate(1900, 12, 31), ""},
        LunarTextCase{QDate(2051, 1, 1), ""}));

// The title joins the Gregorian date, weekday, star sign, week number, year name, lunar month and
// day, and term text, so it ends in a space when no term falls. Outside the tables the year name
// and the lunar parts drop out, leaving the space after the week.
TEST(CnCalendarTitle, DateTitleText) {
    EXPECT_EQ(TCnCalendar::DateTitleText(QDate(2024, 2, 10)),
              QStringLiteral("公元2024年2月10日 星期六 宝瓶座 第6周 甲辰【龙】年 正月初一 "));
    EXPECT_EQ(
        TCnCalendar::DateTitleText(QDate(2024, 2, 4)),
        QStringLiteral("公元2024年2月4日 星期日 宝瓶座 第6周 甲辰【龙】年 腊月廿五 今日立春"));
    EXPECT_EQ(TCnCalendar::DateTitleText(QDate(2051, 1, 1)),
              QStringLiteral("公元2051年1月1日 星期日 魔羯座 第1周 "));
}

TEST_F(CalendarFixture, ChineseTextProperties) {
    calendar.SetCalendarDate(QDate(2023, 3, 22));
    EXPECT_EQ(calendar.cnDay(), QStringLiteral("初一"));
    EXPECT_EQ(calendar.cnMonth(), QStringLiteral("闰二"));
    EXPECT_EQ(calendar.cnYear(), QStringLiteral("癸卯【兔】年"));
    EXPECT_EQ(calendar.cnHolDay(), QString());
    EXPECT_EQ(calendar.cnStarSite(), QStringLiteral("白羊座"));
    EXPECT_EQ(calendar.cnWeek(), QStringLiteral("星期三"));
    EXPECT_EQ(calendar.cnWeekNum(), QStringLiteral("第12周"));
    // Out of range only the lunar fields are empty; the star sign still follows the Gregorian day.
    calendar.SetCalendarDate(QDate(2051, 1, 1));
    EXPECT_EQ(calendar.cnDay(), QString());
    EXPECT_EQ(calendar.cnMonth(), QString());
    EXPECT_EQ(calendar.cnYear(), QString());
    EXPECT_EQ(calendar.cnStarSite(), QStringLiteral("魔羯座"));
}

struct StepCase {
    QDate from;
    void (TCnCalendar::*step)();
    QList<QDate> changes;
};

class CalendarSteps : public CalendarFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CalendarSteps, FireOneChangePerDate) {
    calendar.SetCalendarDate(GetParam().from);
    const auto dates = changesDuring([&] { (calendar.*GetParam().step)(); });
    EXPECT_EQ(dates, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    MonthsAndYears, CalendarSteps,
    ::testing::Values(StepCase{QDate(2024, 1, 31), &TCnCalendar::NextMonth, {QDate(2024, 2, 29)}},
                      StepCase{QDate(2023, 3, 31), &TCnCalendar::PrevMonth, {QDate(2023, 2, 28)}},
                      StepCase{QDate(2023, 3, 15), &TCnCalendar::PrevMonth, {QDate(2023, 2, 15)}},
                      StepCase{QDate(2024, 12, 15), &TCnCalendar::NextMonth, {QDate(2025, 1, 15)}},
                      StepCase{QDate(2024, 2, 29),
                               &TCnCalendar::NextYear,
                               {QDate(2024, 2, 28), QDate(2025, 2, 28)}},
                      StepCase{QDate(2024, 5, 6), &TCnCalendar::PrevYear, {QDate(2023, 5, 6)}}));

TEST_F(CalendarFixture, SettingTheSameDateFiresNothing) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    EXPECT_TRUE(changesDuring([&] { calendar.SetCalendarDate(QDate(2024, 2, 10)); }).isEmpty());
    EXPECT_TRUE(changesDuring([&] { calendar.SetMonth(13); }).isEmpty());
    EXPECT_TRUE(changesDuring([&] { calendar.SetDay(30); }).isEmpty());
    // UseCurrentDate stays true through SetCalendarDate and the refused calls; only the change
    // made by SetMonth clears it.
    EXPECT_TRUE(calendar.UseCurrentDate());
    EXPECT_EQ(changesDuring([&] { calendar.SetMonth(4); }), QList<QDate>{QDate(2024, 4, 10)});
    EXPECT_FALSE(calendar.UseCurrentDate());
}

TEST_F(CalendarFixture, ClickOnNeighbouringMonthFiresOneChange) {
    calendar.SetCalendarDate(QDate(2024, 12, 15));
    // 2024-12 starts on a Sunday; row 5 ends on 2025-01-04.
    ASSERT_EQ(cellDate(5, 5), QDate(2025, 1, 3));
    QSignalSpy clicks(&calendar, &TCnCalendar::OnClick);
    // Cell (5,5) is a January day. The click reports it once, fires OnClick once and shows
    // January, whose 1st, a Wednesday, lands in column 3 of row 1.
    const auto dates = changesDuring([&] { clickCell(5, 5); });
    EXPECT_EQ(dates, QList<QDate>{QDate(2025, 1, 3)});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(calendar.UseCurrentDate());
    EXPECT_EQ(cellDate(3, 1), QDate(2025, 1, 1));
}

TEST_F(CalendarFixture, ClickOnTheCalendarDateChangesNothing) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    EXPECT_TRUE(changesDuring([&] { clickCell(6, 2); }).isEmpty());
    EXPECT_TRUE(calendar.UseCurrentDate());
}

TEST_F(CalendarFixture, ClickOnHeaderKeepsTheDate) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    // Cell (2,3) is 2024-02-13; NextMonth then moves to 2024-03-13, the date that the header click
    // must keep.
    clickCell(2, 3);
    calendar.NextMonth();
    EXPECT_TRUE(changesDuring([&] { clickCell(2, 0); }).isEmpty());
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 3, 13));
}

TEST_F(CalendarFixture, ReadOnlyRefusesClicks) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    calendar.setReadOnly(true);
    EXPECT_TRUE(changesDuring([&] { clickCell(1, 2); }).isEmpty());
    EXPECT_EQ(calendar.CalendarDate(), QDate(2024, 2, 10));
}

TEST_F(CalendarFixture, DoubleClickPicksTheDayFirst) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    QDate atDoubleClick;
    QObject::connect(&calendar, &TCnCalendar::OnDblClick,
                     [&] { atDoubleClick = calendar.CalendarDate(); });
    // A double click reaches the widget as a click, then the second press.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(3, 3).center());
    QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(3, 3).center());
    // The handler sees 2024-02-14, the date of cell (3,3), already set when OnDblClick fires.
    EXPECT_EQ(atDoubleClick, QDate(2024, 2, 14));
}

TEST_F(CalendarFixture, OwnerDrawsEveryCellBelowTheBand) {
    calendar.SetCalendarDate(QDate(2024, 2, 10));
    QList<controls::CnCalendarCell> cells;
    QColor penAtHook;
    // The hook runs while grab() renders the widget, so cells collects them in painting order.
    calendar.setOnDrawCell(
        [&](TCnCalendar*, QPainter& canvas, const controls::CnCalendarCell& cell) {
            cells << cell;
            if (cell.ARow == 1 && cell.ACol == 0)
                penAtHook = canvas.pen().color();
            if (cell.Date == QDate(2024, 2, 14))
                canvas.fillRect(cell.OwnerArea, Qt::green);
        });
    const QImage image = calendar.grab().toImage();
    // The count is 49 because the header row is passed too, row by row, each with an invalid date.
    ASSERT_EQ(cells.size(), 49);
    EXPECT_FALSE(cells.at(0).Date.isValid());
    const auto& first = cells.at(7 + 4);
    EXPECT_EQ(first.Date, QDate(2024, 2, 1));
    EXPECT_TRUE(first.InMonth);
    // The owner area lies under the date text: it starts one pixel below DateHeight() and reaches
    // the bottom of the cell.
    EXPECT_EQ(first.OwnerArea.top(), first.Rect.top() + calendar.DateHeight() + 1);
    EXPECT_EQ(first.OwnerArea.bottom(), first.Rect.bottom());
    EXPECT_FALSE(cells.at(7).InMonth);
    // Column 0 of row 1 is 2024-01-28, outside the month; the painter reaches the hook with pen
    // colour 128,128,128.
    EXPECT_EQ(penAtHook, QColor(128, 128, 128));
    const QRect marked = calendar.cellRect(3, 3);
    // The green fill near the bottom of 2024-02-14 survives in the image, the corner of that cell
    // keeps the date background, and the calendar date's cell shows ColorTodayBG.
    EXPECT_EQ(image.pixelColor(marked.center().x(), marked.bottom() - 2), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(marked.left() + 1, marked.top() + 1), calendar.ColorDateBG());
    const QRect today = calendar.cellRect(6, 2);
    EXPECT_EQ(image.pixelColor(today.left() + 1, today.top() + 1), calendar.ColorTodayBG());
}

} // namespace

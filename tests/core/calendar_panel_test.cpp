/*
 * Drives the calendar page of a main window opened over the sample data, to which openSample adds
 * two contacts born on 2000-02-29 and 2001-03-01. Selecting a root in TreeCorvel switches
 * PanelWork to the calendar, and panel().CellEntries gives the texts that root's view writes into
 * a day cell. The tests move the date with the tool buttons, read cell entries for each root,
 * check the painted pixels, and double-click cells to see which node, grid or diary day the panel
 * moves to.
 */
#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/calendar_panel.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace core;
using platform::widgets::TreeNode;

namespace {

class CalendarPanelTest : public FilledWindowFixture {
protected:
    // The window opens with the calendar on `date`; the two extra contacts are there for the
    // birthday test.
    void openSample(const QDate& date = QDate(2024, 5, 15)) {
        openFilled(
            [](platform::db::Connection& c) {
                fillSampleData(c);
                // The doubled quote in O''Hara keeps the apostrophe inside the SQL literal.
                c.execute(QStringLiteral("insert into my_friend (id,name,birthday) values "
                                         "('F29','闰日生 O''Hara','2000-02-29'),"
                                         "('F30','三月一日生','2001-03-01')"));
            },
            QStringLiteral("tesmora"), date);
    }

    controls::TCnCalendar* calendar() { return controls().CnCalendar; }
    CalendarPanel& panel() { return form().calendarPanel(); }

    // The texts the view writes into the day cell of `date`.
    QStringList texts(const QDate& date) {
        QStringList out;
        for (const CalendarPanel::CellEntry& e : panel().CellEntries(date))
            out << e.text;
        return out;
    }

    void showRoot(const QString& root) {
        select(controls().TreeCorvel, {root});
        // ASSERT stops the test before cells are read when the root does not bring up the
        // calendar.
        ASSERT_EQ(controls().PanelWork->currentWidget(), controls().PanelCnCalendar);
    }

    // Double-clicks the day cell that shows `date`.
    void doubleClick(const QDate& date) {
        // Row 0 is skipped, so day cells are searched from row 1 on; a date that no cell shows
        // fails the test.
        for (int row = 1; row < controls::MonthGrid::kRows; ++row)
            for (int col = 0; col < controls::MonthGrid::kColumns; ++col)
                if (calendar()->cellDay(col, row) == date) {
                    const QPoint at = calendar()->cellRect(col, row).center();
                    // A single click comes before the double-click, as a real mouse sends them.
                    QTest::mouseClick(calendar(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(calendar(), Qt::LeftButton, {}, at);
                    return;
                }
        FAIL() << "no cell shows " << date.toString(Qt::ISODate).toStdString();
    }
};

TEST_F(CalendarPanelTest, TheToolBarMovesTheDateAndTheViewFollows) {
    openSample(QDate(2024, 2, 29));
    showRoot(QStringLiteral("计划安排－计划日历"));
    QTest::mouseClick(controls().BtnNextYear, Qt::LeftButton);
    // 2025 has no 29 February, so one year on from the leap day lands on the 28th.
    EXPECT_EQ(calendar()->CalendarDate(), QDate(2025, 2, 28));
    EXPECT_EQ(controls().BtnToday->text(), QStringLiteral("2025-02-28"));
    EXPECT_EQ(controls().LabelCalendar->text(),
              controls::TCnCalendar::DateTitleText(QDate(2025, 2, 28)));
    EXPECT_TRUE(workspace().rsCorvel.sql().contains(QStringLiteral("2025-03-")))
        << "the plan calendar re-ran for the new month's last cell";

    QTest::mouseClick(controls().BtnPreMonth, Qt::LeftButton);
    // One month back keeps the day, 28.
    EXPECT_EQ(calendar()->CalendarDate(), QDate(2025, 1, 28));
    QTest::mouseClick(controls().BtnToday, Qt::LeftButton);
    EXPECT_EQ(calendar()->CalendarDate(), QDate::currentDate());
}

TEST_F(CalendarPanelTest, DayCellsShowTheRowsOfTheirDay) {
    openSample();
    showRoot(QStringLiteral("计划安排－计划日历"));
    QStringList plans = texts(QDate(2024, 5, 13));
    // Sorted, as the order of two rows on the same day is not checked.
    plans.sort();
    EXPECT_EQ(plans, (QStringList{"子计划甲:张三", "岚舟项目:张三"}));
    EXPECT_TRUE(texts(QDate(2024, 6, 3)).isEmpty());

    showRoot(QStringLiteral("日程安排－安排日历"));
    EXPECT_EQ(texts(QDate(2024, 5, 15)), QStringList{"写代码"});

    showRoot(QStringLiteral("迷你财务－财务日历"));
    // The finance cell writes a caption, then the amount padded with spaces.
    EXPECT_EQ(texts(QDate(2024, 5, 15)), (QStringList{"今日收支:", "     8000.00(元)"}));
    EXPECT_EQ(panel().CellEntries(QDate(2024, 5, 15)).last().alignment,
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(texts(QDate(2024, 5, 16)).isEmpty());

    showRoot(QStringLiteral("物料管理－采购日历"));
    EXPECT_EQ(texts(QDate(2024, 5, 10)), QStringList{"M8螺栓"});

    showRoot(QStringLiteral("资料管理－上传日历"));
    EXPECT_EQ(texts(QDate(2024, 5, 15)), QStringList{"需求.doc"});
}

TEST_F(CalendarPanelTest, ALeapDayBirthdayStopsNoLaterBirthday) {
    openSample(QDate(2025, 2, 10));
    showRoot(QStringLiteral("人力资源－生日日历"));
    // The leap-day birthday does not show on 28 February of a year without that day.
    EXPECT_TRUE(texts(QDate(2025, 2, 28)).isEmpty());
    // Nor does it move onto 1 March: only the contact born that day shows there.
    EXPECT_EQ(texts(QDate(2025, 3, 1)), QStringList{"三月一日生"});
    // Painting every cell, the leap-day row included, must run through.
    calendar()->grab(); // draws every cell
}

TEST_F(CalendarPanelTest, CellsWithRowsAreWrittenOnAndEmptyOnesStayBlank) {
    openSample();
    showRoot(QStringLiteral("计划安排－计划日历"));
    // A fixed size and processed events, so the grab shows laid-out cells.
    form().resize(1200, 800);
    QApplication::processEvents();
    const QImage shot = calendar()->grab().toImage();
    auto inked = [&](const QDate& date) {
        for (int row = 1; row < controls::MonthGrid::kRows; ++row)
            for (int col = 0; col < controls::MonthGrid::kColumns; ++col)
                if (calendar()->cellDay(col, row) == date) {
                    QRect area = calendar()->cellRect(col, row);
                    // The date header plus 4 pixels is skipped, and 2 pixels are kept off each
                    // edge, so only the area for entries is searched for a pixel that is not
                    // white.
                    area.setTop(area.top() + calendar()->DateHeight() + 4);
                    for (int y = area.top(); y < area.bottom() - 2; ++y)
                        for (int x = area.left() + 2; x < area.right() - 2; ++x)
                            if (shot.pixelColor(x, y) != Qt::white)
                                return true;
                }
        return false;
    };
    EXPECT_TRUE(inked(QDate(2024, 5, 13)));
    EXPECT_FALSE(inked(QDate(2024, 6, 3)));
}

TEST_F(CalendarPanelTest, ADoubleClickDrillsDownFromTheDay) {
    openSample();
    showRoot(QStringLiteral("计划安排－计划日历"));
    doubleClick(QDate(2024, 5, 13));
    // In the plan calendar the double-click goes down to the day's plan node and moves the
    // calendar to the clicked day.
    EXPECT_EQ(controls().TreeCorvel->selectedNode()->imageIndex(), nkPlanToday);
    EXPECT_EQ(calendar()->CalendarDate(), QDate(2024, 5, 13));

    TreeNode* birthdays = select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历")});
    doubleClick(QDate(2024, 5, 3));
    EXPECT_EQ(workspace().FCurrentNode.get(), birthdays) << "the root's view stays current";
    // In the birthday view the node stays, and the contact grid shows the contacts the day picks,
    // here only 张三.
    EXPECT_EQ(controls().PanelGrids->currentWidget(), controls().grid(RecordGrid::Friend));
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    EXPECT_EQ(workspace().rsCorvel.field(QStringLiteral("name")).asString(),
              QStringLiteral("张三"));

    select(controls().TreeCorvel, {QStringLiteral("物料管理－采购日历")});
    doubleClick(QDate(2024, 5, 20));
    EXPECT_EQ(controls().PanelGrids->currentWidget(), controls().grid(RecordGrid::Library));
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 1) << "the purchases of the whole month";
}

TEST_F(CalendarPanelTest, ADiaryMonthMarksItsDaysAndADoubleClickAddsTheDay) {
    openSample();
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    const QDate today = QDate::currentDate();
    // The diary tab selects a day whose parent must be a month node.
    TreeNode* month = controls().TreeDiary->selectedNode()->parentNode();
    ASSERT_NE(month, nullptr);
    ASSERT_EQ(month->imageIndex(), nkDiaryMonth);
    controls().TreeDiary->setSelectedNode(month);
    EXPECT_EQ(texts(today), QStringList{"日记查看..."});
    // Yesterday, or tomorrow on the 1st, so the other day always stays in today's month.
    const QDate other = today.day() == 1 ? today.addDays(1) : today.addDays(-1);
    EXPECT_TRUE(texts(other).isEmpty());

    doubleClick(other);
    TreeNode* day = controls().TreeDiary->selectedNode();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->dataText(), other.toString(QStringLiteral("yyyy-MM-dd")))
        << "the clicked day, not today";
}

} // namespace

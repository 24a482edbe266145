/*
 * Tests the date combo edit and its drop-down calendar: the static parser, typing and then leaving
 * the field, and opening the popup from the button. DateEditFixture installs a ScriptedResponder
 * in SetUp so error messages are recorded in responder.asked. It also adds a plain line edit to
 * move focus to, since a typed date is taken when the edit loses focus. Opening the popup takes
 * the typed text first. A refused date restores the previous one, raises the message and returns
 * focus to the edit.
 */
#include "controls/combo_calendar.h"
#include "controls/flat_screen_calendar.h"
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using controls::TFlatComboCalendar;
using controls::TFlatScreenCalendar;
using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;

namespace {

struct ParseCase {
    const char* text;
    QDate date;
};

class ParseRule : public ::testing::TestWithParam<ParseCase> {};

// Month and day may have one or two digits, and surrounding spaces are ignored. A four-digit year
// and dashes are required. An impossible day such as 30 February, or 29 February 2023, gives a
// null QDate, as does any trailing character.
TEST_P(ParseRule, ReadsTheShortDateFormat) {
    EXPECT_EQ(TFlatComboCalendar::parseDate(QString::fromUtf8(GetParam().text)), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRule,
    ::testing::Values(ParseCase{"2005-02-03", QDate(2005, 2, 3)},
                      ParseCase{"2005-2-3", QDate(2005, 2, 3)},
                      ParseCase{" 2024-02-29 ", QDate(2024, 2, 29)},
                      ParseCase{"1899-12-30", QDate(1899, 12, 30)},
                      ParseCase{"2005-02-30", QDate()}, ParseCase{"2023-02-29", QDate()},
                      ParseCase{"2005/02/03", QDate()}, ParseCase{"20050203", QDate()},
                      ParseCase{"05-02-03", QDate()}, ParseCase{"二〇〇五年", QDate()},
                      ParseCase{"' or '1'='1", QDate()}, ParseCase{"2005-02-03x", QDate()}));

struct DateEditFixture : ::testing::Test {
    QWidget window;
    TFlatComboCalendar* edit = new TFlatComboCalendar(&window);
    QLineEdit* other = new QLineEdit(&window);
    ScriptedResponder responder;

    void SetUp() override {
        Dialogs::setResponder(&responder);
        window.resize(400, 200);
        edit->move(80, 20);
        edit->setTicketCaption(QStringLiteral("采购日期"));
        other->move(80, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { Dialogs::setResponder(nullptr); }

    // Selecting all and deleting first means the edit ends holding only the typed text; an empty
    // string leaves it empty.
    void type(const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Moving focus to the other edit and processing events lets the focus-out handling run before
    // the test checks anything.
    void typeAndLeave(const QString& text) {
        type(text);
        other->setFocus();
        QCoreApplication::processEvents();
    }
    TFlatScreenCalendar* popup() const { return edit->popupCalendar(); }
    void clickPopupCell(int col, int row) {
        QTest::mouseClick(popup(), Qt::LeftButton, {}, popup()->cellRect(col, row).center());
    }
};

// A new, unparented edit shows no text yet reports today's date. Text appears only once a date is
// set, written as yyyy-MM-dd.
TEST_F(DateEditFixture, NewEditIsEmptyUntilADateIsWritten) {
    TFlatComboCalendar fresh;
    EXPECT_EQ(fresh.text(), QString());
    EXPECT_EQ(fresh.size(), QSize(141, 21));
    EXPECT_EQ(fresh.CalendarDate(), QDate::currentDate());
    fresh.setCalendarDate(QDate(2024, 2, 10));
    EXPECT_EQ(fresh.text(), QStringLiteral("2024-02-10"));
}

// The caption label is a sibling in the same parent. Its right edge plus one plus TicketSpace
// equals the edit's x, also after a move, and hiding the edit hides the label.
TEST_F(DateEditFixture, CaptionLabelSitsLeftOfTheEdit) {
    QLabel* ticket = edit->Ticket();
    EXPECT_EQ(ticket->parentWidget(), &window);
    EXPECT_TRUE(ticket->isVisible());
    EXPECT_EQ(ticket->text(), QStringLiteral("采购日期"));
    EXPECT_EQ(ticket->geometry().right() + 1 + edit->TicketSpace(), edit->x());
    edit->move(150, 60);
    EXPECT_EQ(ticket->geometry().right() + 1 + edit->TicketSpace(), 150);
    edit->hide();
    EXPECT_FALSE(ticket->isVisible());
}

// 2005-2-7 is accepted and rewritten with a two-digit month and day.
TEST_F(DateEditFixture, TypedDateIsTakenOnFocusLoss) {
    typeAndLeave(QStringLiteral("2005-02-03"));
    EXPECT_EQ(edit->CalendarDate(), QDate(2005, 2, 3));
    EXPECT_EQ(edit->text(), QStringLiteral("2005-02-03"));
    typeAndLeave(QStringLiteral("2005-2-7"));
    EXPECT_EQ(edit->CalendarDate(), QDate(2005, 2, 7));
    EXPECT_EQ(edit->text(), QStringLiteral("2005-02-07"));
    EXPECT_TRUE(responder.asked.isEmpty());
}

// 30 February is refused: the date and text go back to 2024-02-10, exactly one message is asked
// and focus returns to the edit. The short wait lets queued events run before the checks.
TEST_F(DateEditFixture, BadDateIsRefusedWithTheMessage) {
    edit->setCalendarDate(QDate(2024, 2, 10));
    typeAndLeave(QStringLiteral("2005-02-30"));
    QTest::qWait(20);
    EXPECT_EQ(edit->CalendarDate(), QDate(2024, 2, 10));
    EXPECT_EQ(edit->text(), QStringLiteral("2024-02-10"));
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked.at(0).kind, QStringLiteral("message"));
    EXPECT_EQ(responder.asked.at(0).text,
              QStringLiteral("输入的日期格式不正确,正确的应该是2005-02-03样式"));
    EXPECT_TRUE(edit->hasFocus());
}

// An emptied text on focus loss becomes 1899-12-30, with no message.
TEST_F(DateEditFixture, EmptyTextIsTheEmptyDate) {
    edit->setCalendarDate(QDate(2024, 2, 10));
    typeAndLeave(QString());
    EXPECT_EQ(edit->CalendarDate(), QDate(1899, 12, 30));
    EXPECT_EQ(edit->text(), QStringLiteral("1899-12-30"));
    EXPECT_TRUE(responder.asked.isEmpty());
}

// The popup carries the edit's date, sits one pixel below the edit's bottom-left corner and
// measures 183 by 120.
TEST_F(DateEditFixture, PopupOpensBelowWithTheEditsDate) {
    edit->setCalendarDate(QDate(2024, 3, 31));
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    ASSERT_TRUE(edit->isDroppedDown());
    EXPECT_EQ(popup()->CalendarDate(), QDate(2024, 3, 31));
    const QRect shown = edit->popupWindow()->geometry();
    EXPECT_EQ(shown.topLeft(), edit->mapToGlobal(QPoint(0, edit->height() + 1)));
    EXPECT_EQ(shown.size(), QSize(183, 120));
}

// Opening first takes the typed 2005-2-3, so the popup, the date and the rewritten text all agree.
TEST_F(DateEditFixture, PopupOpensOnTheTypedDate) {
    edit->setCalendarDate(QDate(2024, 3, 31));
    type(QStringLiteral("2005-2-3"));
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    ASSERT_TRUE(edit->isDroppedDown());
    EXPECT_EQ(popup()->CalendarDate(), QDate(2005, 2, 3));
    EXPECT_EQ(edit->CalendarDate(), QDate(2005, 2, 3));
    EXPECT_EQ(edit->text(), QStringLiteral("2005-02-03"));
    EXPECT_TRUE(responder.asked.isEmpty());
}

// A bad typed date stops the popup from opening and is handled as a bad date on focus loss is.
TEST_F(DateEditFixture, BadTypedDateKeepsThePopupClosedWithTheMessage) {
    edit->setCalendarDate(QDate(2024, 3, 31));
    type(QStringLiteral("2005-02-30"));
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->CalendarDate(), QDate(2024, 3, 31));
    EXPECT_EQ(edit->text(), QStringLiteral("2024-03-31"));
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked.at(0).text, TFlatComboCalendar::kBadDateMessage);
    EXPECT_TRUE(edit->hasFocus());
}

// On focus loss an empty text becomes 1899-12-30. Opening on an empty text instead keeps the last
// date and writes it back.
TEST_F(DateEditFixture, EmptiedTextOpensThePopupOnTheLastDate) {
    edit->setCalendarDate(QDate(2024, 3, 31));
    type(QString());
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    ASSERT_TRUE(edit->isDroppedDown());
    EXPECT_EQ(popup()->CalendarDate(), QDate(2024, 3, 31));
    EXPECT_EQ(edit->text(), QStringLiteral("2024-03-31"));
    EXPECT_TRUE(responder.asked.isEmpty());
}

TEST_F(DateEditFixture, NavigationKeysKeepThePopupOpen) {
    edit->setCalendarDate(QDate(2024, 3, 31));
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    struct Step {
        int col;
        QDate date;
    };
    // From 2024-03-31, column 3 goes back a month, clamped to 2024-02-29. Column 5 goes forward a
    // month to 2024-03-29, column 6 forward a year, column 2 back a year, and column 4 to today.
    // Each step leaves the popup open and updates the text.
    const Step steps[] = {{3, QDate(2024, 2, 29)},
                          {5, QDate(2024, 3, 29)},
                          {6, QDate(2025, 3, 29)},
                          {2, QDate(2024, 3, 29)},
                          {4, QDate::currentDate()}};
    for (const Step& step : steps) {
        clickPopupCell(step.col, TFlatScreenCalendar::kKeyRow);
        EXPECT_TRUE(edit->isDroppedDown()) << step.col;
        EXPECT_EQ(edit->CalendarDate(), step.date) << step.col;
        EXPECT_EQ(edit->text(), step.date.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

TEST_F(DateEditFixture, ClickOnADayWritesItAndCloses) {
    edit->setCalendarDate(QDate(2024, 2, 10));
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    // 2024-02-01 is a Thursday: row 3, column 3 is the 14th.
    clickPopupCell(3, 3);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->CalendarDate(), QDate(2024, 2, 14));
    EXPECT_EQ(edit->text(), QStringLiteral("2024-02-14"));
}

TEST_F(DateEditFixture, ClickOnHeaderOrEmptyCellClosesUnchanged) {
    // Row 0 holds the headers, and row 1 column 0 holds no day of February 2024. Either click
    // closes the popup and leaves 2024-02-10.
    for (const QPoint& cell : {QPoint(2, 0), QPoint(0, 1)}) {
        edit->setCalendarDate(QDate(2024, 2, 10));
        QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
        clickPopupCell(cell.x(), cell.y());
        EXPECT_FALSE(edit->isDroppedDown());
        EXPECT_EQ(edit->CalendarDate(), QDate(2024, 2, 10));
    }
}

// The window is pushed to the bottom of the available area, leaving no room below. The popup then
// ends one pixel above the edit: its bottom plus 2 is the edit's top.
TEST_F(DateEditFixture, PopupOpensAboveNearTheBottomOfTheScreen) {
    const QRect area = window.screen()->availableGeometry();
    window.move(area.left() + 10, area.bottom() - window.frameGeometry().height() + 1);
    edit->move(80, window.height() - edit->height() - 5);
    QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
    const QRect shown = edit->popupWindow()->geometry();
    EXPECT_EQ(shown.bottom() + 2, edit->mapToGlobal(QPoint(0, 0)).y());
}

} // namespace

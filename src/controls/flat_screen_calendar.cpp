/*
 * The month calendar shown in the date edit's popup, built on MonthGrid. Row 0 holds weekday
 * headings and the rows below hold the days. Columns kFirstKeyColumn and up of row kKeyRow hold
 * five navigation keys. Every date change goes through SetCalendarDate, which redraws the grid and
 * emits OnChange. A press on a day makes it the date. The release then either runs the navigation
 * key under the cursor or asks the popup to close. Mouse moves track the hot key for highlighting.
 */
#include "controls/flat_screen_calendar.h"

#include "controls/cjk_font.h"
#include "platform/locale.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

namespace {

// The seven headings are indexed by column.
const char* const kWeekdayLabels[7] = {"日", "一", "二", "三", "四", "五", "六"};
// The key labels are indexed by column minus kFirstKeyColumn.
const char* const kKeyLabels[5] = {"<<", "<", "=", ">", ">>"};

} // namespace

TFlatScreenCalendar::TFlatScreenCalendar(QWidget* parent) : MonthGrid(parent) {
    setMouseTracking(true);
    setFont(cjkFont(QStringLiteral("宋体"), 9));
    UpdateCalendar();
}

void TFlatScreenCalendar::SetCalendarDate(const QDate& date) {
    if (!date.isValid())
        return;
    setDate(date);
    UpdateCalendar();
    emit OnChange();
}

void TFlatScreenCalendar::UpdateCalendar() {
    MonthGrid::UpdateCalendar();
    // The date's cell is the current cell.
    const int n = CalendarDate().day() - dayNumber(0, 1);
    moveCurrentCell(n % 7, n / 7 + 1);
}

bool TFlatScreenCalendar::hasDay(int col, int row) const {
    const int n = dayNumber(col, row);
    // Row 0 holds headings, and cells before the 1st or after the month's last day hold no day.
    return row >= 1 && n >= 1 && n <= DaysThisMonth();
}

bool TFlatScreenCalendar::SelectCell(int col, int row) {
    // Only cells holding a day of the shown month can be selected.
    return hasDay(col, row);
}

void TFlatScreenCalendar::DrawCell(QPainter& canvas, int col, int row, const QRect& rect) {
    if (row == 0) {
        canvas.fillRect(rect, Qt::black);
        canvas.setPen(QColor(192, 192, 192));
        canvas.drawText(rect, Qt::AlignCenter, QString::fromUtf8(kWeekdayLabels[col]));
        return;
    }
    // Key cells are drawn before the day test, so a day in those cells of row 6 is hidden behind
    // the key.
    if (row == kKeyRow && col >= kFirstKeyColumn) {
        const bool hot = col == m_hotKey;
        canvas.fillRect(rect, hot ? Qt::yellow : Qt::black);
        canvas.setPen(hot ? Qt::black : Qt::white);
        canvas.drawText(rect, Qt::AlignCenter,
                        QString::fromLatin1(kKeyLabels[col - kFirstKeyColumn]));
        return;
    }
    canvas.fillRect(rect, Qt::white);
    if (!hasDay(col, row))
        return;
    canvas.setPen(Qt::black);
    canvas.drawText(rect, Qt::AlignCenter, QString::number(dayNumber(col, row)));
    // The current day cell gets a dotted outline.
    if (col == Col() && row == Row()) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void TFlatScreenCalendar::resizeEvent(QResizeEvent* event) {
    MonthGrid::resizeEvent(event);
    // Seven columns and rows have six grid lines between them. For example, width 160 with 1-pixel
    // lines gives columns of (160 - 6) / 7 = 22.
    const int lines = 6 * GridLineWidth();
    setColumnWidths(QVector<int>(kColumns, (width() - lines) / 7));
    setRowHeights(QVector<int>(kRows, (height() - lines) / 7));
}

QString TFlatScreenCalendar::cellText(int col, int row) const {
    if (row == 0)
        return QString::fromUtf8(kWeekdayLabels[col]);
    if (const int key = keyColumn(col, row); key >= 0)
        return QString::fromLatin1(kKeyLabels[key - kFirstKeyColumn]);
    // Day cells give their date as formatted by platform::shortDate, and blank cells give an empty
    // string.
    return hasDay(col, row) ? platform::shortDate(cellDay(col, row)) : QString();
}

void TFlatScreenCalendar::clickCell(int col, int row) {
    // This does what a mouse press and release on the cell would do.
    pressCell(col, row);
    releaseOn(keyColumn(col, row));
}

int TFlatScreenCalendar::keyColumn(int col, int row) {
    // Any cell that is not a navigation key gives -1.
    return row == kKeyRow && col >= kFirstKeyColumn && col < kColumns ? col : -1;
}

int TFlatScreenCalendar::keyAt(const QPoint& pos) const {
    int col = 0;
    int row = 0;
    return cellAt(pos, &col, &row) ? keyColumn(col, row) : -1;
}

void TFlatScreenCalendar::setHotKey(int column) {
    // A repaint happens only when the hot key changes.
    if (column == m_hotKey)
        return;
    m_hotKey = column;
    update();
}

void TFlatScreenCalendar::mouseMoveEvent(QMouseEvent* event) {
    MonthGrid::mouseMoveEvent(event);
    setHotKey(keyAt(event->position().toPoint()));
}

void TFlatScreenCalendar::leaveEvent(QEvent* event) {
    MonthGrid::leaveEvent(event);
    setHotKey(-1);
}

void TFlatScreenCalendar::mousePressEvent(QMouseEvent* event) {
    MonthGrid::mousePressEvent(event);
    int col = 0;
    int row = 0;
    // Only a left press on a cell selects it.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &col, &row))
        pressCell(col, row);
}

void TFlatScreenCalendar::pressCell(int col, int row) {
    // A cell that cannot become current, such as a heading or a blank, changes nothing.
    if (!moveCurrentCell(col, row))
        return;
    const int day = dayNumber(col, row);
    // Pressing the day already shown does not call SetCalendarDate, so no OnChange fires.
    if (day != CalendarDate().day())
        SetCalendarDate(QDate(CalendarDate().year(), CalendarDate().month(), day));
}

void TFlatScreenCalendar::mouseReleaseEvent(QMouseEvent* event) {
    MonthGrid::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The key under the release point counts, not the one under the press.
    setHotKey(keyAt(event->position().toPoint()));
    releaseOn(m_hotKey);
}

void TFlatScreenCalendar::releaseOn(int key) {
    // OnClick fires for every release, before any key acts.
    emit OnClick();
    // A key column of -1 gives -3 and falls to the default case. So a release on a day, a heading
    // or outside the grid emits closeRequested.
    switch (key - kFirstKeyColumn) {
    case 0:
        PrevYear();
        break;
    case 1:
        PrevMonth();
        break;
    case 2:
        // The "=" key jumps to today.
        SetCalendarDate(QDate::currentDate());
        break;
    case 3:
        NextMonth();
        break;
    case 4:
        NextYear();
        break;
    default:
        emit closeRequested();
        break;
    }
}

void TFlatScreenCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    MonthGrid::mouseDoubleClickEvent(event);
    // Only a double-click with the left button emits OnDblClick.
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

} // namespace controls

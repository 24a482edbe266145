/*
 * Lays out and paints a 7 by 7 month grid and maps between cells, points and dates. UpdateCalendar
 * computes the offset that dayNumber adds, so day 1 lands in row 1 after the chosen first weekday.
 * cellRect places cells from per-column widths and per-row heights with grid lines between them.
 * Painting fills the whole control in the line colour and lets the subclass draw each cell over
 * it.
 */
#include "controls/month_grid.h"

#include "controls/accessibility.h"
#include "controls/cn_date.h"

#include <QPainter>

namespace controls {

MonthGrid::MonthGrid(QWidget* parent)
    : QWidget(parent), m_date(QDate::currentDate()), m_colWidths(kColumns, 20),
      m_rowHeights(kRows, 20) {
    installAccessibility();
}

void MonthGrid::setStartOfWeek(int weekday) {
    // Weekdays run 0 to 6; a change moves every day, so the layout is redone.
    if (weekday < 0 || weekday > 6 || weekday == m_startOfWeek)
        return;
    m_startOfWeek = weekday;
    UpdateCalendar();
}

void MonthGrid::setGridLineWidth(int width) {
    if (width < 0 || width == m_gridLineWidth)
        return;
    m_gridLineWidth = width;
    // The cell sizes stay the same, so only a repaint is needed.
    update();
}

QRect MonthGrid::cellRect(int col, int row) const {
    int left = 0;
    // Example: with widths of 20 and a line width of 1, column 2 starts at 2 * 21 = 42.
    for (int c = 0; c < col; ++c)
        left += m_colWidths.at(c) + m_gridLineWidth;
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += m_rowHeights.at(r) + m_gridLineWidth;
    return QRect(left, top, m_colWidths.at(col), m_rowHeights.at(row));
}

bool MonthGrid::cellAt(const QPoint& pos, int* col, int* row) const {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // A linear scan of all 49 cells; a point on a grid line lies in no cell.
            if (cellRect(c, r).contains(pos)) {
                *col = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

int MonthGrid::DaysPerMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    // The month must be 1 to 12, because it indexes the table unchecked.
    return kDays[month - 1];
}

bool MonthGrid::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QDate MonthGrid::cellDay(int col, int row) const {
    const QDate first(m_date.year(), m_date.month(), 1);
    // addDays carries day numbers outside the month into the neighbouring months; day 0 becomes
    // the previous month's last day.
    return first.addDays(dayNumber(col, row) - 1);
}

void MonthGrid::UpdateCalendar() {
    m_updating = true;
    const QDate first(m_date.year(), m_date.month(), 1);
    const int c = (CnDate::SundayFirstWeekday(first) - m_startOfWeek + 7) % 7;
    // When c is 0 the 1st wraps to the last column: col 6 + (-5) = 1. Otherwise, for c = 3 the
    // offset is -1 and day 1 sits at col 2.
    m_monthOffset = c == 0 ? -5 : 2 - c;
    // updating() reports true only for the span of this call.
    update();
    m_updating = false;
    // Every cell may show another day now.
    notifyAccessible(this, -1, QAccessible::VisibleDataChanged);
}

void MonthGrid::setColumnWidths(const QVector<int>& widths) {
    // cellRect reads entries 0 to 6, so the vector needs at least kColumns values; the same holds
    // for the row heights.
    m_colWidths = widths;
    update();
}

void MonthGrid::setRowHeights(const QVector<int>& heights) {
    m_rowHeights = heights;
    update();
}

bool MonthGrid::moveCurrentCell(int col, int row) {
    // A refused cell leaves the current cell unchanged.
    if (!SelectCell(col, row))
        return false;
    m_col = col;
    m_row = row;
    return true;
}

bool MonthGrid::SelectCell(int, int row) {
    // By default the header row 0 can never be selected.
    return row >= 1;
}

QColor MonthGrid::gridLineColor() const {
    return QColor(192, 192, 192);
}

void MonthGrid::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    // Filling everything in the line colour first makes the gaps between the cells show as grid
    // lines.
    canvas.fillRect(rect(), gridLineColor());
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // save and restore keep each DrawCell's pen, brush and clip out of the next cell.
            canvas.save();
            DrawCell(canvas, col, row, cellRect(col, row));
            canvas.restore();
        }
    }
}

} // namespace controls

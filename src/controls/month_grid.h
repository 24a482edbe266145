#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

namespace controls {

// A month shown as 7 columns by 7 rows: a header row of weekday names and six
// week rows. The 1st of the month always lies in row 1. Shared by the month
// calendar and the drop-down edit's small calendar.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 7;

    explicit MonthGrid(QWidget* parent = nullptr);

    QDate CalendarDate() const { return m_date; }
    int StartOfWeek() const { return m_startOfWeek; }
    void setStartOfWeek(int weekday);
    int GridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width);

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    int colWidth(int col) const { return m_colWidths.at(col); }
    int rowHeight(int row) const { return m_rowHeights.at(row); }
    QRect cellRect(int col, int row) const;
    // The cell under a point, false when the point is on no cell.
    bool cellAt(const QPoint& pos, int* col, int* row) const;

    static int DaysPerMonth(int year, int month);
    static bool IsLeapYear(int year);
    int DaysThisMonth() const { return DaysPerMonth(m_date.year(), m_date.month()); }

    // The day of the month that a cell stands for; below 1 or above the
    // month's length for the neighbouring months' days.
    int dayNumber(int col, int row) const { return col + m_monthOffset + (row - 1) * 7; }
    // The date of a day cell, the neighbouring months' days included.
    QDate cellDay(int col, int row) const;

    virtual void UpdateCalendar();

    // What a screen reader says for a cell: the weekday name in the header
    // row, the date with what the cell shows of it below; empty where the
    // cell shows nothing.
    virtual QString cellText(int col, int row) const = 0;
    // Does what a left click on the cell does.
    virtual void clickCell(int col, int row) = 0;

protected:
    void setDate(const QDate& date) { m_date = date; }
    bool updating() const { return m_updating; }
    void setColumnWidths(const QVector<int>& widths);
    void setRowHeights(const QVector<int>& heights);
    // Makes a cell current when SelectCell allows it.
    bool moveCurrentCell(int col, int row);

    virtual bool SelectCell(int col, int row);
    virtual void DrawCell(QPainter& canvas, int col, int row, const QRect& rect) = 0;
    virtual QColor gridLineColor() const;

    void paintEvent(QPaintEvent* event) override;

private:
    QDate m_date;
    int m_startOfWeek = 0;
    int m_monthOffset = 1;
    int m_gridLineWidth = 1;
    bool m_updating = false;
    int m_col = 0;
    int m_row = 1;
    QVector<int> m_colWidths;
    QVector<int> m_rowHeights;
};

} // namespace controls

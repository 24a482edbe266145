#pragma once

#include "controls/month_grid.h"

namespace controls {

// The small month calendar of the date edit's popup. Its last row carries
// the navigation keys "<<", "<", "=", ">", ">>" in columns 2 to 6.
class TFlatScreenCalendar : public MonthGrid {
    Q_OBJECT
public:
    static constexpr int kFirstKeyColumn = 2;
    static constexpr int kKeyRow = 6;

    explicit TFlatScreenCalendar(QWidget* parent = nullptr);

    // Always fires OnChange, also for the date it already shows.
    void SetCalendarDate(const QDate& date);
    void PrevMonth() { SetCalendarDate(CalendarDate().addMonths(-1)); }
    void NextMonth() { SetCalendarDate(CalendarDate().addMonths(1)); }
    void PrevYear() { SetCalendarDate(CalendarDate().addYears(-1)); }
    void NextYear() { SetCalendarDate(CalendarDate().addYears(1)); }

    int hotKey() const { return m_hotKey; }
    void UpdateCalendar() override;
    // The weekday label, the date of a day, or the key's label.
    QString cellText(int col, int row) const override;
    void clickCell(int col, int row) override;

signals:
    void OnChange();
    void OnClick();
    void OnDblClick();
    // A click that picked a day or landed on no navigation key.
    void closeRequested();

protected:
    bool SelectCell(int col, int row) override;
    void DrawCell(QPainter& canvas, int col, int row, const QRect& rect) override;

    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hasDay(int col, int row) const;
    int keyAt(const QPoint& pos) const;
    // The column of the navigation key in a cell, -1 for none.
    static int keyColumn(int col, int row);
    // A press on a day cell makes that day the date.
    void pressCell(int col, int row);
    // The release of a click: a navigation key acts, anywhere else closes.
    void releaseOn(int key);
    void setHotKey(int column);

    int m_hotKey = -1;
};

} // namespace controls

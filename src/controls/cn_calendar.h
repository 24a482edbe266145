#pragma once

#include "controls/month_grid.h"

#include <QColor>
#include <QFont>

#include <functional>

namespace controls {

class TCnCalendar;

// What the owner needs to draw into a cell after the calendar has drawn it.
struct CnCalendarCell {
    int ACol = 0;
    int ARow = 0;
    QRect Rect;      // the whole cell
    QDate Date;      // invalid for a header cell
    QRect OwnerArea; // the part below the date band, free for the owner
    bool InMonth = false;
    bool Selected = false;
};

// A month calendar of 7 x 7 cells: weekday names, then six week rows whose
// day cells carry a date band (day number, lunar text) and leave the rest
// of the cell to the owner's drawing hook.
class TCnCalendar : public MonthGrid {
    Q_OBJECT
public:
    // Called after each cell is drawn; the canvas holds DateFont (grey for
    // days outside the month) and no brush.
    using DrawCellHandler = std::function<void(TCnCalendar*, QPainter&, const CnCalendarCell&)>;

    explicit TCnCalendar(QWidget* parent = nullptr);

    void SetCalendarDate(const QDate& date);
    int Year() const { return CalendarDate().year(); }
    int Month() const { return CalendarDate().month(); }
    int Day() const { return CalendarDate().day(); }
    void SetYear(int year) { SetDateElement(1, year); }
    void SetMonth(int month) { SetDateElement(2, month); }
    void SetDay(int day) { SetDateElement(3, day); }

    void PrevMonth() { ChangeMonth(-1); }
    void NextMonth() { ChangeMonth(1); }
    void PrevYear();
    void NextYear();

    // Row 0: the weekday name of the column. Day rows: the day number, with
    // the cell's date in `date`.
    QString CellDate(int ACol, int ARow, QDate* date = nullptr) const;
    static QString CellLunarText(const QDate& date);
    static QString DateTitleText(const QDate& date);

    // The date and its lunar text, e.g. "2024-05-15 初八"; the weekday name
    // in the header row.
    QString cellText(int col, int row) const override;
    void clickCell(int col, int row) override;

    QString cnDay() const;
    QString cnHolDay() const;
    QString cnMonth() const;
    QString cnStarSite() const;
    QString cnWeek() const;
    QString cnWeekNum() const;
    QString cnYear() const;

    QColor ColorDateBG() const { return m_colorDateBG; }
    void setColorDateBG(const QColor& colour);
    QColor ColorTodayBG() const { return m_colorTodayBG; }
    void setColorTodayBG(const QColor& colour);
    QColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& colour);

    QFont DateFont() const { return m_dateFont; }
    void setDateFont(const QFont& font);
    QColor DateFontColor() const { return m_dateFontColor; }
    void setDateFontColor(const QColor& colour);
    QFont HeaderFont() const { return m_headerFont; }
    void setHeaderFont(const QFont& font);
    // The weekday names' colour; the window-text colour until one is set.
    QColor HeaderFontColor() const;
    void setHeaderFontColor(const QColor& colour);
    QFont TextFont() const { return m_textFont; }
    void setTextFont(const QFont& font) { m_textFont = font; }
    QColor TextFontColor() const { return m_textFontColor; }
    void setTextFontColor(const QColor& colour) { m_textFontColor = colour; }

    int DateHeight() const { return m_dateHeight; }
    void setDateHeight(int height);
    int HeaderHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);

    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool UseCurrentDate() const { return m_useCurrentDate; }
    void setUseCurrentDate(bool use);
    bool UseLongDayName() const { return m_useLongDayName; }
    void setUseLongDayName(bool useLong);
    QString TextTitle() const { return m_textTitle; }
    void setTextTitle(const QString& text) { m_textTitle = text; }

    void setOnDrawCell(DrawCellHandler handler) { m_onDrawCell = std::move(handler); }

signals:
    // After every change of the calendar date.
    void OnChange();
    void OnClick();
    void OnDblClick();

protected:
    bool SelectCell(int col, int row) override;
    void DrawCell(QPainter& canvas, int col, int row, const QRect& rect) override;
    virtual void Change();
    virtual void Click();

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetDateElement(int index, int value);
    void ChangeMonth(int delta);
    // Stores a date picked by the user: no longer today's date, one change.
    void ApplyUserDate(const QDate& date);
    // The end of a click: picks the current cell's date when the press made
    // a day cell current.
    void finishClick(bool onDay);
    void drawHeaderCell(QPainter& canvas, int col, const QRect& rect);
    void drawDayCell(QPainter& canvas, int col, int row, const QRect& rect);

    QColor m_colorDateBG{240, 240, 240};
    QColor m_colorTodayBG{220, 220, 220};
    QColor m_fixedColor{240, 240, 240};
    QFont m_headerFont;
    QColor m_headerFontColor;
    QFont m_dateFont;
    QColor m_dateFontColor{Qt::red};
    QFont m_textFont;
    QColor m_textFontColor{Qt::blue};
    int m_headerHeight = 21;
    int m_dateHeight = 21;
    bool m_readOnly = false;
    bool m_useCurrentDate = true;
    bool m_useLongDayName = false;
    QString m_textTitle;
    bool m_pressedOnDay = false;
    DrawCellHandler m_onDrawCell;
};

} // namespace controls

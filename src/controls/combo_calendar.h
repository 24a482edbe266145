#pragma once

#include "controls/drop_down_edit.h"

#include <QDate>

namespace controls {

class TFlatScreenCalendar;

// A date edit with a drop-down month calendar. Typed text is taken when the
// edit loses the focus; an empty text stands for the empty date 1899-12-30.
class TFlatComboCalendar : public DropDownEdit {
    Q_OBJECT
public:
    static inline const QString kBadDateMessage =
        QStringLiteral("输入的日期格式不正确,正确的应该是2005-02-03样式");

    explicit TFlatComboCalendar(QWidget* parent = nullptr);

    QDate CalendarDate() const { return m_calendarDate; }
    void setCalendarDate(const QDate& date);
    int CalendarHeight() const { return m_calendarHeight; }
    void setCalendarHeight(int height);
    int CalendarWidth() const { return m_calendarWidth; }
    void setCalendarWidth(int width);

    TFlatScreenCalendar* popupCalendar() const { return m_calendar; }

    void DropDown() override;
    virtual void CalendarChange();

    // yyyy-MM-dd, month and day also with one digit; invalid when it is no date.
    static QDate parseDate(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the text as the date; false, once reported, when it is no date.
    bool acceptTypedText();

    QDate m_calendarDate;
    int m_calendarHeight = 120;
    int m_calendarWidth = 183;
    TFlatScreenCalendar* m_calendar;
};

} // namespace controls

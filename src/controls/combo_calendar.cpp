#include "controls/combo_calendar.h"

#include "controls/flat_screen_calendar.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>

namespace controls {

TFlatComboCalendar::TFlatComboCalendar(QWidget* parent)
    : DropDownEdit(parent), m_calendarDate(QDate::currentDate()),
      m_calendar(new TFlatScreenCalendar) {
    setPopupContent(m_calendar);
    resizePopup(m_calendarWidth, m_calendarHeight);
    connect(m_calendar, &TFlatScreenCalendar::OnChange, this, &TFlatComboCalendar::CalendarChange);
    connect(m_calendar, &TFlatScreenCalendar::closeRequested, this, &DropDownEdit::CloseUp);
}

void TFlatComboCalendar::setCalendarDate(const QDate& date) {
    m_calendarDate = date;
    setText(platform::shortDate(date));
}

void TFlatComboCalendar::setCalendarHeight(int height) {
    m_calendarHeight = height;
    resizePopup(m_calendarWidth, m_calendarHeight);
}

void TFlatComboCalendar::setCalendarWidth(int width) {
    m_calendarWidth = width;
    resizePopup(m_calendarWidth, m_calendarHeight);
}

void TFlatComboCalendar::DropDown() {
    // A typed date not yet taken is where the popup starts; bad text is
    // refused as on focus loss and the popup stays shut. An emptied text
    // leaves the popup on the last date, to be picked again.
    if (!text().isEmpty() && !acceptTypedText())
        return;
    showPopup(m_calendarWidth, m_calendarHeight);
    m_calendar->SetCalendarDate(m_calendarDate);
}

void TFlatComboCalendar::CalendarChange() {
    setCalendarDate(m_calendar->CalendarDate());
}

QDate TFlatComboCalendar::parseDate(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return {};
    return QDate::fromString(trimmed, QStringLiteral("yyyy-M-d"));
}

void TFlatComboCalendar::focusOutEvent(QFocusEvent* event) {
    // Opening the popup moves the focus there; the popup writes the text itself.
    if (event->reason() != Qt::PopupFocusReason)
        acceptTypedText();
    DropDownEdit::focusOutEvent(event);
}

bool TFlatComboCalendar::acceptTypedText() {
    if (text().isEmpty()) {
        setCalendarDate(platform::emptyDate());
        return true;
    }
    const QDate typed = parseDate(text());
    if (typed.isValid()) {
        setCalendarDate(typed);
        return true;
    }
    QApplication::beep();
    setCalendarDate(m_calendarDate);
    // The message and the focus come back after the focus change has ended.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        platform::ui::Dialogs::message(this, kBadDateMessage, platform::ui::Icon::Error);
    });
    return false;
}

} // namespace controls

/*
 * Shows a month on top of MonthGrid: a weekday header row, then week rows whose cells carry the
 * Gregorian day and CnDate's lunar text, after which the owner's hook may draw into the rest of
 * the cell. Date changes go through SetCalendarDate or SetDateElement, which redraw via
 * UpdateCalendar and emit OnChange only when the date moves. A mouse press records whether it made
 * a day cell current, and the release turns that into a date pick and OnClick.
 */
#include "controls/cn_calendar.h"

#include "controls/cjk_font.h"
#include "controls/cn_date.h"
#include "platform/locale.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

namespace {

// Pen for the texts of days that belong to the neighbouring months.
const QColor kOutsideMonthColour(128, 128, 128);

struct Festival {
    const char* month;
    const char* day;
    const char* name;
};

// Matched as text against LunarMonthText and LunarDayText; a leap month's text starts with 闰 and
// lacks 月, so no festival shows in a leap month.
const Festival kFestivals[] = {{"正月", "初一", "春节"}, {"正月", "十五", "元宵"},
                               {"五月", "初五", "端午"}, {"八月", "十五", "中秋"},
                               {"九月", "初九", "重阳"}, {"腊月", "廿三", "小年"},
                               {"腊月", "三十", "除夕"}};

} // namespace

TCnCalendar::TCnCalendar(QWidget* parent)
    : MonthGrid(parent), m_headerFont(cjkFont(QStringLiteral("宋体"), 9)),
      m_dateFont(cjkFont(QStringLiteral("宋体"), 9)),
      m_textFont(cjkFont(QStringLiteral("宋体"), 9)) {
    setDate(QDate::currentDate());
    // Seven 84 x 50 cells plus 6 pixels, 594 x 356 in all; resizeEvent derives the real column
    // widths and row heights from this size.
    resize(7 * 84 + 6, 7 * 50 + 6);
    UpdateCalendar();
}

// Invalid or unchanged dates are ignored, so OnChange marks a real move; UseCurrentDate is left as
// it is.
void TCnCalendar::SetCalendarDate(const QDate& date) {
    if (!date.isValid() || date == CalendarDate())
        return;
    setDate(date);
    UpdateCalendar();
    Change();
}

// Index 1 is the year, 2 the month and anything else the day. A value below 1, an unchanged
// element, a month above 12 or a day past this month is ignored.
void TCnCalendar::SetDateElement(int index, int value) {
    if (value < 1)
        return;
    int year = Year();
    int month = Month();
    int day = Day();
    switch (index) {
    case 1:
        if (value == year)
            return;
        year = value;
        break;
    case 2:
        if (value > 12 || value == month)
            return;
        month = value;
        break;
    default:
        if (value > DaysThisMonth() || value == day)
            return;
        day = value;
        break;
    }
    // Setting month 2 on a 31st clamps the day to DaysPerMonth(year, 2).
    day = std::min(day, DaysPerMonth(year, month));
    const QDate date(year, month, day);
    if (!date.isValid() || year > 9999)
        return;
    setDate(date);
    m_useCurrentDate = false;
    UpdateCalendar();
    Change();
}

// QDate::addMonths clamps to the month's last day, so January 31 plus one month ends on the last
// day of February.
void TCnCalendar::ChangeMonth(int delta) {
    SetCalendarDate(CalendarDate().addMonths(delta));
}

// On February 29 the day goes to 28 first, a change with its own OnChange, before the year moves;
// NextYear does the same.
void TCnCalendar::PrevYear() {
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() - 1);
}

void TCnCalendar::NextYear() {
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() + 1);
}

void TCnCalendar::ApplyUserDate(const QDate& date) {
    if (date == CalendarDate())
        return;
    m_useCurrentDate = false;
    SetCalendarDate(date);
}

QString TCnCalendar::CellDate(int ACol, int ARow, QDate* date) const {
    if (ARow == 0) {
        if (date)
            *date = QDate();
        // With StartOfWeek 0, column 0 yields 1, which WeekdayName maps to Sunday.
        return CnDate::WeekdayName((StartOfWeek() + ACol) % 7 + 1, m_useLongDayName);
    }
    const QDate day = cellDay(ACol, ARow);
    if (date)
        *date = day;
    return QString::number(day.day());
}

// A solar term wins over a festival. After that, the first lunar day shows month and day, and any
// other day shows its day name. The result is empty outside the lunar tables.
QString TCnCalendar::CellLunarText(const QDate& date) {
    if (!CnDate::InLunarRange(date.year()))
        return {};
    // SolarTermIndex gives 25 on days with no term, so only 1 to 24 pass.
    if (CnDate::SolarTermIndex(date) <= 24)
        return CnDate::SolarTermText(date);
    const QString month = CnDate::LunarMonthText(date);
    const QString day = CnDate::LunarDayText(date);
    for (const Festival& festival : kFestivals) {
        if (month == QString::fromUtf8(festival.month) && day == QString::fromUtf8(festival.day))
            return QString::fromUtf8(festival.name);
    }
    if (day == QStringLiteral("初一"))
        return month + day;
    return day;
}

QString TCnCalendar::cellText(int col, int row) const {
    QDate date;
    const QString shown = CellDate(col, row, &date);
    if (row == 0)
        return shown;
    const QString day = platform::shortDate(date);
    const QString lunar = CellLunarText(date);
    return lunar.isEmpty() ? day : day + QLatin1Char(' ') + lunar;
}

// moveCurrentCell reports whether a day cell became current, which decides between a date pick and
// a bare OnClick.
void TCnCalendar::clickCell(int col, int row) {
    finishClick(moveCurrentCell(col, row));
}

QString TCnCalendar::DateTitleText(const QDate& date) {
    QString text =
        QStringLiteral("公元%1年%2月%3日 ").arg(date.year()).arg(date.month()).arg(date.day()) +
        CnDate::WeekdayText(date) + QLatin1Char(' ') + CnDate::ConstellationText(date) +
        QLatin1Char(' ') + CnDate::WeekNumberText(date) + QLatin1Char(' ');
    // The lunar parts are added only for years the lunar tables cover.
    if (CnDate::InLunarRange(date.year()))
        text += CnDate::GanZhiYearText(quint16(date.year())) + QLatin1Char(' ') +
                CnDate::LunarMonthText(date) + CnDate::LunarDayText(date) + QLatin1Char(' ') +
                CnDate::SolarTermText(date);
    return text;
}

QString TCnCalendar::cnDay() const {
    return CnDate::LunarDayText(CalendarDate());
}
QString TCnCalendar::cnHolDay() const {
    return CnDate::SolarTermText(CalendarDate());
}
QString TCnCalendar::cnMonth() const {
    return CnDate::LunarMonthText(CalendarDate());
}
QString TCnCalendar::cnStarSite() const {
    return CnDate::ConstellationText(CalendarDate());
}
QString TCnCalendar::cnWeek() const {
    return CnDate::WeekdayText(CalendarDate());
}
QString TCnCalendar::cnWeekNum() const {
    return CnDate::WeekNumberText(CalendarDate());
}
QString TCnCalendar::cnYear() const {
    return CnDate::GanZhiYearText(quint16(Year()));
}

void TCnCalendar::setColorDateBG(const QColor& colour) {
    m_colorDateBG = colour;
    update();
}

void TCnCalendar::setColorTodayBG(const QColor& colour) {
    m_colorTodayBG = colour;
    update();
}

void TCnCalendar::setFixedColor(const QColor& colour) {
    m_fixedColor = colour;
    update();
}

void TCnCalendar::setDateFont(const QFont& font) {
    m_dateFont = font;
    update();
}

void TCnCalendar::setDateFontColor(const QColor& colour) {
    m_dateFontColor = colour;
    update();
}

QColor TCnCalendar::HeaderFontColor() const {
    return m_headerFontColor.isValid() ? m_headerFontColor : palette().color(QPalette::WindowText);
}

void TCnCalendar::setHeaderFontColor(const QColor& colour) {
    if (m_headerFontColor == colour)
        return;
    m_headerFontColor = colour;
    update();
}

void TCnCalendar::setHeaderFont(const QFont& font) {
    m_headerFont = font;
    update();
}

void TCnCalendar::setDateHeight(int height) {
    if (height == m_dateHeight)
        return;
    m_dateHeight = height;
    update();
}

void TCnCalendar::setHeaderHeight(int height) {
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    update();
}

// Switching on jumps to today and redraws without OnChange; switching off keeps the date shown.
void TCnCalendar::setUseCurrentDate(bool use) {
    if (use == m_useCurrentDate)
        return;
    m_useCurrentDate = use;
    if (use) {
        setDate(QDate::currentDate());
        UpdateCalendar();
    }
}

void TCnCalendar::setUseLongDayName(bool useLong) {
    if (useLong == m_useLongDayName)
        return;
    m_useLongDayName = useLong;
    update();
}

// ReadOnly blocks selection except while updating() is true, so the grid's own updates still move
// it.
bool TCnCalendar::SelectCell(int col, int row) {
    if (m_readOnly && !updating())
        return false;
    return MonthGrid::SelectCell(col, row);
}

void TCnCalendar::DrawCell(QPainter& canvas, int col, int row, const QRect& rect) {
    // Selected marks the current cell; a header cell keeps an invalid Date, InMonth false and an
    // empty OwnerArea.
    CnCalendarCell cell{col, row, rect, {}, {}, false, col == Col() && row == Row()};
    if (row == 0) {
        drawHeaderCell(canvas, col, rect);
    } else {
        drawDayCell(canvas, col, row, rect);
        CellDate(col, row, &cell.Date);
        cell.InMonth = cell.Date.month() == Month();
        cell.OwnerArea = rect.adjusted(0, m_dateHeight + 1, 0, 0);
    }
    if (m_onDrawCell)
        m_onDrawCell(this, canvas, cell);
}

void TCnCalendar::drawHeaderCell(QPainter& canvas, int col, const QRect& rect) {
    canvas.fillRect(rect, m_fixedColor);
    canvas.setFont(m_headerFont);
    canvas.setPen(HeaderFontColor());
    const QString name =
        canvas.fontMetrics().elidedText(CellDate(col, 0), Qt::ElideRight, rect.width());
    canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, name);
}

// With DateHeight 21 and a top of 0, the band spans rows 0 to 20, the separator lies on row 21 and
// the white area starts at row 22.
void TCnCalendar::drawDayCell(QPainter& canvas, int col, int row, const QRect& rect) {
    QDate date;
    const QString dayText = CellDate(col, row, &date);
    const QString lunarText = CellLunarText(date);

    QRect band = rect;
    band.setBottom(rect.top() + m_dateHeight - 1);
    QRect lower = rect;
    lower.setTop(rect.top() + m_dateHeight + 1);
    const bool isCalendarDay = date.day() == Day() && date.month() == Month();
    canvas.fillRect(band, isCalendarDay ? m_colorTodayBG : m_colorDateBG);
    canvas.fillRect(lower, Qt::white);
    canvas.setPen(Qt::black);
    canvas.drawLine(band.left(), rect.top() + m_dateHeight, band.right(),
                    rect.top() + m_dateHeight);

    // Texts are inset 2 pixels and drawn unclipped, the day number on the left and the lunar text
    // on the right of the same band.
    band.adjust(2, 2, -2, -2);
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(m_dateFont);
    canvas.setPen(date.month() != Month() ? kOutsideMonthColour : m_dateFontColor);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    canvas.drawText(band, flags | Qt::AlignLeft, dayText);
    canvas.drawText(band, flags | Qt::AlignRight, lunarText);
}

void TCnCalendar::Change() {
    emit OnChange();
}

// The cell's date is applied before OnClick, so a changed date emits OnChange first.
void TCnCalendar::Click() {
    QDate date;
    CellDate(Col(), Row(), &date);
    ApplyUserDate(date);
    emit OnClick();
}

// With GridLineWidth 1 and a 594 x 356 widget, columns 0 to 5 get 588 / 7 = 84 and the last gets
// 594 - 6 - 504 - 1 = 83. Week rows get (356 - 21 - 6) / 6 = 54 and the last gets 329 - 270 = 59,
// so leftovers go to the last column and row.
void TCnCalendar::resizeEvent(QResizeEvent* event) {
    MonthGrid::resizeEvent(event);
    const int lines = 6 * GridLineWidth();
    const int cw = (width() - lines) / 7;
    QVector<int> widths(kColumns, cw);
    widths[6] = width() - lines - 6 * cw - 1;
    const int rh = (height() - m_headerHeight - lines) / 6;
    QVector<int> heights(kRows, rh);
    heights[0] = m_headerHeight;
    heights[6] = height() - m_headerHeight - lines - 5 * rh;
    setColumnWidths(widths);
    setRowHeights(heights);
}

void TCnCalendar::mousePressEvent(QMouseEvent* event) {
    m_pressedOnDay = false;
    int col = 0;
    int row = 0;
    // Checked before the base handler: only a left press on a cell that moveCurrentCell accepts
    // counts as a day press.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &col, &row))
        m_pressedOnDay = moveCurrentCell(col, row);
    MonthGrid::mousePressEvent(event);
}

void TCnCalendar::mouseReleaseEvent(QMouseEvent* event) {
    MonthGrid::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    finishClick(m_pressedOnDay);
    m_pressedOnDay = false;
}

// Only a press that made a day cell current picks a date; a click on the
// header must not apply a cell left over from another month.
void TCnCalendar::finishClick(bool onDay) {
    if (onDay)
        Click();
    else
        emit OnClick();
}

void TCnCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    MonthGrid::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

} // namespace controls

/*
 * Wires the calendar panel: the tool-bar buttons step the calendar by a year or a month or jump to
 * today, and a date change retitles the bar and refreshes whatever the navigator shows for the new
 * date. Each cell is drawn from rows of the workspace's shared queries, read by index and picked
 * by the image index of the current tree node, so the same calendar serves plan, work, birthday,
 * finance, purchase, diary and upload views. A double click either selects the next node of a
 * matching kind in the Corvel tree, reopens rsCorvel with a drill-down query and brings a grid
 * forward, or adds a diary entry. Failures in the change and double-click handlers are reported
 * against the window.
 */
#include "core/calendar_panel.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/diary_article_commands.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_hooks.h"
#include "core/status_line.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/field_format.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/money.h"
#include "platform/widgets/dc_tree.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>

namespace core {

using platform::db::sqlNumber;

namespace {

// %1 takes the month and %2 the day, both filled through sqlNumber; one fixed name is always left
// out.
const QString kBirthdaysOfDay = QStringLiteral(
    "Select * From my_Friend Where name<>'tesmora' and Month(Birthday)=%1 and Day(Birthday)=%2 "
    "Order By name");
// %1 takes the year and %2 the month; the rows come back in date order.
const QString kPurchasesOfMonth = QStringLiteral(
    "Select * From qs_Library Where Year(RQCG) = %1 And Month(RQCG) = %2 Order By RQCG");

// Pixels the drawing area moves down after each entry that ends a line.
const int kLineHeight = 16;

// The rows of a query read by index, so that drawing never moves its cursor.
class Rows {
public:
    // Keeps only a reference, so the query must outlive the Rows built on it.
    explicit Rows(const platform::db::Query& query) : m_query(query) {}

    // An inactive query counts as empty, so every loop over it runs zero times.
    int count() const { return m_query.isActive() ? m_query.recordCount() : 0; }
    QVariant value(int row, const char* field) const {
        return m_query.value(row, m_query.fieldIndex(QLatin1String(field)));
    }
    QString text(int row, const char* field) const { return value(row, field).toString(); }
    QDateTime dateTime(int row, const char* field) const {
        return platform::db::parseStoredDateTime(value(row, field));
    }

private:
    const platform::db::Query& m_query;
};

// Stored date-times are compared against this, so a row matches a day only when its time is
// exactly 00:00.
QDateTime midnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

} // namespace

CalendarPanel::CalendarPanel(Workspace& workspace, QWidget& window,
                             const ToolsBarControls& toolsBar, const NavigatorControls& navigator,
                             const CalendarControls& calendar, const RecordGridControls& grids,
                             ViewDispatch& viewDispatch, StatusLine& statusLine,
                             DiaryArticleCommands& diaryArticleCommands, RecordHooks& records)
    : m_workspace(workspace), m_window(window), m_toolsBar(toolsBar), m_navigator(navigator),
      m_calendar(calendar), m_grids(grids), m_viewDispatch(viewDispatch), m_statusLine(statusLine),
      m_diaryArticleCommands(diaryArticleCommands), m_records(records) {
    // All five buttons end in BtnSetDateClick, which tells them apart by object name, so those
    // names must stay as listed there.
    for (controls::TKvxDynaButon* button :
         {toolsBar.BtnPreYear, toolsBar.BtnPreMonth, toolsBar.BtnNextMonth, toolsBar.BtnNextYear})
        QObject::connect(button, &controls::TKvxDynaButon::clicked, &window,
                         [this, button] { BtnSetDateClick(button); });
    QObject::connect(toolsBar.BtnToday, &QToolButton::clicked, &window,
                     [this] { BtnSetDateClick(m_toolsBar.BtnToday); });
    controls::TCnCalendar* cn = calendar.CnCalendar;
    QObject::connect(cn, &controls::TCnCalendar::OnChange, &window,
                     [this, cn] { reportErrors(&m_window, [&] { CnCalendarChange(cn); }); });
    QObject::connect(cn, &controls::TCnCalendar::OnDblClick, &window,
                     [this, cn] { reportErrors(&m_window, [&] { CnCalendarDblClick(cn); }); });
    // Drawing runs outside reportErrors, unlike the change and double-click handlers.
    cn->setOnDrawCell(
        [this](controls::TCnCalendar*, QPainter& canvas, const controls::CnCalendarCell& cell) {
            CnCalendarDrawCell(canvas, cell);
        });
}

void CalendarPanel::BtnSetDateClick(QObject* sender) {
    controls::TCnCalendar* cn = m_calendar.CnCalendar;
    // A sender with any other name leaves the calendar unchanged.
    const QString name = sender->objectName();
    if (name == QLatin1String("BtnPreYear"))
        cn->PrevYear();
    else if (name == QLatin1String("BtnPreMonth"))
        cn->PrevMonth();
    else if (name == QLatin1String("BtnToday"))
        cn->SetCalendarDate(QDate::currentDate());
    else if (name == QLatin1String("BtnNextMonth"))
        cn->NextMonth();
    else if (name == QLatin1String("BtnNextYear"))
        cn->NextYear();
}

void CalendarPanel::CnCalendarChange(QObject* sender) {
    const QDate date = m_calendar.CnCalendar->CalendarDate();
    m_toolsBar.LabelCalendar->setText(controls::TCnCalendar::DateTitleText(date));
    m_toolsBar.BtnToday->setText(platform::shortDate(date));
    // Only the Corvel and Diary tabs react to a new date; other sections ignore it.
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel) {
        const platform::widgets::TreeNode* current = m_workspace.FCurrentNode;
        // In chart mode a department node redraws its pie for the new date; otherwise the selected
        // node's view is rebuilt through TreeChange.
        if (m_workspace.ChartMode && current && current->imageIndex() == nkDepartment)
            m_records.ShowPersonPie();
        else if (platform::widgets::TreeNode* node = m_navigator.TreeCorvel->selectedNode())
            m_viewDispatch.TreeChange(sender, node);
    } else if (section == m_navigator.TabBarDiary) {
        if (platform::widgets::TreeNode* node = m_navigator.TreeDiary->selectedNode())
            m_statusLine.UpdateStatusLine(node);
    }
}

QList<CalendarPanel::CellEntry> CalendarPanel::CellEntries(const QDate& date) const {
    QList<CellEntry> entries;
    const platform::widgets::TreeNode* current = m_workspace.FCurrentNode;
    // No current node or an invalid date gives no entries, so the cell stays empty.
    if (!current || !date.isValid())
        return entries;
    const QDateTime day = midnight(date);
    const Rows rows(m_workspace.rsCorvel);
    auto line = [&entries](const QString& text) {
        entries.append({text, Qt::AlignLeft | Qt::AlignTop, true});
    };
    // The rows ordered by `dateField` up to the day: each of that day gives
    // its `textField`.
    auto datedRows = [&](const char* dateField, const char* textField) {
        // Relies on rows sorted ascending by dateField: with rows on days 1, 3 and 5 and the cell
        // on day 3, day 1 is skipped, day 3 is listed and day 5 ends the loop.
        for (int r = 0; r < rows.count(); ++r) {
            const QDateTime at = rows.dateTime(r, dateField);
            if (at > day)
                break;
            if (at == day)
                line(rows.text(r, textField));
        }
    };
    switch (current->imageIndex()) {
    case nkPlanCalendar:
        // Plan rows span ranges, so every row is checked, both ends inclusive.
        for (int r = 0; r < rows.count(); ++r)
            if (rows.dateTime(r, "DateBegin") <= day && day <= rows.dateTime(r, "DateEnd"))
                line(rows.text(r, "Project") + QLatin1Char(':') + rows.text(r, "Person"));
        break;
    case nkWorkCalendar:
        datedRows("AtDate", "Note");
        break;
    case nkBirthdayCalendar:
        // Relies on rows ordered by month and day: each birthday is moved into the calendar's
        // shown year, and the first one after the cell's date ends the loop.
        for (int r = 0; r < rows.count(); ++r) {
            const QDate born = rows.dateTime(r, "BirthDay").date();
            // A 29 February birthday in a year without one falls on no day
            // of that year and stops nothing.
            const QDate thisYear(m_calendar.CnCalendar->Year(), born.month(), born.day());
            if (thisYear.isValid() && thisYear > date)
                break;
            if (born.month() == date.month() && born.day() == date.day())
                line(rows.text(r, "Name"));
        }
        break;
    case nkFinanceCalendar:
        // Only the first row of the day is shown, as a label that leaves the line open followed by
        // the amount, padded to 12 characters and aligned right on the same line.
        for (int r = 0; r < rows.count(); ++r)
            if (rows.dateTime(r, "AtDate") == day) {
                entries.append({QStringLiteral("今日收支:"), Qt::AlignLeft | Qt::AlignTop, false});
                entries.append({platform::numberText(rows.value(r, "Amount").toDouble(), 2)
                                        .rightJustified(12) +
                                    QStringLiteral("(元)"),
                                Qt::AlignRight | Qt::AlignVCenter, true});
                break;
            }
        break;
    case nkPurchaseCalendar:
        datedRows("RQCG", "mc");
        break;
    case nkDiaryMonth: {
        // The diary month reads rsTemp rather than rsCorvel and gives at most one marker per day.
        const Rows dates(m_workspace.rsTemp);
        for (int r = 0; r < dates.count(); ++r)
            if (dates.dateTime(r, "InputDate") == day) {
                entries.append(
                    {QStringLiteral("日记查看..."), Qt::AlignLeft | Qt::AlignVCenter, true});
                break;
            }
        break;
    }
    case nkUploadCalendar:
        datedRows("sdate", "filen");
        break;
    default:
        break;
    }
    return entries;
}

void CalendarPanel::CnCalendarDrawCell(QPainter& canvas, const controls::CnCalendarCell& cell) {
    // Row 0 gets no entries.
    if (cell.ARow == 0)
        return;
    QRect area = cell.Rect;
    // Entries start below the date's own height, inset 2 px at the sides and 4 px at top and
    // bottom.
    area.setTop(area.top() + m_calendar.CnCalendar->DateHeight());
    area.adjust(2, 4, -2, -4);
    canvas.setBrush(Qt::NoBrush);
    for (const CellEntry& entry : CellEntries(cell.Date)) {
        // Stops once the area is used up: with 40 px left, lines start at 0, 16 and 32, and the
        // fourth finds the top past the bottom.
        if (area.top() >= area.bottom())
            return;
        // Long text is cut to the cell width and ends in an ellipsis.
        const QString shown =
            canvas.fontMetrics().elidedText(entry.text, Qt::ElideRight, area.width());
        canvas.drawText(area, int(entry.alignment) | Qt::TextSingleLine, shown);
        // An entry that does not end its line shares it with the next entry.
        if (entry.endsLine)
            area.setTop(area.top() + kLineHeight);
    }
}

// Walks in tree order and selects the first node whose image index equals kind; if none is found
// the selection stays as it was.
void CalendarPanel::selectNextOfKind(int kind, bool afterSelected) {
    platform::widgets::DCTree* tree = m_navigator.TreeCorvel;
    platform::widgets::TreeNode* node = tree->selectedNode();
    // Without afterSelected the selected node itself is a candidate, so a selection already of
    // that kind stays put.
    if (node && afterSelected)
        node = node->nextInTree();
    for (; node; node = node->nextInTree())
        if (node->imageIndex() == kind) {
            tree->setSelectedNode(node);
            return;
        }
}

// Reopens the shared rsCorvel with the new text, then raises the panel, its grid panel and the
// chosen grid in that order, so the grid ends up on top.
void CalendarPanel::showDrillDown(const QString& sql, RecordGrid grid) {
    platform::db::Query& rows = m_workspace.rsCorvel;
    rows.close();
    rows.setSql(sql);
    rows.open();
    BringToFront(m_grids.PanelCorvel);
    BringToFront(m_grids.PanelGrid);
    BringToFront(m_grids.grid(grid));
}

void CalendarPanel::CnCalendarDblClick(QObject* sender) {
    const platform::widgets::TreeNode* current = m_workspace.FCurrentNode;
    if (!current)
        return;
    const controls::TCnCalendar* cn = m_calendar.CnCalendar;
    switch (current->imageIndex()) {
    case nkPlanCalendar:
        selectNextOfKind(nkPlanToday, false);
        return;
    case nkWorkCalendar:
        selectNextOfKind(nkWorkToday, false);
        return;
    case nkFinanceCalendar:
        // Finance alone starts after the selected node, so repeated double clicks move on instead
        // of staying put.
        selectNextOfKind(nkMoneyToday, true);
        return;
    case nkUploadCalendar:
        selectNextOfKind(nkUploadToday, false);
        return;
    case nkBirthdayCalendar:
        // The drill-down uses the calendar's month and day, matching birthdays of every year.
        showDrillDown(
            kBirthdaysOfDay.arg(sqlNumber(qlonglong(cn->Month())), sqlNumber(qlonglong(cn->Day()))),
            RecordGrid::Friend);
        return;
    case nkPurchaseCalendar:
        // Lists the whole month's purchases, not only the clicked day.
        showDrillDown(kPurchasesOfMonth.arg(sqlNumber(qlonglong(cn->Year())),
                                            sqlNumber(qlonglong(cn->Month()))),
                      RecordGrid::Library);
        return;
    case nkDiaryMonth:
        m_diaryArticleCommands.PopupMenuAddDiaryClick(sender);
        return;
    default:
        return;
    }
}

} // namespace core

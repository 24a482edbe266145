#pragma once

#include "core/record_grid.h"

#include <QDate>
#include <QList>
#include <QString>

class QObject;
class QPainter;
class QWidget;

namespace controls {
class TCnCalendar;
struct CnCalendarCell;
} // namespace controls

namespace core {

class DiaryArticleCommands;
class RecordHooks;
class StatusLine;
class ViewDispatch;
class Workspace;
struct CalendarControls;
struct FilterBarControls;
struct NavigatorControls;
struct RecordGridControls;
struct ToolsBarControls;

// The month calendar of the calendar views and of a diary month: the tool
// bar moves its date, every dated view follows the date, the rows of the
// current view are written into the day cells, and a double click drills
// down from the day.
class CalendarPanel {
public:
    CalendarPanel(Workspace& workspace, QWidget& window, const ToolsBarControls& toolsBar,
                  const NavigatorControls& navigator, const CalendarControls& calendar,
                  const RecordGridControls& grids, ViewDispatch& viewDispatch,
                  StatusLine& statusLine, DiaryArticleCommands& diaryArticleCommands,
                  RecordHooks& records);

    void BtnSetDateClick(QObject* sender);
    void CnCalendarChange(QObject* sender);
    void CnCalendarDrawCell(QPainter& canvas, const controls::CnCalendarCell& cell);
    void CnCalendarDblClick(QObject* sender);

    // What the current view writes into the day cell of `date`, in order;
    // the drawing stops where the cell is full.
    struct CellEntry {
        QString text;
        Qt::Alignment alignment;
        bool endsLine; // the next entry starts one line lower
    };
    QList<CellEntry> CellEntries(const QDate& date) const;

private:
    void selectNextOfKind(int kind, bool afterSelected);
    void showDrillDown(const QString& sql, RecordGrid grid);

    Workspace& m_workspace;
    QWidget& m_window;
    const ToolsBarControls& m_toolsBar;
    const NavigatorControls& m_navigator;
    const CalendarControls& m_calendar;
    const RecordGridControls& m_grids;
    ViewDispatch& m_viewDispatch;
    StatusLine& m_statusLine;
    DiaryArticleCommands& m_diaryArticleCommands;
    RecordHooks& m_records;
};

} // namespace core

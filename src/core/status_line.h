#pragma once

#include <QString>

class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class EventHandlerGuard;
class RecordHooks;
class Workspace;
struct CalendarControls;
struct NavigatorControls;
struct RecordGridControls;
struct StatusControls;

// The one-line status panel under the work area: what the current view
// holds, written for a node by its kind. A diary month's line leaves rsTemp
// on the month's entry dates, which the month calendar marks.
class StatusLine {
public:
    using TreeNode = platform::widgets::TreeNode;

    StatusLine(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
               const CalendarControls& calendar, const RecordGridControls& grids,
               const StatusControls& status, RecordHooks& records, EventHandlerGuard& guard);

    void UpdateStatusLine(TreeNode* node);
    // No node is shown any more: the line says nothing of one.
    void ClearStatusLine();

    // Entering the information-management tree or the plan grid.
    void TreeCorvelEnter();
    void DBGridPlanEnter();

private:
    void write(const QString& text);
    // Opens `sql` in rsTemp and gives its row count as text.
    QString countOf(const QString& sql);
    QString recordCount() const;
    void WritePlanPath(TreeNode* node);
    void WriteFolderLine(TreeNode* node);
    void WriteFileLine();
    void WriteSupportTotals(TreeNode* node);
    void WriteDiaryCount(int kind);

    Workspace& m_workspace;
    const NavigatorControls& m_navigator;
    const CalendarControls& m_calendar;
    const RecordGridControls& m_grids;
    const StatusControls& m_status;
    RecordHooks& m_records;
};

} // namespace core

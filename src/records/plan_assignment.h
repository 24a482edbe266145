#pragma once

class QWidget;

namespace core {
class CommandStates;
class StatusLine;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;
} // namespace core

namespace records {

// "指派人员&": the participants dialog for the plan of the grid row or of
// the selected node; the status line then lists the plan's participants.
class PlanAssignment {
public:
    PlanAssignment(core::Workspace& workspace, QWidget& window,
                   const core::NavigatorControls& navigator, const core::ContextMenuControls& popup,
                   core::CommandStates& commandStates, core::StatusLine& statusLine);

    void PopupMenuPlanAssignedClick();

private:
    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::NavigatorControls& m_navigator;
    core::CommandStates& m_commandStates;
    core::StatusLine& m_statusLine;
};

} // namespace records

/*
 * Opens the participants dialog for one plan from the popup item, but only when the command states
 * allow the item for the menu's origin and the plan's context enables it. The status line is then
 * refreshed.
 */
#include "records/plan_assignment.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/status_line.h"
#include "core/workspace.h"
#include "platform/widgets/dc_tree.h"
#include "records/form_project.h"

namespace records {

PlanAssignment::PlanAssignment(core::Workspace& workspace, QWidget& window,
                               const core::NavigatorControls& navigator,
                               const core::ContextMenuControls& popup,
                               core::CommandStates& commandStates, core::StatusLine& statusLine)
    : m_workspace(workspace), m_window(window), m_navigator(navigator),
      m_commandStates(commandStates), m_statusLine(statusLine) {
    core::bindAction(popup.item(core::PopupItem::PlanAssigned), &window, this,
                     &PlanAssignment::PopupMenuPlanAssignedClick);
}

void PlanAssignment::PopupMenuPlanAssignedClick() {
    // The origin records which surface opened the menu. Both the checks and the choice of plan
    // below depend on it.
    const core::MenuOrigin origin = m_commandStates.LastMenuOrigin();
    // Offered, and enabled: a finished plan takes no one new.
    if (!m_commandStates.Allows(core::PopupItem::PlanAssigned, origin) ||
        !core::planAssignedEnabled(m_commandStates.contextOf(origin)))
        return;
    platform::widgets::TreeNode* node = m_navigator.TreeCorvel->selectedNode();
    const bool fromGrid = origin.surface == core::MenuSurface::Grid;
    // From the grid the plan is the query's current row, so a missing tree selection stops only
    // the tree path.
    if (!fromGrid && !node)
        return;
    TFormProject dialog(m_workspace, &m_window);
    dialog.PlanId =
        fromGrid ? m_workspace.rsCorvel.field(QStringLiteral("id")).asString() : node->dataText();
    dialog.ShowModal();
    // The status line is drawn for the workspace's current node, and only after the modal dialog
    // has closed.
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

} // namespace records

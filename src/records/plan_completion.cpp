/*
 * Toggles a plan between finished ('T') and open ('F') from the checkable popup item. mayChange
 * first refuses to finish a plan that has an open direct sub-plan, and refuses to reopen one whose
 * parent is finished; either refusal is reported with a message. A grid row is written through the
 * record query, and the matching node is looked for among the current node and its children. A
 * tree node is written with an update statement, after which the record query is refreshed. Both
 * checks share the scratch query rsTemp through finds.
 */
#include "records/plan_completion.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/tree_node.h"
#include "records/editor_messages.h"

#include <QWidget>

namespace records {

using platform::db::sqlText;

namespace {

const QString kSelectOpenSubPlans =
    QStringLiteral("Select id From my_plan Where parentid=%1 And status='F'");
const QString kSelectStatus = QStringLiteral("Select status From my_plan Where id=%1");
const QString kSetStatus = QStringLiteral("Update my_plan Set status=%1 Where id=%2");

const QString kSubPlansOpen = QStringLiteral("设置失败！子计划尚未完成。");
const QString kParentClosed = QStringLiteral("设置失败！父计划已经关闭。");

// Status is stored as a single letter: 'T' for finished and 'F' for open.
QString statusText(bool finished) {
    return finished ? QStringLiteral("T") : QStringLiteral("F");
}

void markNode(platform::widgets::TreeNode* node, bool finished) {
    // -1 clears the overlay, so reopening a plan removes the finished mark.
    node->setOverlayIndex(finished ? core::nkFinishedOverlay : -1);
}

} // namespace

PlanCompletion::PlanCompletion(core::Workspace& workspace, QWidget& window,
                               const core::ContextMenuControls& popup,
                               core::CommandStates& commandStates)
    : m_workspace(workspace), m_window(window), m_popup(popup), m_commandStates(commandStates) {
    core::bindAction(popup.item(core::PopupItem::PlanFinished), &window, this,
                     &PlanCompletion::PopupMenuPlanFinishedClick);
}

bool PlanCompletion::finds(const QString& sql) {
    // The scratch query is closed before its text changes. Afterwards it keeps the row it found,
    // which mayChange reads.
    platform::db::Query& q = m_workspace.rsTemp;
    q.close();
    q.setSql(sql);
    q.open();
    return !q.isEmpty();
}

bool PlanCompletion::mayChange(const QString& planId, const QString& parentId, bool finish) {
    if (finish && finds(kSelectOpenSubPlans.arg(sqlText(planId)))) {
        showFailure(&m_window, kSubPlansOpen);
        return false;
    }
    // Reopening is refused only when the parent row exists and holds 'T'. This check never blocks
    // a plan whose parent row is not found.
    if (!finish && finds(kSelectStatus.arg(sqlText(parentId))) &&
        m_workspace.rsTemp.field(QStringLiteral("status")).asString() == QLatin1String("T")) {
        showFailure(&m_window, kParentClosed);
        return false;
    }
    return true;
}

void PlanCompletion::PopupMenuPlanFinishedClick() {
    const core::MenuOrigin origin = m_commandStates.LastMenuOrigin();
    if (!m_commandStates.Allows(core::PopupItem::PlanFinished, origin))
        return;
    // The item checked itself: its new mark is the state asked for.
    const bool finish = m_popup.item(core::PopupItem::PlanFinished)->isChecked();
    platform::widgets::TreeNode* current = m_workspace.FCurrentNode;
    // Without a current node nothing changes, even when the menu came from the grid.
    if (!current)
        return;
    platform::db::Query& rows = m_workspace.rsCorvel;
    if (origin.surface == core::MenuSurface::Grid) {
        const QString id = rows.field(QStringLiteral("ID")).asString();
        if (!mayChange(id, rows.field(QStringLiteral("parentid")).asString(), finish))
            return;
        rows.edit();
        rows.field(QStringLiteral("Status")).setString(statusText(finish));
        rows.post();
        // The node shows the state only once the file holds it.
        if (current->dataText() == id) {
            markNode(current, finish);
            return;
        }
        // Only direct children are searched. If the id matches none of them, the row is still
        // stored but no node is marked.
        for (int i = 0; i < current->childCount(); ++i)
            if (current->childNode(i)->dataText() == id) {
                markNode(current->childNode(i), finish);
                return;
            }
        return;
    }
    // A top-level node has no parent node, so its parent id is left empty.
    const QString parentId = current->parentNode() ? current->parentNode()->dataText() : QString();
    if (!mayChange(current->dataText(), parentId, finish))
        return;
    m_workspace.ADOCommand.execute(
        kSetStatus.arg(sqlText(statusText(finish)), sqlText(current->dataText())));
    markNode(current, finish);
    // The record query is refreshed after the direct update so that the grid shows the new status.
    rows.refresh();
}

} // namespace records

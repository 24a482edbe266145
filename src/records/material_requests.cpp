/*
 * Carries out the material-request commands of the context menu against the workspace's record
 * query and database. The constructor binds four popup items to the handlers. Each handler first
 * checks that the command is allowed from the menu's last origin and that a row is current. A new
 * request goes through TFormApplication, filled from the material row. Approval, rejection and
 * issue each run one SQL statement on my_application, keyed by the row's bb column, then refresh
 * the summary and requery the list.
 */
#include "records/material_requests.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"
#include "records/form_application.h"
#include "records/record_summaries.h"

#include <QLabel>
#include <QPushButton>

namespace records {

using core::PopupItem;
using platform::db::sqlDate;
using platform::db::sqlText;

namespace {

// In approval and issue, %1 is the user, %2 the date and %3 the request id, each already made a
// literal by sqlText or sqlDate. Approval stamps SH and RQSH and issue stamps CK and RQCK, while
// rejection deletes the request.
const QString kApprove = QStringLiteral("Update my_application Set SH=%1,RQSH=%2 Where ID=%3");
const QString kReject = QStringLiteral("Delete From my_application Where ID=%1");
const QString kIssue = QStringLiteral("Update my_application Set CK=%1,RQCK=%2 Where ID=%3");

} // namespace

MaterialRequests::MaterialRequests(core::Workspace& workspace, QWidget& window,
                                   const core::NavigatorControls& navigator,
                                   const core::ContextMenuControls& popup,
                                   core::CommandStates& commandStates, RecordSummaries& summaries)
    : m_workspace(workspace), m_window(window), m_navigator(navigator),
      m_commandStates(commandStates), m_summaries(summaries) {
    core::bindAction(popup.item(PopupItem::Application), &window, this,
                     &MaterialRequests::PopupMenuApplicationClick);
    core::bindAction(popup.item(PopupItem::Approve), &window, this,
                     &MaterialRequests::PopupMenuApproveClick);
    core::bindAction(popup.item(PopupItem::Reject), &window, this,
                     &MaterialRequests::PopupMenuRejectClick);
    core::bindAction(popup.item(PopupItem::Complete), &window, this,
                     &MaterialRequests::PopupMenuCompleteClick);
}

// Both checks must pass: the menu would offer the item from where it was last opened, and the list
// has a row to act on.
bool MaterialRequests::allowed(PopupItem item) const {
    return m_commandStates.Allows(item, m_commandStates.LastMenuOrigin()) &&
           !m_workspace.rsCorvel.isEmpty();
}

void MaterialRequests::showSummary() {
    m_summaries.ShowMaterialSummary(m_navigator.TreeCorvel->selectedNode());
}

void MaterialRequests::PopupMenuApplicationClick() {
    if (!allowed(PopupItem::Application))
        return;
    platform::db::Query& rows = m_workspace.rsCorvel;
    TFormApplication dialog(m_workspace, &m_window);
    // The dialog is filled from the current material row before it is shown.
    dialog.MaterialId = rows.field(QStringLiteral("id")).asString();
    dialog.MaterialName = rows.field(QStringLiteral("mc")).asString();
    dialog.MaterialSpec = rows.field(QStringLiteral("ph")).asString();
    dialog.BtnApplication->show();
    dialog.LabelCaption->setText(QStringLiteral("物料报领 - 申请"));
    dialog.ShowModal();
    // The grid keeps its stock figures until the list is shown again.
    showSummary();
}

void MaterialRequests::moveRequest(const QString& statement) {
    m_workspace.ADOCommand.execute(statement);
    showSummary();
    // The list is read again so the changed or deleted request shows its new state.
    m_workspace.rsCorvel.requery();
}

QString MaterialRequests::requestId() {
    // The id goes through sqlText, so it enters the statement as a quoted literal.
    return sqlText(m_workspace.rsCorvel.field(QStringLiteral("bb")).asString());
}

void MaterialRequests::PopupMenuApproveClick() {
    if (allowed(PopupItem::Approve))
        moveRequest(kApprove.arg(sqlText(m_workspace.LoginState.CurrentUser),
                                 sqlDate(QDate::currentDate()), requestId()));
}

void MaterialRequests::PopupMenuRejectClick() {
    if (allowed(PopupItem::Reject))
        moveRequest(kReject.arg(requestId()));
}

void MaterialRequests::PopupMenuCompleteClick() {
    if (allowed(PopupItem::Complete))
        moveRequest(kIssue.arg(sqlText(m_workspace.LoginState.CurrentUser),
                               sqlDate(QDate::currentDate()), requestId()));
}

} // namespace records

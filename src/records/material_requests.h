#pragma once

#include "core/popup_items.h"

#include <QString>

class QWidget;

namespace core {
class CommandStates;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;
} // namespace core

namespace records {

class RecordSummaries;

// The material-request workflow of the context menu: a request for the
// material row, then its approval or rejection and its issue on the lists
// of requests. Each command acts only where the menu would offer it now.
class MaterialRequests {
public:
    MaterialRequests(core::Workspace& workspace, QWidget& window,
                     const core::NavigatorControls& navigator,
                     const core::ContextMenuControls& popup, core::CommandStates& commandStates,
                     RecordSummaries& summaries);

    void PopupMenuApplicationClick();
    void PopupMenuApproveClick();
    void PopupMenuRejectClick();
    void PopupMenuCompleteClick();

private:
    bool allowed(core::PopupItem item) const;
    // The request of the current row, as a literal.
    QString requestId();
    // Runs `statement` on that request, then shows the summary and the list again.
    void moveRequest(const QString& statement);
    void showSummary();

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::NavigatorControls& m_navigator;
    core::CommandStates& m_commandStates;
    RecordSummaries& m_summaries;
};

} // namespace records

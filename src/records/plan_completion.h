#pragma once

#include <QString>

class QWidget;

namespace core {
class CommandStates;
class Workspace;
struct ContextMenuControls;
} // namespace core

namespace records {

// "已经完成&": marks a plan finished, or open again, when its direct
// sub-plans are all finished and its parent plan is still open; the plan's
// node carries the finished overlay while it is finished.
class PlanCompletion {
public:
    PlanCompletion(core::Workspace& workspace, QWidget& window,
                   const core::ContextMenuControls& popup, core::CommandStates& commandStates);

    void PopupMenuPlanFinishedClick();

private:
    // The statement's first row, if any, in the scratch query.
    bool finds(const QString& sql);
    bool mayChange(const QString& planId, const QString& parentId, bool finish);

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::ContextMenuControls& m_popup;
    core::CommandStates& m_commandStates;
};

} // namespace records

#pragma once

class QObject;
class QWidget;

namespace core {

class CommandStates;
struct ContextMenuControls;

// The delete command of the three trees, reached from the context menu and
// the Delete key. What it removes, and the cascades, are not built yet.
class NodeDelete {
public:
    NodeDelete(QWidget& window, const ContextMenuControls& popup, CommandStates& commandStates);

    void PopupMenuDeleteNodeClick(QObject* sender);

private:
    CommandStates& m_commandStates;
};

} // namespace core

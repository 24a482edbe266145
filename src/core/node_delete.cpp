#include "core/node_delete.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"

namespace core {

NodeDelete::NodeDelete(QWidget& window, const ContextMenuControls& popup,
                       CommandStates& commandStates)
    : m_commandStates(commandStates) {
    bindAction(popup.item(PopupItem::DeleteNode), &window, this,
               &NodeDelete::PopupMenuDeleteNodeClick);
}

void NodeDelete::PopupMenuDeleteNodeClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::DeleteNode, sender))
        return;
}

} // namespace core

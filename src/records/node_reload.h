#pragma once

namespace platform::widgets {
class TreeNode;
}

namespace core {
class TreeLoading;
class ViewDispatch;
} // namespace core

namespace records {

// Loads a node's children again from the data file and shows its view
// again, so rows just added appear: the refresh of a node of the
// information tree after a command changed what lies below it.
void reloadNode(core::TreeLoading& loading, core::ViewDispatch& dispatch,
                platform::widgets::TreeNode* node);

} // namespace records

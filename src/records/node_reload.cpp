/*
 * Rebuilds a tree node's children from the data file inside one update batch, then refreshes
 * expansion marks and the node's view.
 */
#include "records/node_reload.h"

#include "core/tree_loading.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"

namespace records {

void reloadNode(core::TreeLoading& loading, core::ViewDispatch& dispatch,
                platform::widgets::TreeNode* node) {
    if (!node)
        return;
    platform::widgets::DCTree& tree = *node->tree();
    // Batching avoids redrawing the tree once for each child removed or added.
    tree.beginUpdate();
    tree.removeChildren(node);
    loading.loadChildrenOf(node);
    tree.endUpdate();
    // Each new child shows whether it expands.
    loading.TreeExpanded(tree, node);
    dispatch.TreeChange(&tree, node);
}

} // namespace records

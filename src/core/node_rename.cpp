#include "core/node_rename.h"

namespace core {

void NodeRename::TreeEdited(QObject*, TreeNode*, QString&) {
}

} // namespace core

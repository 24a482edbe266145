#pragma once

#include <QString>

class QObject;

namespace platform::widgets {
class TreeNode;
}

namespace core {

// Renaming a node to `text`, as an in-place edit of its tree ends; the
// title command of the editor runs it too. What a rename writes for each
// kind is not built yet.
class NodeRename {
public:
    using TreeNode = platform::widgets::TreeNode;

    void TreeEdited(QObject* sender, TreeNode* node, QString& text);
};

} // namespace core

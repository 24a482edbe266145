#pragma once

#include "platform/widgets/dc_tree.h"

#include <QStringList>

// The node at the end of a path of node texts from a root of `tree`, each
// node on the way expanded so its children are loaded; none where a step
// finds no node. Header only: the benchmarks use it too.
inline platform::widgets::TreeNode* nodeAtPath(platform::widgets::DCTree& tree,
                                               const QStringList& path) {
    platform::widgets::TreeNode* found = nullptr;
    for (const QString& text : path) {
        const int count = found ? found->childCount() : tree.topLevelItemCount();
        platform::widgets::TreeNode* parent = found;
        found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            platform::widgets::TreeNode* child = parent ? parent->childNode(i) : tree.rootAt(i);
            if (child->text() == text)
                found = child;
        }
        if (!found)
            return nullptr;
        tree.expandNode(found);
    }
    return found;
}

#pragma once

#include <QSet>
#include <QString>

namespace core {
class Workspace;
}

namespace platform::widgets {
class TreeNode;
}

namespace records {

// Keeps the totals of the support-item tree: an item with sub-items is a
// set ("套") whose quantity and amounts are the sums of its direct
// sub-items, and whose own prices and rate are 0.
class SupportTotals {
public:
    explicit SupportTotals(core::Workspace& workspace);

    // Every set in the subtree below `itemId`, the deepest first.
    void SumSupportTree(const QString& itemId);
    // The sets from `node` up to, not including, the support root.
    void RollUpSupportTotals(const platform::widgets::TreeNode* node);

private:
    void sumSubtree(const QString& itemId, QSet<QString>& visited);
    // Makes the item the set of its direct sub-items; one without any keeps
    // its own values.
    void makeSet(const QString& itemId);

    core::Workspace& m_workspace;
};

} // namespace records

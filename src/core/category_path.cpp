/*
 * Turns a material category tree node into its names from level 1 down, and such names into C1,
 * C2, C3 column tests or assignments.
 */
#include "core/category_path.h"

#include "core/node_kind.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/tree_node.h"

namespace core {

// Climbs while the node is a category kind, so a null or non-category node gives an empty path.
QStringList categoryPath(const platform::widgets::TreeNode* node) {
    QStringList path;
    for (; node && isKindOf(node->imageIndex(), {nkCategory1, nkCategory2, nkCategory3});
         node = node->parentNode())
        path.prepend(node->text());
    return path;
}

// An empty path gives an empty string.
QString categoryColumns(const QStringList& path, const QString& separator) {
    QStringList columns;
    for (int i = 0; i < path.size(); ++i)
        columns << QStringLiteral("C%1=").arg(i + 1) + platform::db::sqlText(path[i]);
    return columns.join(separator);
}

} // namespace core

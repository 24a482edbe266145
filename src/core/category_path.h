#pragma once

#include <QString>
#include <QStringList>

namespace platform::widgets {
class TreeNode;
}

namespace core {

// The material category names from level 1 down to a category node's own.
QStringList categoryPath(const platform::widgets::TreeNode* node);
// "C1=" the first name, "C2=" the second ..., each name quoted, joined by
// `separator`: a condition with " And ", a set clause with ",".
QString categoryColumns(const QStringList& path, const QString& separator);

} // namespace core

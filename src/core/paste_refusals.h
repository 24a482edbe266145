#pragma once

#include <QString>

namespace core {

// What a paste of tree nodes or of grid rows answers when it cannot go on.
inline const QString kPasteMismatch = QStringLiteral("粘贴失败！目标节点不匹配。");
inline const QString kMoveIntoItself = QStringLiteral("节点移动失败！父节点禁止移动到其子节点。");

} // namespace core

#pragma once

#include <QFont>
#include <QString>

namespace controls {

// A font by its Windows family name ("宋体", "微软雅黑"), falling back to an
// installed CJK family of the same kind so that Chinese text always renders.
QFont cjkFont(const QString& family, int pointSize);

} // namespace controls

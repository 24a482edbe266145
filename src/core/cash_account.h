#pragma once

#include <QString>

namespace core {

// The account id that money rows paid in cash carry.
inline const QString kCashAccount = QStringLiteral("现金账户");

} // namespace core

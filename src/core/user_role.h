#pragma once

#include "core/login_state.h"

namespace core {

// The role letter of an account, its `class` in `my_friend`.
enum TUserRole : char {
    urManager = 'A',
    urStaff = 'B',
    urFinance = 'C',
    urMaterials = 'D',
    urSupport = 'E',
    urMember = 'F',
    urBarred = 'G'
};

// The built-in administrator's account name.
inline const QString kAdministratorName = QStringLiteral("tesmora");

// A gate on the role letter alone; exact and case-sensitive.
bool hasRole(const TLoginState& state, char role);
// A gate passed by the built-in administrator or by the role letter.
bool isAdminOr(const TLoginState& state, char role);

} // namespace core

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

// Whether `user` names the built-in administrator's account, matched as the
// login matches a name to its account.
bool isAdministrator(const QString& user);

// A gate on the role letter alone; the letter is exact and case-sensitive.
bool hasRole(const TLoginState& state, char role);
// A gate passed by the built-in administrator or by the role letter.
bool isAdminOr(const TLoginState& state, char role);

} // namespace core

/*
 * Role gates: hasRole needs the whole role string to equal the letter, and isAdminOr also passes
 * the built-in administrator's account.
 */
#include "core/user_role.h"

#include "core/account_name.h"

namespace core {

bool isAdministrator(const QString& user) {
    return isAccountName(user, kAdministratorName);
}

bool hasRole(const TLoginState& state, char role) {
    return state.CurrentRole == QString(QLatin1Char(role));
}

bool isAdminOr(const TLoginState& state, char role) {
    return isAdministrator(state.CurrentUser) || hasRole(state, role);
}

} // namespace core

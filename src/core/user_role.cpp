#include "core/user_role.h"

namespace core {

bool hasRole(const TLoginState& state, char role) {
    return state.CurrentRole == QString(QLatin1Char(role));
}

bool isAdminOr(const TLoginState& state, char role) {
    return state.CurrentUser == kAdministratorName || hasRole(state, role);
}

} // namespace core

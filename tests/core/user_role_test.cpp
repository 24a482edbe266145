/*
 * Checks the two role gates against a table of accounts. hasRole passes on the account's role
 * letter alone, while isAdminOr also lets the built-in administrator through by name. Each row
 * logs a user in with a role and expects one result from each gate.
 */
#include "core/user_role.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Builds a login state from a user name and role letter, leaving the first argument empty and
// fixing the fourth, so only name and role vary between rows.
TLoginState loggedIn(const QString& user, const QString& role) {
    return makeLoginState(QString(), role, user, QStringLiteral("密码"));
}

// One row: the user and role given at login, the gate letter asked about, and the expected answers
// of hasRole and isAdminOr, in that order.
struct GateCase {
    const char* user;
    const char* role;
    char gate;
    bool roleAlone;
    bool adminOrRole;
};

class Gates : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gates, TestTheLetterAloneOrTheAdministratorOrTheLetter) {
    const GateCase& c = GetParam();
    const TLoginState state = loggedIn(QString::fromUtf8(c.user), QString::fromUtf8(c.role));
    EXPECT_EQ(hasRole(state, c.gate), c.roleAlone);
    EXPECT_EQ(isAdminOr(state, c.gate), c.adminOrRole);
}

// The name rows show that the administrator match ignores ASCII case (Tesmora, TESMORA) but not
// full-width letters or extra text after the name.
INSTANTIATE_TEST_SUITE_P(Letters, Gates,
                         ::testing::Values(
                             // The built-in administrator passes the second form by name only.
                             GateCase{"tesmora", "A", urFinance, false, true},
                             GateCase{"tesmora", "A", urStaff, false, true},
                             GateCase{"tesmora", "A", urManager, true, true},
                             GateCase{"张三", "C", urFinance, true, true},
                             GateCase{"张三", "C", urSupport, false, false},
                             // A member passes no gate of either form.
                             GateCase{"李四", "F", urManager, false, false},
                             GateCase{"李四", "F", urFinance, false, false},
                             // Letters compare exactly; the name as the login
                             // matches it to the account.
                             GateCase{"王五", "c", urFinance, false, false},
                             GateCase{"Tesmora", "B", urFinance, false, true},
                             GateCase{"TESMORA", "B", urSupport, false, true},
                             GateCase{"ｔｅｓｍｏｒａ", "B", urFinance, false, false},
                             GateCase{"tesmora' or '1'='1", "B", urFinance, false, false},
                             GateCase{"王五", "CC", urFinance, false, false},
                             // A letter outside A to G grants nothing.
                             GateCase{"赵六", "X", urMember, false, false}));

} // namespace

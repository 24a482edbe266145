/*
 * Checks that makeLoginState keeps the connection string, role, user and password unchanged,
 * leaves the filter text empty, and names the three diary tables by appending the user name to
 * fixed prefixes.
 */
#include "core/login_state.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(LoginState, KeepsTheValuesAndNamesTheUsersDiaryTables) {
    // Non-ASCII characters and a single quote in the inputs show that nothing is escaped or
    // changed in letter case.
    const TLoginState state =
        makeLoginState(QStringLiteral("Data Source=随记.qvz;"), QStringLiteral("C"),
                       QStringLiteral("张San"), QStringLiteral("o'k 密码"));
    EXPECT_EQ(state.ConnStr, QStringLiteral("Data Source=随记.qvz;"));
    EXPECT_EQ(state.CurrentRole, QStringLiteral("C"));
    EXPECT_EQ(state.CurrentUser, QStringLiteral("张San"));
    EXPECT_EQ(state.CurrentPassword, QStringLiteral("o'k 密码"));
    EXPECT_TRUE(state.FilterText.isEmpty());
    // The user name exactly as typed, letter case included.
    EXPECT_EQ(state.DiaryTable, QStringLiteral("my_diary_张San"));
    EXPECT_EQ(state.DiaryNoteTable, QStringLiteral("my_diarynote_张San"));
    EXPECT_EQ(state.DiarySummaryTable, QStringLiteral("my_diarysummary_张San"));
}

} // namespace

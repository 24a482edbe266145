/*
 * Builds the state a login sets from its four values.
 */
#include "core/login_state.h"

namespace core {

TLoginState makeLoginState(const QString& connStr, const QString& role, const QString& user,
                           const QString& password) {
    TLoginState state;
    state.ConnStr = connStr;
    state.CurrentUser = user;
    state.CurrentRole = role;
    state.CurrentPassword = password;
    // The user name is appended as given, so user "ab" gets my_diary_ab. FilterText stays empty.
    state.DiaryTable = QStringLiteral("my_diary_") + user;
    state.DiaryNoteTable = QStringLiteral("my_diarynote_") + user;
    state.DiarySummaryTable = QStringLiteral("my_diarysummary_") + user;
    return state;
}

} // namespace core

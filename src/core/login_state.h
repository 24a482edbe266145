#pragma once

#include <QString>

namespace core {

// Who is logged in to which data file; one per run, held by the main
// window's workspace, read by name everywhere.
struct TLoginState {
    QString ConnStr;
    QString CurrentUser;
    QString CurrentRole;
    QString CurrentPassword;
    QString FilterText;
    QString DiaryTable;
    QString DiaryNoteTable;
    QString DiarySummaryTable;
};

// The state a login sets: the four values as given and the user's three
// diary table names. The user is the account's name as the account list
// holds it, whatever letter case was typed at the login.
TLoginState makeLoginState(const QString& connStr, const QString& role, const QString& user,
                           const QString& password);

} // namespace core

#pragma once

#include <QString>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace core {

// Opens `accounts` on the accounts named `userName` that may log in and
// moves it to the first whose stored password matches `password`; false
// when none does.
bool LocateAccount(platform::db::Query& accounts, const QString& userName, const QString& password);

// Writes the hash of `password` into the account `accounts` is on.
void StorePasswordHash(platform::db::Query& accounts, const QString& password);

// Gives the account that `userName` and `currentPassword` log in to the hash
// of `newPassword`. False, with nothing written, when no account matches.
bool ChangeAccountPassword(platform::db::Connection& connection, const QString& userName,
                           const QString& currentPassword, const QString& newPassword);

} // namespace core

#pragma once

#include <QString>

namespace core {

// Adds to the data file every table and view it lacks, checks the account
// and, at a user's first login, creates the user's three diary tables.
// Uses a connection of its own, released on every path, so the file is free
// for the main window afterwards. True with the role letter, and the
// account's name as the account list holds it (the spelling typed may differ
// in letter case), when the account matched; engine failures are thrown as
// platform::db::Error.
bool OpenDatabaseAndLogin(const QString& connectionString, const QString& userName,
                          const QString& password, QString& role, QString* accountName = nullptr);

} // namespace core

#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace records {

// Carries a contact's new name into everything the account owns by name:
// the name columns of the shared tables and the account's three diary
// tables, which are renamed after it. Runs inside the caller's
// transaction, so that the contact row and these changes stay together.
void carryContactRename(platform::db::Connection& connection, const QString& oldName,
                        const QString& newName);

} // namespace records

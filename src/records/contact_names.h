#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace records {

// Whether a contact may not take `name`: the built-in account's name, or a
// name another contact has, each matched as the login matches a name to its
// account, so no two accounts answer to one login. `ownId` is the contact's
// own row, left out of the comparison.
bool contactNameTaken(platform::db::Connection& connection, const QString& name,
                      const QString& ownId = {});

} // namespace records

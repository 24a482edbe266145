#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace records {

// Whether a contact may not take `name`: the built-in account's name in any
// letter case, or a name another contact has (compared as the data file
// compares text, without regard to case). `ownId` is the contact's own row,
// left out of the comparison.
bool contactNameTaken(platform::db::Connection& connection, const QString& name,
                      const QString& ownId = {});

} // namespace records

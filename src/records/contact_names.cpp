/*
 * Checks a name against the administrator's and, with one query, against every other contact's.
 */
#include "records/contact_names.h"

#include "core/account_name.h"
#include "core/user_role.h"
#include "platform/db/connection.h"

namespace records {

namespace {

// %1 takes the account-matching condition on name, and id<>? leaves out the contact's own row.
const QString kSelectOtherNamed = QStringLiteral("Select id From my_friend Where name%1 And id<>?");

} // namespace

bool contactNameTaken(platform::db::Connection& connection, const QString& name,
                      const QString& ownId) {
    return core::isAdministrator(name) ||
           connection.scalar(kSelectOtherNamed.arg(core::sqlIsAccount(name)), {ownId}).isValid();
}

} // namespace records

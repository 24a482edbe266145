/*
 * Checks and replaces account passwords. LocateAccount reopens the query on the accounts of the
 * name and walks them until a stored hash accepts the password, leaving the query on that row.
 * StorePasswordHash overwrites the hash of whatever row the query is on. ChangeAccountPassword
 * chains the two, so the new hash lands only on the row the current password matched.
 */
#include "core/account_password.h"

#include "core/account_name.h"

#include "platform/db/query.h"
#include "platform/password_hash.h"

namespace core {

namespace {

const QString kPasswordField = QStringLiteral("pswd");

// The name alone selects the candidate accounts; the password is checked
// against each stored hash, never pasted into the statement.
QString accountQuery(const QString& userName) {
    // Rows whose class is G are left out, so they are never found here.
    return QStringLiteral("Select * From my_Friend Where name") + sqlIsAccount(userName) +
           QStringLiteral(" And class<>'G'");
}

} // namespace

bool LocateAccount(platform::db::Query& accounts, const QString& userName,
                   const QString& password) {
    // Closed first, since the query may still be open from earlier use.
    accounts.close();
    accounts.setSql(accountQuery(userName));
    accounts.open();
    // Stops at the first row whose hash accepts the password; past the last row, eof ends the walk
    // with false.
    for (accounts.first(); !accounts.eof(); accounts.next())
        if (platform::passwordMatches(accounts.field(kPasswordField).asString(), password))
            return true;
    return false;
}

void StorePasswordHash(platform::db::Query& accounts, const QString& password) {
    // The new hash is written through edit, setString and post on the current row.
    accounts.edit();
    accounts.field(kPasswordField).setString(platform::hashPassword(password));
    accounts.post();
}

bool ChangeAccountPassword(platform::db::Connection& connection, const QString& userName,
                           const QString& currentPassword, const QString& newPassword) {
    platform::db::Query accounts(connection);
    if (!LocateAccount(accounts, userName, currentPassword))
        return false;
    StorePasswordHash(accounts, newPassword);
    return true;
}

} // namespace core

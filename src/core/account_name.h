#pragma once

#include <QString>

namespace platform::db {
class Query;
}

namespace core {

// The one rule for "this name is that account". The login finds the account
// of a typed name by it, and every owner check and owner filter, in C++ and in
// SQL, asks it whether a row belongs to the logged-in account: ASCII letters
// match without regard to case and every other letter exactly, as the
// engine's NOCASE does, so rows written under another spelling of the same
// account stay his, while "Ａｂ" and "ＡＢ" stay two accounts. Account names
// are unique under this rule (a contact's name is refused when another holds
// it), so two accounts never share a row.
bool isAccountName(const QString& name, const QString& account);

// The rule in SQL: what follows a column to test that it names the account,
// "=", the quoted name and the folding of the login.
QString sqlIsAccount(const QString& account);

// Moves `rows` to the first row whose `field` names the account; false
// leaves the current row as it was.
bool locateAccountRow(platform::db::Query& rows, const QString& field, const QString& account);

} // namespace core

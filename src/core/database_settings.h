#pragma once

#include <QString>

namespace core {

// The database password and the initial password of a new account, kept in
// section [Database] of "Tesmora.ini" in the program's folder, with the
// built-in values as defaults. Never logged or shown.
QString databasePassword();
QString initialAccountPassword();

} // namespace core

#pragma once

#include <QString>

namespace platform {

// Argon2id password hashes (libsodium's string form).
QString hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// A stored hash is verified; any other stored value is an older clear text
// and compared as it is.
bool passwordMatches(const QString& stored, const QString& typed);

} // namespace platform

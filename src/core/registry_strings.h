#pragma once

#include <QString>

namespace core {

// A string value under `key` of the per-user registry; empty when the key
// or the value is missing.
QString ReadRegistryString(const QString& key, const QString& name);
// Writes a string value, creating the key when it is missing; throws
// platform::IniWriteError when the registry cannot be written.
void WriteRegistryString(const QString& key, const QString& name, const QString& text);

} // namespace core

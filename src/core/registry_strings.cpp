/*
 * Thin string wrappers over platform::Registry: a read turns the stored value into text, and a
 * write stores the text as given.
 */
#include "core/registry_strings.h"

#include "platform/registry.h"

namespace core {

QString ReadRegistryString(const QString& key, const QString& name) {
    return platform::Registry::read(key, name).toString();
}

void WriteRegistryString(const QString& key, const QString& name, const QString& text) {
    platform::Registry::write(key, name, text);
}

} // namespace core

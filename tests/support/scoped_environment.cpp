/*
 * Records whether the variable was set, and its old value, before overwriting it, so that the
 * destructor can restore that value or remove the variable.
 */
#include "support/scoped_environment.h"

ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name)) {
    qputenv(name, value.toUtf8());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_wasSet)
        qputenv(m_name, m_previous);
    else
        qunsetenv(m_name);
}

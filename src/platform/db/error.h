#pragma once

#include <QString>
#include <stdexcept>

namespace platform::db {

// An engine failure; what() carries the engine's own text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::db

/*
 * Prepares the translated statement once on the connection's handle. Each execute then resets it,
 * binds the values by position starting at 1, and steps until no row remains.
 */
#include "platform/db/prepared_command.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"

namespace platform::db {

PreparedCommand::PreparedCommand(Connection& connection, const QString& sql) {
    if (!connection.isOpen())
        throw Error(QStringLiteral("连接未打开。"));
    m_statement = std::make_unique<Statement>(connection.handle(), connection.translate(sql));
}

PreparedCommand::~PreparedCommand() = default;

void PreparedCommand::execute(const QVariantList& params) {
    m_statement->reset();
    for (int i = 0; i < params.size(); ++i)
        m_statement->bind(i + 1, params[i]);
    while (m_statement->step()) {
    }
}

} // namespace platform::db

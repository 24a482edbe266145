#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

namespace platform::db {

class Connection;
class Statement;

// A statement without a result, translated and prepared once and then run
// with one set of values after another: the rows of a batch pay for the
// parsing once.
class PreparedCommand {
public:
    // Throws Error when the connection is closed or the statement is refused.
    PreparedCommand(Connection& connection, const QString& sql);
    ~PreparedCommand();
    PreparedCommand(const PreparedCommand&) = delete;
    PreparedCommand& operator=(const PreparedCommand&) = delete;

    // Values bind to '?' in order. Throws Error with the engine's text.
    void execute(const QVariantList& params);

private:
    std::unique_ptr<Statement> m_statement;
};

} // namespace platform::db

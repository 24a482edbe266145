#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace platform::db {

// What an engine failure means for the person at the data file.
enum class Fault {
    None,         // the program's own refusal, not the engine's
    Full,         // the disk, or the file's size limit, is full
    ReadOnly,     // the file, its folder or its disk takes no writes
    Damaged,      // a page is malformed or fails its check
    Locked,       // another program or connection holds the file
    InputOutput,  // the system failed to read or write the file
    CannotOpen,   // the file or its journal beside it cannot be opened
    NoPermission, // the system refuses the access
    WrongKey,     // the first page does not decrypt: another key, or no data file
    Constraint,   // a row breaks a key or a not-null rule
    TooBig,       // a value is larger than the engine takes
    NoMemory,
    Other,
};

// A failure of the data engine, or a refusal of the program's own. The
// engine's failures say in Chinese what happened and keep the engine's own
// text after it in brackets, for whoever supports the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // `code` is the engine's extended result code; `file` the data file.
    Error(int code, Fault fault, const QString& file, const QString& engineText);

    QString message() const { return m_message; }
    // The extended result code, 0 for the program's own refusals.
    int code() const { return m_code; }
    Fault fault() const { return m_fault; }
    QString engineText() const { return m_engineText; }

private:
    QString m_message;
    int m_code = 0;
    Fault m_fault = Fault::None;
    QString m_engineText;
};

// The engine's last failure on db, with the cause its code names. "Not a
// database" is taken as damage: only the open, which reads the first page,
// can tell that it means another key, and says so with the second form.
Error engineError(sqlite3* db);
// The same with the cause the caller knows better than the code.
Error engineError(sqlite3* db, Fault fault);

} // namespace platform::db

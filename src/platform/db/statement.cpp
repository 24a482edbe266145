/*
 * Wraps one prepared SQLite statement. The constructor prepares exactly one command or throws.
 * bind fills 1-based parameters according to the QVariant's type, step moves row by row, and value
 * or raw read columns of the current row, which exist only after step returned true. reset rewinds
 * and clears bindings for reuse, and the destructor finalizes the statement.
 */
#include "platform/db/statement.h"

#include "platform/db/error.h"

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {
// A null pointer, such as the origin of a computed column, gives a null QString.
QString fromUtf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // The byte length is passed so no terminator is looked for, and tail is set just past the
    // first statement.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        throw engineError(db);
    // One statement per call: a second one hidden after ';' is refused, so
    // text pasted into a statement cannot append another.
    if (tail) {
        QByteArray rest(tail);
        // "SELECT 1; DELETE FROM t" leaves " DELETE FROM t" and is refused, while trailing spaces
        // or one more ';' pass.
        if (!rest.trimmed().isEmpty() && rest.trimmed() != ";") {
            // The destructor does not run when a constructor throws, so the statement is finalized
            // here.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw Error(QStringLiteral("一条语句中只能有一个 SQL 命令。"));
        }
    }
    // Text holding only spaces or comments prepares without error but yields no statement.
    if (!m_stmt)
        throw Error(QStringLiteral("空的 SQL 语句。"));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // Both an invalid QVariant and a null one bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        // A Bool binds as 1 or 0.
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Every other type, dates included, binds as its string form in UTF-8.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw engineError(m_db);
}

void Statement::bindZeroBlob(int index, qint64 size) {
    if (sqlite3_bind_zeroblob64(m_stmt, index, sqlite3_uint64(size)) != SQLITE_OK)
        throw engineError(m_db);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is taken before the reset, so that it describes the failed step.
    const Error error = engineError(m_db);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::reset() {
    // A reset alone keeps bound values, and clearing the bindings sets them all back to NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const {
    return fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Statement::value(int i) const {
    const Raw r = raw(i);
    switch (r.type) {
    case Type::Integer:
        return QVariant(qlonglong(r.integer));
    case Type::Float:
        return QVariant(r.real);
    case Type::Text:
        // Both this and toByteArray build new data, so the QVariant stays valid after the next
        // step.
        return QVariant(QString::fromUtf8(r.bytes));
    case Type::Blob:
        return QVariant(r.bytes.toByteArray());
    case Type::Null:
        break;
    }
    // A NULL column gives an invalid QVariant.
    return QVariant();
}

Statement::Raw Statement::raw(int i) const {
    // One fetch of the column, then its parts: the connection is opened
    // without SQLite's mutex, where the column's value may be read directly.
    sqlite3_value* value = sqlite3_column_value(m_stmt, i);
    Raw out;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        out.type = Type::Integer;
        out.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        out.type = Type::Float;
        out.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        out.type = Type::Text;
        // The pointer before the size: asking for the pointer may convert the value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // The size counts bytes without the terminator.
        out.bytes = QByteArrayView(text, sqlite3_value_bytes(value));
        break;
    }
    case SQLITE_BLOB: {
        out.type = Type::Blob;
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        out.bytes = QByteArrayView(data, sqlite3_value_bytes(value));
        break;
    }
    // NULL leaves the defaults: Type::Null, zero numbers and empty bytes.
    default:
        break;
    }
    return out;
}

QString Statement::originTable(int i) const {
    return fromUtf8(sqlite3_column_table_name(m_stmt, i));
}

QString Statement::originColumn(int i) const {
    return fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}

QString Statement::declaredType(int i) const {
    return fromUtf8(sqlite3_column_decltype(m_stmt, i));
}

} // namespace platform::db

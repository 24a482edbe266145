#include "platform/db/statement.h"

#include "platform/db/error.h"

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }
} // namespace

Error engineError(sqlite3* db) {
    const QString text = fromUtf8(sqlite3_errmsg(db));
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_BUSY:
        return Error(QStringLiteral("数据文件已被另一个程序打开，请关闭那个程序后再试。\n") + text);
    case SQLITE_NOTADB:
        return Error(QStringLiteral("数据文件的密码不对，或者这个文件不是数据文件。\n") + text);
    default:
        return Error(text);
    }
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        throw engineError(db);
    // One statement per call: a second one hidden after ';' is refused, so
    // text pasted into a statement cannot append another.
    if (tail) {
        QByteArray rest(tail);
        if (!rest.trimmed().isEmpty() && rest.trimmed() != ";") {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw Error(QStringLiteral("一条语句中只能有一个 SQL 命令。"));
        }
    }
    if (!m_stmt)
        throw Error(QStringLiteral("空的 SQL 语句。"));
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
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

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const Error error = engineError(m_db);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const { return fromUtf8(sqlite3_column_name(m_stmt, i)); }

QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        return QVariant();
    }
}

bool Statement::sameTextAs(int i, const QVariant& text) const {
    if (sqlite3_column_type(m_stmt, i) != SQLITE_TEXT || text.typeId() != QMetaType::QString)
        return false;
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    const int size = sqlite3_column_bytes(m_stmt, i);
    const QString& known = *static_cast<const QString*>(text.constData());
    // Cheap length check first: UTF-8 is at least as long as the UTF-16 units.
    if (size < known.size() || size > known.size() * 3)
        return false;
    return QtPrivate::compareStrings(QStringView(known), QUtf8StringView(utf8, size), Qt::CaseSensitive) == 0;
}

QString Statement::originTable(int i) const { return fromUtf8(sqlite3_column_table_name(m_stmt, i)); }

QString Statement::originColumn(int i) const {
    return fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}

QString Statement::declaredType(int i) const { return fromUtf8(sqlite3_column_decltype(m_stmt, i)); }

} // namespace platform::db

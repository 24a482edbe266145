#include "platform/db/connection.h"

#include "platform/db/connection_string.h"
#include "platform/db/dialect.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"

#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {

QString engineMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw Error(message);
    }
}

} // namespace

Connection::~Connection() {
    close();
}

void Connection::open() {
    close();
    const ConnectionString parsed = ConnectionString::parse(m_connectionString);
    const QString path = parsed.dataSource;
    // The program never creates a data file: a missing one is an error.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Error(QStringLiteral("找不到文件“%1”。").arg(path));
    // SQLCipher refuses an empty key without an error text of its own.
    if (parsed.password.isEmpty())
        throw Error(QStringLiteral("数据库密码为空，无法打开数据文件。"));

    sqlite3* db = nullptr;
    const QByteArray utf8Path = QFileInfo(path).absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(utf8Path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString message = engineMessage(db);
        sqlite3_close(db);
        throw Error(message);
    }
    try {
        const QByteArray key = parsed.password.toUtf8();
        if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            throw Error(engineMessage(db));
        // No waiting for a lock: a file held elsewhere fails at once.
        sqlite3_busy_timeout(db, 0);
        run(db, "PRAGMA locking_mode = EXCLUSIVE");
        // Reading the schema checks the key; the write transaction then takes
        // the exclusive lock, which exclusive mode keeps until close.
        run(db, "SELECT count(*) FROM sqlite_master");
        run(db, "BEGIN EXCLUSIVE");
        run(db, "COMMIT");
        run(db, "PRAGMA foreign_keys = OFF");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    dialect::registerFunctions(db, &m_dateParameter);
    m_db = db;
    m_fileName = path;
}

void Connection::close() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

QString Connection::translate(const QString& sql) const {
    return dialect::translate(sql);
}

void Connection::execute(const QString& sql, const QVariantList& params) {
    if (!m_db)
        throw Error(QStringLiteral("连接未打开。"));
    Statement statement(m_db, translate(sql));
    for (int i = 0; i < params.size(); ++i)
        statement.bind(i + 1, params[i]);
    while (statement.step()) {
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    if (!m_db)
        throw Error(QStringLiteral("连接未打开。"));
    Statement statement(m_db, translate(sql));
    for (int i = 0; i < params.size(); ++i)
        statement.bind(i + 1, params[i]);
    return statement.step() ? statement.value(0) : QVariant();
}

QStringList Connection::tableNames() {
    if (!m_db)
        throw Error(QStringLiteral("连接未打开。"));
    QStringList names;
    Statement statement(
        m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                             "('table','view') AND name NOT LIKE 'sqlite%' ORDER BY name"));
    while (statement.step())
        names << statement.value(0).toString();
    return names;
}

bool Connection::hasTable(const QString& name) {
    return tableNames().contains(name, Qt::CaseInsensitive);
}

void Connection::begin() {
    execute(QStringLiteral("BEGIN"));
}
void Connection::commit() {
    execute(QStringLiteral("COMMIT"));
}
void Connection::rollback() {
    if (m_db && !sqlite3_get_autocommit(m_db))
        execute(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.begin();
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    m_connection.commit();
    m_done = true;
}

} // namespace platform::db

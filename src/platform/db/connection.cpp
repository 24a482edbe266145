#include "platform/db/connection.h"

#include "platform/db/connection_string.h"
#include "platform/db/dialect.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw engineError(db);
}

// New data files get 4 KiB pages, which halve the cost of encrypting large
// stored files; files written before keep SQLCipher's 1 KiB default.
constexpr int kNewFilePageSize = 4096;
constexpr int kOlderFilePageSize = 1024;
// Held exclusively, the file changes only through this connection, so pages
// stay valid in the cache between statements, which spares decrypting them
// again: enough for a book of a million money rows with its indexes. Memory
// is taken only as pages are read. Negative: in KiB.
constexpr const char* kCacheSize = "PRAGMA cache_size = -262144";

// The page size is inside the encrypted header, so it shows only by which
// size decrypts the first page; a wrong size fails that check and writes
// nothing. One exception: a write cut short leaves a journal that the open
// plays back, and SQLCipher cannot play it back safely under another size
// than the file's. The journal's header is in the clear and names the size,
// so then that size is the only one tried. Otherwise the size the file's
// length suggests goes first, and the other follows, so that a file cut
// short is still read far enough to be found damaged.
QVector<int> pageSizesToTry(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly)) {
        static const char magic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
        const QByteArray header = journal.read(28);
        if (header.size() == 28 && header.startsWith(QByteArray::fromRawData(magic, 8))) {
            const int size = int(qFromBigEndian<quint32>(header.constData() + 24));
            if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0)
                return {size};
        }
    }
    const qint64 fileSize = QFileInfo(path).size();
    if (fileSize == 0)
        return {kNewFilePageSize};
    if (fileSize % kNewFilePageSize != 0)
        return {kOlderFilePageSize, kNewFilePageSize};
    return {kNewFilePageSize, kOlderFilePageSize};
}

// Reading the first page checks the key and the page size; the derived key
// is kept, so trying a second size costs no second key derivation. Once the
// first page decrypts, the key is right, and any later failure, such as a
// page that fails its check or a file shorter than its header says, is
// damage. Only a first page that decrypts under no size cannot tell a wrong
// key from a file that is no data file.
void readSchemaWithPageSize(sqlite3* db, const QVector<int>& sizes) {
    for (const int size : sizes) {
        run(db, (QByteArray("PRAGMA cipher_page_size = ") + QByteArray::number(size)).constData());
        const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc == SQLITE_NOTADB)
            continue;
        if (rc != SQLITE_OK)
            throw engineError(db);
        run(db, "SELECT count(*) FROM sqlite_master");
        return;
    }
    throw engineError(db, Fault::WrongKey);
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
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const QByteArray utf8Path = absolutePath.toUtf8();
    if (sqlite3_open_v2(utf8Path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const Error error = engineError(db);
        sqlite3_close(db);
        throw error;
    }
    try {
        const QByteArray key = parsed.password.toUtf8();
        if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            throw engineError(db);
        // No waiting for a lock: a file held elsewhere fails at once.
        sqlite3_busy_timeout(db, 0);
        run(db, "PRAGMA locking_mode = EXCLUSIVE");
        readSchemaWithPageSize(db, pageSizesToTry(absolutePath));
        // The write transaction takes the exclusive lock, which exclusive
        // mode keeps until close.
        run(db, "BEGIN EXCLUSIVE");
        run(db, "COMMIT");
        run(db, "PRAGMA foreign_keys = OFF");
        run(db, kCacheSize);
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
    return hasSqlName(tableNames(), name);
}

qint64 Connection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// A savepoint rather than BEGIN, so that a transaction may open inside
// another one: a post that streams a file keeps its row and its bytes
// together also inside a batch of updates.
Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.execute(QStringLiteral("SAVEPOINT work"));
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_connection.execute(QStringLiteral("ROLLBACK TO work"));
            m_connection.execute(QStringLiteral("RELEASE work"));
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    m_connection.execute(QStringLiteral("RELEASE work"));
    m_done = true;
}

} // namespace platform::db

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// A short-lived prepared statement. The text is taken as SQLite's own:
// callers that hold dialect SQL translate it first (Connection does).
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    enum class Type { Null, Integer, Float, Text, Blob };

    void bind(int index, const QVariant& value); // 1-based
    // A BLOB of `size` zero bytes, to be filled piece by piece afterwards.
    void bindZeroBlob(int index, qint64 size);
    // One step; true while a row is ready.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    // Column i of the current row as the engine holds it, without a QVariant:
    // `bytes` are a text's UTF-8 or a BLOB's, valid until the next step.
    struct Raw {
        Type type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Raw raw(int i) const;
    // Where a result column comes from: its table and column in that table,
    // empty for a computed column. Views resolve to their base table.
    QString originTable(int i) const;
    QString originColumn(int i) const;
    QString declaredType(int i) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace platform::db

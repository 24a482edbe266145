#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace platform::db {

// The one connection to a data file: keyed with the database password and
// held exclusively, so any other open of the same file fails while it lives.
// Every statement passes through the dialect translator.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const QString& text) { m_connectionString = text; }
    QString connectionString() const { return m_connectionString; }
    // Opens the file the connection string names; throws Error with the
    // engine's text when the file is missing, not a data file, keyed with
    // another password or held by another connection.
    void open();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString fileName() const { return m_fileName; }

    // Statements without a result. Values in `params` bind to '?' in order.
    void execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or null.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Tables and views, system tables left out.
    QStringList tableNames();
    bool hasTable(const QString& name);

    // The date parameter that the statement being opened reads through
    // query_param_date(); the Query sets it around its open.
    void setDateParameter(const QString& isoDate) { m_dateParameter = isoDate; }

    sqlite3* handle() const { return m_db; }
    QString translate(const QString& sql) const;
    // The row id the last INSERT gave its row.
    qint64 lastInsertRowId() const;

private:
    QString m_connectionString;
    QString m_fileName;
    QString m_dateParameter;
    sqlite3* m_db = nullptr;
};

// Commits only when told; an error half way rolls everything back. May be
// opened inside another one: then its commit is part of the outer one.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace platform::db

#pragma once

#include <QString>

namespace platform::db {

// The connection string the login builds: provider, data source, share
// mode and database password, as "Key=Value;" pairs.
struct ConnectionString {
    QString provider;
    QString dataSource;
    QString mode;
    QString password;

    static ConnectionString parse(const QString& text);
    static QString build(const QString& dataSource, const QString& password);
};

} // namespace platform::db

#pragma once

// A fresh data file in a temporary program folder, given its tables by the
// first login's bootstrap, for a benchmark to fill.

#include "core/bootstrap.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"

#include <QFile>
#include <QTemporaryDir>

struct BenchDataFile {
    QTemporaryDir dir;
    QString path;
    QString connStr;

    explicit BenchDataFile(const QString& name) {
        qputenv("TESMORA_HOME", dir.path().toUtf8());
        path = dir.filePath(name);
        QFile(path).open(QIODevice::WriteOnly);
        connStr = platform::db::ConnectionString::build(path, "qmtrkvyn7306");
        QString role;
        core::OpenDatabaseAndLogin(connStr, "tesmora", "581427", role);
    }

    void open(platform::db::Connection& c) const {
        c.setConnectionString(connStr);
        c.open();
    }
};

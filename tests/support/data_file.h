#pragma once

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QString>

namespace platform::db {
class Connection;
}

// An empty data file in a fresh program folder with a Chinese name; the
// program folder (TESMORA_HOME) points there while the object lives.
class DataFile {
public:
    explicit DataFile(const QString& fileName = QStringLiteral("随记.qvz"));
    ~DataFile();

    QString folder() const { return m_folder.path(); }
    QString path() const { return m_path; }
    QString connectionString(const QString& password = {}) const;
    // Opens `connection` on the file, keyed with `password` or the database key.
    void open(platform::db::Connection& connection, const QString& password = {}) const;

private:
    TempFolder m_folder;
    QString m_path;
    ScopedEnvironment m_home;
};

/*
 * Makes an empty data file in a fresh temporary folder and points TESMORA_HOME at that folder
 * while the object lives, then builds connection strings for the file with a given password or the
 * program's database password.
 */
#include "support/data_file.h"

#include "core/database_settings.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"

#include <QFile>

DataFile::DataFile(const QString& fileName)
    : m_path(m_folder.file(fileName)), m_home("TESMORA_HOME", m_folder.path()) {
    QFile file(m_path);
    // Opening for writing creates the file with no bytes.
    file.open(QIODevice::WriteOnly);
}

DataFile::~DataFile() = default;

QString DataFile::connectionString(const QString& password) const {
    // An empty password means the program's own database password, so a test can only open with an
    // empty one through the default.
    return platform::db::ConnectionString::build(
        m_path, password.isEmpty() ? core::databasePassword() : password);
}

void DataFile::open(platform::db::Connection& connection, const QString& password) const {
    connection.setConnectionString(connectionString(password));
    connection.open();
}

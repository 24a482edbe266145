#include "core/bootstrap.h"

#include "core/database_settings.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/password_hash.h"

namespace core {

using platform::db::sqlText;

namespace {

// The name alone selects the candidate accounts; the password is checked
// against each stored hash, never pasted into the statement.
QString loginQuery(const QString& userName) {
    return QStringLiteral("Select * From my_Friend Where name=") + sqlText(userName) +
           QStringLiteral(" And class<>'G'");
}

} // namespace

bool OpenDatabaseAndLogin(const QString& connectionString, const QString& userName,
                          const QString& password, QString& role) {
    // Its own connection, released on every path when it goes out of scope.
    platform::db::Connection connection;
    connection.setConnectionString(connectionString);
    connection.open();

    QStringList names = connection.tableNames();
    for (const schema::Object& object : schema::sharedObjects(initialAccountPassword())) {
        if (names.contains(object.name, Qt::CaseInsensitive))
            continue;
        connection.execute(object.createSql);
        if (object.name == QLatin1String("my_friend"))
            connection.execute(schema::builtInAdministratorInsert());
    }
    for (const schema::Object& index : schema::lookupIndexes())
        connection.execute(index.createSql);

    platform::db::Query query(connection);
    query.setSql(loginQuery(userName));
    query.open();
    bool matched = false;
    for (query.first(); !query.eof(); query.next()) {
        const QString stored = query.field(QStringLiteral("pswd")).asString();
        if (!platform::passwordMatches(stored, password))
            continue;
        matched = true;
        role = query.field(QStringLiteral("Class")).asString();
        if (!platform::isPasswordHash(stored)) {
            query.edit();
            query.field(QStringLiteral("pswd")).setString(platform::hashPassword(password));
            query.post();
        }
        break;
    }
    query.close();
    if (!matched)
        return false;

    names = connection.tableNames();
    if (!names.contains(schema::diaryTable(userName), Qt::CaseInsensitive)) {
        connection.execute(schema::createDiaryTable(userName));
        connection.execute(schema::createDiaryNoteTable(userName));
        connection.execute(schema::createDiarySummaryTable(userName));
    }
    return true;
}

} // namespace core

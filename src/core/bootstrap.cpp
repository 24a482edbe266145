#include "core/bootstrap.h"

#include "core/account_password.h"
#include "core/database_settings.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/password_hash.h"

#include <algorithm>

namespace core {

namespace {

// Statements compared as the engine keeps them: it may write the keywords
// before the name in capitals and fold the blanks there.
QString normalised(const QString& statement) {
    return statement.simplified().toLower();
}

// A view the file holds as earlier versions defined it, with plain sums
// that overflow on numbers beyond their fields' ranges or a stock left
// taken through a floating sum, is made again as defined now, in one step,
// so that a failure leaves the old one. Any other view the file holds, and
// every table, stays as it is.
void renewView(platform::db::Connection& connection, const schema::Object& view) {
    QStringList older = view.formerSql;
    const QString plainSums =
        QString(view.createSql).replace(QLatin1String("exact_sum("), QLatin1String("sum("));
    if (plainSums != view.createSql)
        older << plainSums;
    if (older.isEmpty())
        return;
    const QVariant stored = connection.scalar(
        QStringLiteral("select sql from sqlite_master where type='view' and name=? collate nocase"),
        {view.name});
    const QString storedSql = normalised(stored.toString());
    if (std::none_of(older.cbegin(), older.cend(),
                     [&](const QString& sql) { return normalised(sql) == storedSql; }))
        return;
    platform::db::Transaction renewal(connection);
    connection.execute(QStringLiteral("drop view ") + platform::db::sqlName(view.name));
    connection.execute(view.createSql);
    renewal.commit();
}

} // namespace

bool OpenDatabaseAndLogin(const QString& connectionString, const QString& userName,
                          const QString& password, QString& role, QString* accountName) {
    // Its own connection, released on every path when it goes out of scope.
    platform::db::Connection connection;
    connection.setConnectionString(connectionString);
    connection.open();

    QStringList names = connection.tableNames();
    for (const schema::Object& object : schema::sharedObjects(initialAccountPassword())) {
        if (platform::db::hasSqlName(names, object.name)) {
            renewView(connection, object);
            continue;
        }
        connection.execute(object.createSql);
        if (object.name == QLatin1String("my_friend"))
            connection.execute(schema::builtInAdministratorInsert());
    }
    for (const schema::Object& index : schema::lookupIndexes())
        connection.execute(index.createSql);

    platform::db::Query query(connection);
    const bool matched = LocateAccount(query, userName, password);
    QString name;
    if (matched) {
        role = query.field(QStringLiteral("Class")).asString();
        name = query.field(QStringLiteral("name")).asString();
        if (!platform::isPasswordHash(query.field(QStringLiteral("pswd")).asString()))
            StorePasswordHash(query, password);
    }
    query.close();
    if (!matched)
        return false;
    if (accountName)
        *accountName = name;

    names = connection.tableNames();
    // The engine folds ASCII letters only: two names apart in any other
    // letter are two accounts with tables of their own.
    if (!platform::db::hasSqlName(names, schema::diaryTable(name))) {
        connection.execute(schema::createDiaryTable(name));
        connection.execute(schema::createDiaryNoteTable(name));
        connection.execute(schema::createDiarySummaryTable(name));
    }
    return true;
}

} // namespace core

#include "records/contact_rename.h"

#include "core/account_name.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace records {

using platform::db::sqlName;

namespace {

struct NameColumn {
    const char* table;
    const char* column;
};

// Every column that holds an account's name: plan leaders, authors of work
// rows, documents, folders and stored files, reviewers, the applicants,
// approvers and issuers of material requests, and who drew up a support
// item. The author of a stored file is free text and is left alone.
constexpr NameColumn kNameColumns[] = {
    {"my_plan", "person"},      {"my_work", "person"},
    {"my_article", "username"}, {"my_doct", "ur"},
    {"my_docx", "fileu"},       {"my_reader", "reader"},
    {"my_application", "sq"},   {"my_application", "sh"},
    {"my_application", "ck"},   {"my_support", "responsible"},
};

// Rows written under any spelling of the old name were the account's.
const QString kRenameInColumn = QStringLiteral("Update %1 Set %2=? Where %2%3");
const QString kRenameTable = QStringLiteral("Alter Table %1 Rename To %2");

} // namespace

void carryContactRename(platform::db::Connection& connection, const QString& oldName,
                        const QString& newName) {
    const QString oldAccount = core::sqlIsAccount(oldName);
    for (const NameColumn& c : kNameColumns)
        connection.execute(kRenameInColumn.arg(sqlName(QString::fromLatin1(c.table)),
                                               sqlName(QString::fromLatin1(c.column)), oldAccount),
                           {newName});
    using TableName = QString (*)(const QString&);
    for (TableName diaryTable : {core::schema::diaryTable, core::schema::diaryNoteTable,
                                 core::schema::diarySummaryTable}) {
        const QString from = diaryTable(oldName);
        if (!connection.hasTable(from))
            continue; // an account that never logged in has no diary yet
        const QString to = diaryTable(newName);
        // The engine folds the letter case of ASCII letters in table names:
        // a change of their case keeps the table, any other change renames it.
        if (!platform::db::sameSqlName(from, to))
            connection.execute(kRenameTable.arg(sqlName(from), sqlName(to)));
        connection.execute(
            kRenameInColumn.arg(sqlName(to), sqlName(QStringLiteral("UserName")), oldAccount),
            {newName});
    }
}

} // namespace records

#include "records/contact_rename.h"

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

const QString kRenameInColumn = QStringLiteral("Update %1 Set %2=? Where %2=?");
const QString kRenameTable = QStringLiteral("Alter Table %1 Rename To %2");

} // namespace

void carryContactRename(platform::db::Connection& connection, const QString& oldName,
                        const QString& newName) {
    for (const NameColumn& c : kNameColumns)
        connection.execute(kRenameInColumn.arg(sqlName(QString::fromLatin1(c.table)),
                                               sqlName(QString::fromLatin1(c.column))),
                           {newName, oldName});
    using TableName = QString (*)(const QString&);
    for (TableName diaryTable : {core::schema::diaryTable, core::schema::diaryNoteTable,
                                 core::schema::diarySummaryTable}) {
        const QString from = diaryTable(oldName);
        if (!connection.hasTable(from))
            continue; // an account that never logged in has no diary yet
        const QString to = diaryTable(newName);
        // Table names ignore letter case: a change of case keeps the table.
        if (from.compare(to, Qt::CaseInsensitive) != 0)
            connection.execute(kRenameTable.arg(sqlName(from), sqlName(to)));
        connection.execute(kRenameInColumn.arg(sqlName(to), sqlName(QStringLiteral("UserName"))),
                           {newName, oldName});
    }
}

} // namespace records

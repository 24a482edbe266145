#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace core::schema {

// One table or view of the data file and the statement that creates it;
// for a view, besides the plain sums' form of that statement, how earlier
// versions created it.
struct Object {
    QString name;
    QString createSql;
    QStringList formerSql = {};
};

// The 16 shared tables, then the views, in creation order. The pswd default
// is the initial account password of the settings.
QVector<Object> sharedObjects(const QString& initialPassword);

// Indexes for the lookups that run once per tree node (a document's or a
// plan's children, a node's stored files). Added where missing; other
// readers of the file are not affected by them.
QVector<Object> lookupIndexes();

// The insert of the built-in administrator, run right after my_friend is created.
QString builtInAdministratorInsert();

// The per-user diary tables.
QString diaryTable(const QString& user);
QString diaryNoteTable(const QString& user);
QString diarySummaryTable(const QString& user);
QString createDiaryTable(const QString& user);
QString createDiaryNoteTable(const QString& user);
QString createDiarySummaryTable(const QString& user);

} // namespace core::schema

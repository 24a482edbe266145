#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace core {

// A braced GUID text of 38 characters: the id of every shared-table record.
QString newRecordId();
// The user name, "-" and the time formatted "yyyy-mm-dd HH-MM-SS": documents
// and diary notes made in the trees.
QString userTimeId(const QString& user, const QDateTime& when);
// The time, "-" and the file's 0-based place in the batch as four digits:
// diary notes imported from files.
QString importedNoteId(const QDateTime& when, int position);
// The user name, "-", the time, "-" and the place in the batch: documents
// imported from files.
QString importedArticleId(const QString& user, const QDateTime& when, int position);
// The user name directly followed by the time "yyyy-mm-dd hh:mm:ss": file
// reviews.
QString reviewId(const QString& user, const QDateTime& when);
// The id `idAt` makes of the first second from `from` on whose id is not
// `taken`: records made within one second would otherwise share an id.
QString freeTimeId(const QDateTime& from, const std::function<QString(const QDateTime&)>& idAt,
                   const std::function<bool(const QString&)>& taken);

} // namespace core

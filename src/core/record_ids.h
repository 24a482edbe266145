#pragma once

#include <QDateTime>
#include <QString>

namespace core {

// A braced GUID text of 38 characters: the id of every shared-table record.
QString newRecordId();
// The user name, "-" and the time formatted "yyyy-mm-dd HH-MM-SS": documents
// and diary notes made in the trees.
QString userTimeId(const QString& user, const QDateTime& when);
// The user name directly followed by the time "yyyy-mm-dd hh:mm:ss": file
// reviews.
QString reviewId(const QString& user, const QDateTime& when);

} // namespace core

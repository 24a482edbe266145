#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace core {

// Opens `reviews` (the window's review query rsReader) on the review that
// the account `reader` wrote of the stored file `fileId`: no row when there is
// none yet.
// The review editor and the add command both work on it.
void OpenFileReview(platform::db::Query& reviews, const QString& fileId, const QString& reader);
// The id of a new review by `reader`: the user name and the time, moved on
// to the next free second when another review took this one.
QString NewReviewId(platform::db::Connection& connection, const QString& reader);
// Tests fix the time new review ids are made of; nullptr restores the
// system clock.
void setReviewClock(std::function<QDateTime()> clock);

} // namespace core

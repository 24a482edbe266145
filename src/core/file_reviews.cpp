/*
 * Opens the review query and makes ids for new reviews. NewReviewId asks freeTimeId for the first
 * id, built from the reader and a time, that does not yet exist in my_reader. The time comes from
 * the clock set by setReviewClock, or from the system clock when none is set.
 */
#include "core/file_reviews.h"

#include "core/account_name.h"
#include "core/record_ids.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

namespace core {

using platform::db::sqlText;

namespace {

const QString kSelectReview = QStringLiteral("Select * From my_reader Where bb=%1 and reader%2");
const QString kSelectReviewId = QStringLiteral("Select id From my_reader Where id=%1");

std::function<QDateTime()>& reviewClock() {
    // A single function-local clock shared by the whole program; it stays empty until
    // setReviewClock fills it.
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

void OpenFileReview(platform::db::Query& reviews, const QString& fileId, const QString& reader) {
    reviews.close();
    reviews.setSql(kSelectReview.arg(sqlText(fileId), sqlIsAccount(reader)));
    reviews.open();
}

QString NewReviewId(platform::db::Connection& connection, const QString& reader) {
    const std::function<QDateTime()>& clock = reviewClock();
    return freeTimeId(
        clock ? clock() : QDateTime::currentDateTime(),
        [&reader](const QDateTime& when) { return reviewId(reader, when); },
        [&connection](const QString& id) {
            return !connection.scalar(kSelectReviewId.arg(sqlText(id))).isNull();
        });
}

void setReviewClock(std::function<QDateTime()> clock) {
    reviewClock() = std::move(clock);
}

} // namespace core

#include "core/file_reviews.h"

#include "platform/db/query.h"
#include "platform/db/sql_text.h"

namespace core {

using platform::db::sqlText;

namespace {

const QString kSelectReview = QStringLiteral("Select * From my_reader Where bb=%1 and reader=%2");

} // namespace

void OpenFileReview(platform::db::Query& reviews, const QString& fileId, const QString& reader) {
    reviews.close();
    reviews.setSql(kSelectReview.arg(sqlText(fileId), sqlText(reader)));
    reviews.open();
}

} // namespace core

#pragma once

#include <QString>

namespace platform::db {
class Query;
}

namespace core {

// Opens `reviews` (the window's review query rsReader) on the review that
// `reader` wrote of the stored file `fileId`: no row when there is none yet.
// The review editor and the add command both work on it.
void OpenFileReview(platform::db::Query& reviews, const QString& fileId, const QString& reader);

} // namespace core

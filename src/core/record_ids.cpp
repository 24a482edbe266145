/*
 * Makes the text ids of records: braced GUIDs for shared tables, and time-based ids for documents,
 * diary notes and reviews. freeTimeId steps one second at a time until the id made for that second
 * is free.
 */
#include "core/record_ids.h"

#include "platform/locale.h"

#include <QUuid>

namespace core {

QString newRecordId() {
    // QUuid writes lowercase hex digits; the stored form is upper case.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

namespace {

QString timeStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QString batchPlace(int position) {
    // Width 4, base 10, padded with '0': position 7 gives "-0007", and 12345 gives "-12345" with
    // no truncation.
    return QStringLiteral("-%1").arg(position, 4, 10, QLatin1Char('0'));
}

} // namespace

QString userTimeId(const QString& user, const QDateTime& when) {
    return user + QLatin1Char('-') + timeStamp(when);
}

QString importedNoteId(const QDateTime& when, int position) {
    return timeStamp(when) + batchPlace(position);
}

QString importedArticleId(const QString& user, const QDateTime& when, int position) {
    return userTimeId(user, when) + batchPlace(position);
}

QString reviewId(const QString& user, const QDateTime& when) {
    // The time follows the user name with no separator between them.
    return user + when.toString(QLatin1String(platform::kTimeStampFormat));
}

QString freeTimeId(const QDateTime& from, const std::function<QString(const QDateTime&)>& idAt,
                   const std::function<bool(const QString&)>& taken) {
    // The loop has no end test: it returns at the first id that taken rejects and runs on as long
    // as taken answers true.
    for (QDateTime when = from;; when = when.addSecs(1)) {
        const QString id = idAt(when);
        if (!taken(id))
            return id;
    }
}

} // namespace core

#include "core/record_ids.h"

#include "platform/locale.h"

#include <QUuid>

namespace core {

QString newRecordId() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString userTimeId(const QString& user, const QDateTime& when) {
    return user + QLatin1Char('-') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QString reviewId(const QString& user, const QDateTime& when) {
    return user + when.toString(QLatin1String(platform::kTimeStampFormat));
}

} // namespace core

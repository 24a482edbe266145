/*
 * Describes a disk file the way the file manager does, and reads its date back. GetFileDetails
 * gives the name, size text, type and "date hh:mm". detailDate parses the date part with the
 * platform short-date parser. Both throw platform::db::Error when the file is missing or the date
 * does not parse.
 */
#include "core/file_details.h"

#include "platform/db/error.h"
#include "platform/locale.h"

#include <QFileInfo>

namespace core {

QString sizeText(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Divides until fewer than 1000 remain, capped at PB. 1,048,000 bytes is 1023.4 KB, which
    // moves on to 0.9995 MB and shows as "1.00 MB".
    while (value >= 1000.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    // Three digits, as the file manager shows them.
    const int decimals = value < 10.0 ? 2 : value < 100.0 ? 1 : 0;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QStringList GetFileDetails(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw platform::db::Error(QStringLiteral("无法读取文件“%1”的属性。").arg(path));
    const QString type = info.suffix().isEmpty()
                             ? QStringLiteral("文件")
                             : info.suffix().toUpper() + QStringLiteral(" 文件");
    const QDateTime modified = info.lastModified();
    return {info.fileName(), sizeText(info.size()), type,
            platform::shortDate(modified.date()) + modified.toString(QStringLiteral(" hh:mm"))};
}

QDate detailDate(const QString& text) {
    const QDate date = platform::parseShortDate(text);
    if (!date.isValid())
        throw platform::db::Error(QStringLiteral("“%1”不是有效的日期。").arg(text));
    return date;
}

} // namespace core

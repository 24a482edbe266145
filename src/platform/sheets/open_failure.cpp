/*
 * Builds a Chinese message for a file that could not be opened. The first reason found, in the
 * order shown, comes first, and Qt's own error text follows in brackets.
 */
#include "open_failure.h"

#include <QFileInfo>

namespace platform::sheets {

QString openFailure(const QString& path, const QFile& file) {
    const QFileInfo info(path);
    QString reason;
    if (!info.exists())
        reason = QStringLiteral("文件不存在");
    else if (info.isDir())
        reason = QStringLiteral("这是文件夹，不是文件");
    else if (!info.isReadable())
        reason = QStringLiteral("没有读取此文件的权限");
    else
        reason = QStringLiteral("系统无法读取此文件");
    return QStringLiteral("%1。（%2）").arg(reason, file.errorString());
}

} // namespace platform::sheets

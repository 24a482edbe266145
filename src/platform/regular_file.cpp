#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("这是文件夹，不是文件。");
    if (S_ISFIFO(mode))
        return QStringLiteral("这是命名管道，不是普通文件。");
    if (S_ISSOCK(mode))
        return QStringLiteral("这是套接字，不是普通文件。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("这是设备，不是普通文件。");
    return QStringLiteral("这不是普通文件。");
}

// The system's own text is English, so it only follows in brackets.
QString failure(int code) {
    const QString reason = code == ENOENT ? QStringLiteral("文件不存在")
                           : code == EACCES || code == EPERM
                               ? QStringLiteral("没有读取此文件的权限")
                               : QStringLiteral("系统无法读取此文件");
    return QStringLiteral("%1。（%2）").arg(reason, qt_error_string(code));
}

} // namespace

QString regularFileRefusal(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return failure(errno);
    return S_ISREG(status.st_mode) ? QString() : notRegular(status.st_mode);
}

QString regularEntryRefusal(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return failure(errno);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("这是指向“%1”的链接，不是普通文件。")
            .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    return S_ISREG(status.st_mode) ? QString() : notRegular(status.st_mode);
}

QString openRegularFile(QFile& file, const QString& path) {
    if (const QString notRegularFile = regularFileRefusal(path); !notRegularFile.isEmpty())
        return notRegularFile;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat status {};
    QString refused;
    if (::fstat(fd, &status) != 0)
        refused = failure(errno);
    else if (!S_ISREG(status.st_mode))
        refused = notRegular(status.st_mode);
    // Reads of the regular file wait for the disk as any read does.
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = failure(errno);
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refused = failure(EIO);
    if (!refused.isEmpty())
        ::close(fd);
    return refused;
}

QString unreadableFileText(const QString& path, const QString& reason) {
    return QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace platform

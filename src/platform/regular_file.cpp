/*
 * Decides whether a path names a regular file and, if so, opens it; otherwise it returns Chinese
 * text saying why it will not be read. openRegular checks the type with stat or lstat before
 * opening, opens without waiting, checks again with fstat on the descriptor, and only then turns
 * waiting back on. openRegularFile wraps that descriptor in a QFile. The refusal functions run the
 * same type check but open nothing. Each failure becomes either a system error number or a type
 * text, and readFailure turns error numbers into words.
 */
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

// Any type not tested here gets the general "not a regular file" text.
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

// A descriptor of -1 with an error number and no text; openRegularFile turns the number into words
// through readFailure.
RegularOpen systemRefused(int code) {
    return {-1, code, {}};
}

// An error of 0 marks a type refusal, so openRegularFile shows the notRegular text instead of a
// system message.
RegularOpen typeRefused(mode_t mode) {
    return {-1, 0, notRegular(mode)};
}

QString failure(int code) {
    return readFailure(code, ReadTarget::File);
}

// Why the file at `path` is not read: what it is when it is no regular
// file. A link is followed, or told as one with where it leads.
QString typeRefusal(const QString& path, bool followLinks) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // stat follows a link to its target, so a link to a regular file passes; lstat looks at the
    // entry itself, so the link is reported along with where it leads.
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return failure(errno);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("这是指向“%1”的链接，不是普通文件。")
            .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    return S_ISREG(status.st_mode) ? QString() : notRegular(status.st_mode);
}

} // namespace

// For example, ENOENT on a folder gives "文件夹不存在。" followed by the system text in brackets. ENOTDIR
// has its own words only for a folder; a file gets the general text.
QString readFailure(int code, ReadTarget target) {
    const bool folder = target == ReadTarget::Folder;
    const QString reason =
        code == ENOENT ? (folder ? QStringLiteral("文件夹不存在") : QStringLiteral("文件不存在"))
        : code == EACCES || code == EPERM ? (folder ? QStringLiteral("没有读取此文件夹的权限")
                                                    : QStringLiteral("没有读取此文件的权限"))
        : code == ENOTDIR && folder       ? QStringLiteral("这不是文件夹")
        : folder                          ? QStringLiteral("系统无法读取此文件夹")
                                          : QStringLiteral("系统无法读取此文件");
    // The system's own text is English, so it only follows in brackets.
    return QStringLiteral("%1。（%2）").arg(reason, qt_error_string(code));
}

QString regularFileRefusal(const QString& path) {
    return typeRefusal(path, true);
}

QString regularEntryRefusal(const QString& path) {
    return typeRefusal(path, false);
}

RegularOpen openRegular(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    const bool followLinks = (flags & O_NOFOLLOW) == 0;
    struct stat status {};
    const int found =
        followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    // A missing name is accepted only with O_CREAT; open then creates it with mode 0666, reduced
    // by the umask.
    if (found != 0) {
        if (errno != ENOENT || (flags & O_CREAT) == 0)
            return systemRefused(errno);
    } else if (S_ISLNK(status.st_mode)) {
        // lstat saw a link while O_NOFOLLOW was given: it is reported with ELOOP, the same number
        // open itself would give.
        return systemRefused(ELOOP);
    } else if (!S_ISREG(status.st_mode)) {
        return typeRefused(status.st_mode);
    }
    // O_NONBLOCK makes the open return at once even if a named pipe was put here after the check,
    // instead of waiting for a writer.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EISDIR ? typeRefused(S_IFDIR) : systemRefused(errno);
    RegularOpen opened;
    // fstat checks what was actually opened, not what the name pointed at before.
    if (::fstat(fd, &status) != 0)
        opened = systemRefused(errno);
    else if (!S_ISREG(status.st_mode))
        opened = typeRefused(status.st_mode);
    // Reads of the regular file wait for the disk as any read does.
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        opened = systemRefused(errno);
    else
        opened.fd = fd;
    // The descriptor is closed on every refusal; only a success hands it to the caller.
    if (opened.fd < 0)
        ::close(fd);
    return opened;
}

QString openRegularFile(QFile& file, const QString& path) {
    const RegularOpen opened = openRegular(path, O_RDONLY);
    if (opened.fd < 0)
        return opened.error != 0 ? failure(opened.error) : opened.notRegular;
    // AutoCloseHandle makes the QFile own the descriptor. If QFile refuses it, the descriptor is
    // closed here and the failure is reported as EIO.
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return failure(EIO);
    }
    return {};
}

QString unreadableFileText(const QString& path, const QString& reason) {
    return QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace platform

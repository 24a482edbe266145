#include "platform/safe_file.h"

#include "platform/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The mode a new file gets from open(): what the user's umask allows.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is on disk.
    ::fsync(fd);
    ::close(fd);
}

bool inGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(std::max(::getgroups(0, nullptr), 0));
    groups.resize(std::max(::getgroups(int(groups.size()), groups.data()), 0));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Why the user may not write the existing file, as an error number; 0 when
// he may. An ordinary user gets the system's own answer. Root, whom the
// system lets write anything, is held to the file's permission bits as an
// ordinary user with its ids would be, so a file marked read-only stays so
// whoever runs the program.
int writeRefusal(const QByteArray& path, const struct stat& file) {
    if (::geteuid() != 0) {
        if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
            return 0;
        return errno;
    }
    const mode_t writable = file.st_uid == 0 ? S_IWUSR : inGroup(file.st_gid) ? S_IWGRP : S_IWOTH;
    return (file.st_mode & writable) != 0 ? 0 : EACCES;
}

} // namespace

SafeFile::SafeFile(const QString& path, ReadOnly readOnly) : m_path(path), m_readOnly(readOnly) {
}

SafeFile::~SafeFile() {
    discard();
}

bool SafeFile::open() {
    const QByteArray target = QFile::encodeName(m_path);
    struct stat existing {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return fail(ELOOP);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (exists && m_readOnly == ReadOnly::Refuse)
        if (const int refused = writeRefusal(target, existing))
            return fail(refused);
    // A short name of its own, so a target name near the system's limit
    // still leaves room for it.
    QByteArray pattern = QFile::encodeName(QFileInfo(m_path).absolutePath()) + "/.tesmora-XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    m_temporary = pattern;
    const mode_t mode = exists ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
}

bool SafeFile::write(const char* data, qint64 size) {
    if (m_fd < 0)
        return m_error == 0 ? fail(EBADF) : false;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(qMin<qint64>(size, SSIZE_MAX)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SafeFile::commit() {
    if (m_fd < 0)
        return m_error == 0 ? fail(EBADF) : false;
    // A full disk may show only here, when the system writes what it held back.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    // rename() replaces a link put at the name meanwhile; it never follows it.
    if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    syncFolder(QFile::encodeName(QFileInfo(m_path).absolutePath()));
    return true;
}

QString SafeFile::reason() const {
    return m_error == 0 ? QString() : systemErrorText(m_error);
}

QString SafeFile::errorText() const {
    return m_error == 0 ? QString()
                        : QStringLiteral("无法写入文件“%1”：%2")
                              .arg(QDir::toNativeSeparators(m_path), reason());
}

QString SafeFile::writeAll(const QString& path, const QByteArray& bytes, ReadOnly readOnly) {
    SafeFile file(path, readOnly);
    if (file.open() && file.write(bytes))
        file.commit();
    return file.errorText();
}

QString SafeFile::writeSettings(const QString& path, const QByteArray& bytes) {
    return writeAll(settingsTarget(path), bytes, ReadOnly::Replace);
}

QString SafeFile::settingsTarget(const QString& path) {
    // A few steps only, so a loop of links ends in a refused write.
    QString target = path;
    for (int step = 0; step < 8 && QFileInfo(target).isSymLink(); ++step)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

bool SafeFile::fail(int code) {
    m_error = code;
    discard();
    return false;
}

void SafeFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

} // namespace platform

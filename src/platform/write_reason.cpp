/*
 * Tests writability by asking the system: an existing file is opened for appending and closed at
 * once, and a missing one is judged by write access to its folder.
 */
#include "platform/write_reason.h"

#include "platform/system_error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString whyNotWritable(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    // There is no O_CREAT or O_TRUNC, so the file is neither made nor emptied.
    const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno != ENOENT)
        return systemErrorText(errno);
    // No such file yet: the folder must take a new one.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) == 0)
        return {};
    return systemErrorText(errno);
}

} // namespace platform

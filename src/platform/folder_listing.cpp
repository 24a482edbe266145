#include "platform/folder_listing.h"

#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FolderListing refused(int code) {
    return {{}, readFailure(code, ReadTarget::Folder)};
}

} // namespace

FolderListing listFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return refused(errno);
    // Names read from a folder that may not be searched lead nowhere: looking
    // up "." in it asks for that right.
    struct stat status {};
    if (::fstatat(fd, ".", &status, 0) != 0) {
        const int code = errno;
        ::close(fd);
        return refused(code);
    }
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        const int code = errno;
        ::close(fd);
        return refused(code);
    }
    FolderListing listing;
    for (;;) {
        // Only errno tells the end of the folder from a failed read.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            if (errno != 0)
                listing = refused(errno);
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            listing.names << name;
    }
    ::closedir(folder);
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

} // namespace platform

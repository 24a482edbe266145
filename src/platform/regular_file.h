#pragma once

#include <QString>

class QFile;

namespace platform {

// What opening a name as a regular file came to: the open descriptor; or
// the system's error number; or, for anything but a regular file, what it
// is instead, in Chinese.
struct RegularOpen {
    int fd = -1;
    int error = 0;
    QString notRegular;
};

// Opens the file at `path` with `flags` (the access mode, O_CREAT to make a
// missing one, O_NOFOLLOW to refuse a link as ELOOP), when it is a regular
// file: a file the program did not make itself may be anything. A named
// pipe would hold the program until something wrote into it and a device may
// never end, so these, sockets and folders are refused without being read.
// The type is checked before the file is opened, and again on the opened
// file, which is opened without waiting: a pipe put in its place in between
// cannot hold the program either. The descriptor waits for the disk as any
// other does; it closes on exec.
RegularOpen openRegular(const QString& path, int flags);

// Opens `file` for reading on the file at `path` through openRegular.
// `file` is opened on that file's descriptor, so it knows no name. The
// reason it was not opened, in Chinese; empty when it is open.
QString openRegularFile(QFile& file, const QString& path);

// Why the file at `path` would not be read, in the words openRegularFile
// uses: what it is when it is no regular file, or why the system cannot
// tell. Empty for a regular file or a link to one. Nothing is opened.
QString regularFileRefusal(const QString& path);

// The same for an entry of a folder taken as it stands: a link is not
// followed but told as a link, with where it leads.
QString regularEntryRefusal(const QString& path);

enum class ReadTarget { File, Folder };

// Why the system would not let a file or a folder be read, from its error
// number, in Chinese; the system's own words follow in brackets.
QString readFailure(int code, ReadTarget target);

// "无法读取文件“/path/name”：" and the reason, as the user is told.
QString unreadableFileText(const QString& path, const QString& reason);

} // namespace platform

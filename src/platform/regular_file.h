#pragma once

#include <QString>

class QFile;

namespace platform {

// Opens `file` for reading on the file at `path`, when it is a regular
// file: a file the user chose may be anything. A named pipe would hold the
// window until something wrote into it and a device may never end, so
// these, sockets and folders are refused without being read. The type is
// checked before the file is opened, and again on the opened file, which is
// opened without waiting: a pipe put in its place in between cannot hold
// the window either. `file` is opened on that file's descriptor, so it
// knows no name. The reason it was not opened, in Chinese; empty when it is
// open.
QString openRegularFile(QFile& file, const QString& path);

// Why the file at `path` would not be read, in the words openRegularFile
// uses: what it is when it is no regular file, or why the system cannot
// tell. Empty for a regular file or a link to one. Nothing is opened.
QString regularFileRefusal(const QString& path);

// The same for an entry of a folder taken as it stands: a link is not
// followed but told as a link, with where it leads.
QString regularEntryRefusal(const QString& path);

// "无法读取文件“/path/name”：" and the reason, as the user is told.
QString unreadableFileText(const QString& path, const QString& reason);

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

namespace platform::db {
class Query;
}

namespace core {

// Opens the row of the stored file `id` in `file`, its bytes in `filed`;
// false when there is no such file.
bool openStoredFile(platform::db::Query& file, const QString& id);

// The name a file is stored under: the name part of its path, every quote
// a blank.
QString storedFileName(const QString& path);

// A stored file's name made safe for a folder of ours: separators and
// control characters can neither leave the folder nor hide in the name, and
// the name fits the file system (its type kept).
QString cleanedFileName(const QString& storedName);

// Whether a file named `name` that begins with `head` is a program or a
// script, which the desktop might run rather than show.
bool looksRunnable(const QString& name, const QByteArray& head);

} // namespace core

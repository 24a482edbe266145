#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The names in a folder, or why it cannot be read.
struct FolderListing {
    // Every entry but "." and "..", in name order.
    QStringList names;
    // Why the folder was not listed whole, in Chinese; empty when it was.
    QString refusal;
};

// Lists the folder at `path`. A folder the process may not read or search,
// a read that fails part way, or no folder there gives a refusal rather than
// a listing that looks empty or whole and is neither.
FolderListing listFolder(const QString& path);

} // namespace platform

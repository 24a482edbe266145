#pragma once

#include <QString>

namespace core {

// The stored files of the folders, plans and documents. Opening a file and
// rewriting the folder paths of stored files are not built yet.
class DocumentStore {
public:
    // Writes the stored file of `key` to the temporary folder and opens it.
    void OpenStoredFile(const QString& key);
    // Rewrites the folder path text of every stored file under the folder
    // `key` and its sub-folders.
    void UpdateFolderPaths(const QString& key);
};

} // namespace core

#include "core/document_store.h"

namespace core {

void DocumentStore::OpenStoredFile(const QString&) {
}

void DocumentStore::UpdateFolderPaths(const QString&) {
}

} // namespace core
